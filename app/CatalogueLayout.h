#pragma once
// The arithmetic of a catalogue page, apart from the widgets: the cell grid a
// printer page holds, where its header lines go, and how a folder's designs
// fall onto pages. Pixels are window pixels; twips are page twips (15 a pixel).
#include <string>

#include "GridLayout.h"

namespace hoopview {

constexpr int kCatalogueThumbnailPx = 100;
constexpr int kCatalogueCellWidthPx = 105;  // the thumbnail and a 5 px gap
constexpr int kCatalogueCellGapPx = 5;
// The name, information and size labels of a cell are one line each.
constexpr int kCatalogueLabelHeightPx = 15;
// The two header lines (bold) and the page label.
constexpr int kCatalogueHeaderHeightPx = 17;
constexpr int kCataloguePageLabelWidthPx = 60;

struct CatalogueGeometry {
  int cellHeightPx = 0;
  int usableWidthTwips = 0, usableHeightTwips = 0;
  int columns = 1, rows = 1;  // never below 1, so every page places a design
  int leftMarginPx = 0;
  int header0TopPx = 0;
  int firstRowTopPx = 0;
  int HeaderWidthPx() const { return columns * kCatalogueCellWidthPx; }
  int PerPage() const { return columns * rows; }
};

// The page geometry for a printer page of the given size in twips. Pixel
// values that fall between two pixels are rounded as the runtime rounds,
// halves to the even neighbour (a Letter page's left margin of 40.5 px is 40).
CatalogueGeometry CatalogueGeometryFor(int pageWidthTwips, int pageHeightTwips);

// Pages a folder of `files` designs prints on: one more design than fills a
// page starts a new page, and an empty folder still prints one page.
long CataloguePageCount(long files, const CatalogueGeometry& g);

struct CatalogueCellSpot {
  long page = 1;  // from 1
  int cell = 0;   // index on its page
  int leftPx = 0, topPx = 0;
};
CatalogueCellSpot CatalogueCellOf(long file, const CatalogueGeometry& g);

// Label tops of a cell whose thumbnail's top is `top`.
int CatalogueNameTop(int top);
int CatalogueInfoTop(int top);
int CatalogueSizesTop(int top);

std::string CatalogueInfoText(long stitches, long colours);
// "123 mm x 57 mm" or "4.86 In x 2.23 In" for a design 1234 x 567 (0.1 mm).
std::string CatalogueSizeText(long width, long height, Unit unit);

}  // namespace hoopview
