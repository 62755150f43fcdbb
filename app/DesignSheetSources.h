#pragma once
// What the design sheet reads besides the design itself: the design's
// information file, the cost tables and the currency text.
#include <cstdint>
#include <string>

class QTableWidget;
class CHoopthumbCtrl;

namespace hoopview {

// A key of the design's information file (the design's lower-cased path is
// given without ".ini"); "" when absent.
std::string SheetDesignInfo(const std::string& key, const std::string& designPath);
double SheetThreadCost(int32_t id);
double SheetAddonCost(int32_t id);
std::string SheetCurrencyText();
// The colour table of the design `thumbnail` holds, at most `limit` rows.
void SheetFillColourGrid(QTableWidget* grid, CHoopthumbCtrl* thumbnail, int limit);

}  // namespace hoopview
