// Until the cost tables and the information file's full reader are part of
// the program, the sheet shows the notes and leaves costs and colour texts empty.
#include "DesignSheetSources.h"

#include <QTableWidget>

#include "DesignInfo.h"
#include "Strings.h"

namespace hoopview {

std::string SheetDesignInfo(const std::string& key, const std::string& designPath) {
  return rt::EqualsNoCase(key, "notes") ? ReadDesignNotes(designPath) : std::string();
}
double SheetThreadCost(int32_t) { return 0; }
double SheetAddonCost(int32_t) { return 0; }
std::string SheetCurrencyText() { return {}; }
void SheetFillColourGrid(QTableWidget* grid, CHoopthumbCtrl*, int) { grid->clear(); }

}  // namespace hoopview
