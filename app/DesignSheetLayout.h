#pragma once
// The arithmetic of the design sheet, apart from the widgets: where the
// thumbnail and the frames go on a page for each orientation and colour mode,
// the designed places inside the frames, the swatch grid, and how the printed
// page is fitted inside the paper's margins. Window places are in pixels,
// places inside a frame in twips relative to the frame.
#include <QPoint>
#include <QRect>

namespace hoopview {

constexpr int kSheetButtonTopPx = 5;
constexpr int kSheetButtonHeightPx = 25;
constexpr int kSheetHeaderHeightPx = 17;
// Frame heights the layouts leave to the window's design.
constexpr int kSheetInfoHeightPortraitPx = 200;
constexpr int kSheetColourFrameHeightPortraitPx = 160;

// Swatches: 255 twips square, 20 twips apart, a row of numbers under each row.
constexpr int kSwatchTwips = 255;
constexpr int kSwatchGapTwips = 20;
constexpr int kSwatchStartLeftTwips = 120;
constexpr int kSwatchStartTopTwips = 300;
constexpr int kSwatchNumberHeightTwips = 225;
constexpr int kSwatchesPerRowPortrait = 35;
constexpr int kSwatchesPerRowLandscape = 23;

// The printed sheet keeps this far from every edge of the paper, which most
// printers cannot print on; the page is shrunk to fit inside.
constexpr int kSheetPrintMarginTwips = 360;

struct SheetLayout {
  QRect header;       // px
  QRect thumbnail;    // px
  QRect designInfo;   // px, frDesignInfo
  QRect colourFrame;  // px, frColours or FrameColourDescriptions
  QRect notesLabel;   // twips in frDesignInfo
  QRect notesGrid;    // twips in frDesignInfo
  int notesRowHeightTwips = 0, notesColumnWidthTwips = 0;
  QRect colourGrid;   // twips in the descriptions frame
};

// orientation 1 portrait, 2 landscape; colourMode 1 descriptions, 0 numbers.
SheetLayout SheetLayoutFor(int orientation, int colourMode, int pageWidthTwips);

// The designed place of text box i (0 to 12) and of its label, in twips in frDesignInfo.
QRect SheetTextBoxPlace(int i);
QRect SheetTextLabelPlace(int i);

// Swatch i (from 0) in its frame, in twips.
QPoint SwatchPlace(int i, int orientation);
int SwatchesPerRow(int orientation);

struct PageFit {
  double scale = 1, dx = 0, dy = 0;
};
// The page's content from (0, 0) to (right, bottom) twips placed inside the
// paper's margins, shrunk (never grown) so that nothing is cut.
PageFit SheetPageFit(int pageWidthTwips, int pageHeightTwips, double right, double bottom);

}  // namespace hoopview
