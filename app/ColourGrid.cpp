#include "ColourGrid.h"

#include <algorithm>

#include "DesignInfo.h"
#include <QFontMetrics>
#include <QHeaderView>

#include "FlexGrid.h"
#include "HoopthumbCtrl.h"
#include "RuntimeError.h"
#include "Twips.h"

namespace hoopview {
namespace {

struct ColumnHead {
  const char* header;
  int width;  // twips
  const char* key;  // of the information file; nullptr for the figures
};
constexpr ColumnHead kColumns[kColourGridColumns] = {
    {"Clr", 400, nullptr},           {"Clr No", 700, nullptr},       {"Stitches", 700, nullptr},
    {"Clr Desc", 1500, "clrdesc"},   {"Basic Colour", 1000, "basiccolour"}, {"Tone", 700, "tone"},
    {"Thread Code", 1000, "threadcode"},
};

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr int kHeaderPaddingPx = 8;  // the header section's margins
constexpr uint32_t kShownForBlack = 0x000001;  // red 1, green 0, blue 0

}  // namespace

std::string ColourInfoKey(int column, int colour) {
  if (column < 0 || column >= kColourGridColumns || !kColumns[column].key) rt::Raise(rt::kInvalidArgument);
  return kColumns[column].key + std::to_string(colour);
}

void FillColourGrid(forms::FlexGrid& grid, CHoopthumbCtrl& thumbnail, int limit, const std::string& designPath) {
  int colours = std::max<int>(thumbnail.Colours(), 0);
  int n = limit == -1 ? colours : std::min(colours, std::max(limit, 0));
  grid.Clear();
  grid.SetCols(kColourGridColumns);
  grid.SetRows(n + 1);
  // A header wider than its column's width widens the column (the header
  // row's font would otherwise cut "Basic Colour" and "Thread Code"), and the
  // free-text column gives up that much, down to what its own header needs:
  // the table keeps its width, so it still fits the windows made for it.
  QFontMetrics header(grid.horizontalHeader()->font());
  int widths[kColourGridColumns], needed[kColourGridColumns], widened = 0;
  for (int c = 0; c < kColourGridColumns; ++c) {
    needed[c] = forms::PixelsToTwips(header.horizontalAdvance(QString(kColumns[c].header)) + kHeaderPaddingPx);
    widths[c] = std::max(kColumns[c].width, needed[c]);
    widened += widths[c] - kColumns[c].width;
  }
  widths[kClrDescColumn] = std::max(needed[kClrDescColumn], widths[kClrDescColumn] - widened);
  for (int c = 0; c < kColourGridColumns; ++c) {
    grid.SetTextMatrix(0, c, kColumns[c].header);
    grid.SetColWidth(c, widths[c]);
  }
  for (int i = 1; i <= n; ++i) {
    thumbnail.SetColourNumber(static_cast<int16_t>(i));
    uint32_t colour = static_cast<uint32_t>(thumbnail.Red() & 0xFF) | static_cast<uint32_t>(thumbnail.Green() & 0xFF) << 8 |
                      static_cast<uint32_t>(thumbnail.Blue() & 0xFF) << 16;
    grid.SetCellColours(i, kClrColumn, colour == 0 ? kShownForBlack : colour, kWhite);
    grid.SetTextMatrix(i, kClrNoColumn, std::to_string(i));
    grid.SetTextMatrix(i, kStitchesColumn, std::to_string(thumbnail.StitchesPerColour(i)));
    for (int c = kClrDescColumn; c <= kThreadCodeColumn; ++c)
      grid.SetTextMatrix(i, c, ReadDesignInfo(ColourInfoKey(c, i), designPath));
  }
}

}  // namespace hoopview
