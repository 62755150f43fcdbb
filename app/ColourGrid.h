#pragma once
// The colour table of a design, shown by Design Notes, Design Properties and
// the design sheet: one row per colour block with its colour, number, stitch
// count and the four texts the design's information file keeps for it.
#include <string>

class CHoopthumbCtrl;

namespace forms {
class FlexGrid;
}

namespace hoopview {

// Columns of the colour table.
enum ColourGridColumn : int {
  kClrColumn = 0,
  kClrNoColumn = 1,
  kStitchesColumn = 2,
  kClrDescColumn = 3,
  kBasicColourColumn = 4,
  kToneColumn = 5,
  kThreadCodeColumn = 6,
};
constexpr int kColourGridColumns = 7;

// The information file key of an editable column for colour `colour` (from 1):
// "clrdesc", "basiccolour", "tone" or "threadcode" followed by the number.
std::string ColourInfoKey(int column, int colour);

// Fills `grid` from the design `thumbnail` has loaded, whose path is
// `designPath`: every colour when `limit` is -1, else at most `limit`.
// A black block shows as red 1, green 0, blue 0, as the table always drew it.
void FillColourGrid(forms::FlexGrid& grid, CHoopthumbCtrl& thumbnail, int limit, const std::string& designPath);

}  // namespace hoopview
