/*
 * Computes the rectangles, swatch positions and print scale of the design sheet from numbers
 * alone, keeping no state between calls. SheetLayoutFor works from the top of the page down and
 * places each frame from the edges of an earlier one, so moving the thumbnail moves the frames
 * that follow.
 */
#include "DesignSheetLayout.h"

#include <algorithm>

#include "Numbers.h"

namespace hoopview {
namespace {

constexpr int kTwipsPerPixel = 15;

// Gives the nearest whole pixel: 10000 twips / 15 = 666.67 becomes 667.
int Px(double twips) { return static_cast<int>(rt::RoundHalfEven(twips / kTwipsPerPixel)); }

// Text boxes in two columns: 0 to 4, 11 and 12 on the left, 5 to 10 on the right.
constexpr int kRowOf[13] = {0, 1, 2, 3, 4, 0, 1, 2, 3, 4, 5, 5, 6};
constexpr bool kRightColumn[13] = {false, false, false, false, false, true, true, true, true, true, true, false, false};
constexpr int kFirstRowTop = 300;
constexpr int kRowPitch = 330;
constexpr int kBoxHeight = 285;
constexpr int kLabelWidth = 1150;
constexpr int kBoxWidth = 2030;
constexpr int kLeftLabel = 120;
constexpr int kRightLabel = 3420;
constexpr int kLabelToBox = 1150;
constexpr int kColourGridTopTwips = 240;

}  // namespace

QRect SheetTextLabelPlace(int i) {
  int left = kRightColumn[i] ? kRightLabel : kLeftLabel;
  return {left, kFirstRowTop + kRowOf[i] * kRowPitch, kLabelWidth, kBoxHeight};
}

// The box takes its row from its label and stands kLabelToBox further right. Box 7 is in the right
// column on row 2, so its label is at (3420, 960) and the box at (4570, 960).
QRect SheetTextBoxPlace(int i) {
  QRect label = SheetTextLabelPlace(i);
  return {label.left() + kLabelToBox, label.top(), kBoxWidth, kBoxHeight};
}

SheetLayout SheetLayoutFor(int orientation, int colourMode, int pageWidthTwips) {
  SheetLayout l;
  int headerTop = kSheetButtonTopPx + kSheetButtonHeightPx;
  l.header = QRect(0, headerTop, Px(pageWidthTwips), kSheetHeaderHeightPx);
  int thumbTop = headerTop + kSheetHeaderHeightPx;
  bool descriptions = colourMode == 1;
  if (orientation == 1) {
    int size = Px(10000);
    l.thumbnail = QRect(Px((pageWidthTwips - 10000) / 2.0), thumbTop, size, size);
    // QRect::bottom() is the last row inside the rectangle, so + 1 gives the first free one and +
    // 5 the gap. The thumbnail covers 47 to 713 and this frame starts at 719.
    l.designInfo = QRect(l.thumbnail.left(), l.thumbnail.bottom() + 1 + 5, size, kSheetInfoHeightPortraitPx);
    l.colourFrame = QRect(l.thumbnail.left(), l.designInfo.bottom() + 1 + 5, size, kSheetColourFrameHeightPortraitPx);
    l.notesLabel = QRect(6800, 240, 1500, 240);
    l.notesGrid = QRect(l.notesLabel.left(), l.notesLabel.top() + 300, 3000, 2300);
    l.notesRowHeightTwips = 2200;
    l.notesColumnWidthTwips = 2900;
    l.colourGrid = QRect(kSwatchStartLeftTwips, kColourGridTopTwips, 9600, 1950);
  } else {
    int size = Px(9000);
    l.thumbnail = QRect(30, thumbTop, size, size);
    l.designInfo = QRect(l.thumbnail.right() + 1 + 10, l.thumbnail.top(), 450, descriptions ? 300 : 345);
    l.colourFrame = QRect(l.designInfo.left(), l.designInfo.bottom() + 1 + 5, 450, descriptions ? 300 : 250);
    l.notesLabel = QRect(100, 2800, 1500, 240);
    l.notesGrid = QRect(100, l.notesLabel.top() + 300, 6500, descriptions ? 1200 : 2000);
    l.notesRowHeightTwips = descriptions ? 1100 : 1900;
    l.notesColumnWidthTwips = 6350;
    l.colourGrid = QRect(kSwatchStartLeftTwips, kColourGridTopTwips, 6450, 4200);
  }
  return l;
}

int SwatchesPerRow(int orientation) { return orientation == 1 ? kSwatchesPerRowPortrait : kSwatchesPerRowLandscape; }

QPoint SwatchPlace(int i, int orientation) {
  int perRow = SwatchesPerRow(orientation);
  // A row takes two swatch heights, the lower one for the numbers. In landscape, swatch 25 is
  // column 2 of row 1: left 120 + 2 * 275 = 670, top 300 + 510 = 810.
  return {kSwatchStartLeftTwips + (i % perRow) * (kSwatchTwips + kSwatchGapTwips),
          kSwatchStartTopTwips + (i / perRow) * 2 * kSwatchTwips};
}

PageFit SheetPageFit(int pageWidthTwips, int pageHeightTwips, double right, double bottom) {
  PageFit fit;
  double across = (pageWidthTwips - 2.0 * kSheetPrintMarginTwips) / std::max(right, 1.0);
  double down = (pageHeightTwips - 2.0 * kSheetPrintMarginTwips) / std::max(bottom, 1.0);
  // One scale serves both directions, so the tighter one decides. Content 12240 wide on a page of
  // that width gives 11520 / 12240 = 0.94. The lower limit of 1.0 on right and bottom avoids
  // dividing by zero for an empty page.
  fit.scale = std::min({1.0, across, down});
  fit.dx = kSheetPrintMarginTwips;
  fit.dy = kSheetPrintMarginTwips;
  return fit;
}

}  // namespace hoopview
