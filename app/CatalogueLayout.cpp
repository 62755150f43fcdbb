/*
 * Fits a grid of whole cells onto a printer page and then maps a design's index to a page and a
 * pixel position. The geometry comes first. Page count and cell placement both divide by its
 * PerPage, so they agree only when given the same geometry.
 */
#include "CatalogueLayout.h"

#include <algorithm>
#include <cmath>

#include "Numbers.h"

namespace hoopview {
namespace {

constexpr double kTwipsPerPixel = 15;
constexpr double kUsableShare = 0.95;

int RoundedPixels(double value) { return static_cast<int>(rt::RoundHalfEven(value)); }

}  // namespace

CatalogueGeometry CatalogueGeometryFor(int pageWidthTwips, int pageHeightTwips) {
  CatalogueGeometry g;
  g.cellHeightPx = kCatalogueThumbnailPx + 3 * kCatalogueLabelHeightPx + kCatalogueCellGapPx;
  g.usableWidthTwips = RoundedPixels(pageWidthTwips * kUsableShare);
  g.usableHeightTwips = RoundedPixels(pageHeightTwips * kUsableShare);
  // Only whole cells count, measured on the usable 95%. A 12240 x 15840 page has 11628 x 15048
  // usable, giving 11628 / 1575 = 7 columns and (15048 - 510) / 2250 = 6 rows.
  double columns = std::floor(g.usableWidthTwips / (kCatalogueCellWidthPx * kTwipsPerPixel));
  double rows = std::floor((g.usableHeightTwips - 2 * kCatalogueHeaderHeightPx * kTwipsPerPixel) /
                           (g.cellHeightPx * kTwipsPerPixel));
  // A page too small for a whole cell still holds one: the run always ends.
  g.columns = static_cast<int>(std::max(1.0, columns));
  g.rows = static_cast<int>(std::max(1.0, rows));
  g.leftMarginPx =
      RoundedPixels((pageWidthTwips - g.columns * kCatalogueCellWidthPx * kTwipsPerPixel) / kTwipsPerPixel / 2);
  g.header0TopPx = RoundedPixels((pageHeightTwips - g.usableHeightTwips) / 2.0 / kTwipsPerPixel);
  g.firstRowTopPx = g.header0TopPx + 2 * kCatalogueHeaderHeightPx;
  return g;
}

long CataloguePageCount(long files, const CatalogueGeometry& g) {
  // Needed for an empty folder at one design a page, where (0 - 1) / 1 + 1 would give 0 pages.
  if (files <= 0) return 1;
  return (files - 1) / g.PerPage() + 1;
}

// `file` counts from 0. With 42 a page in 7 columns, file 50 is cell 8 of page 2, so column 1, row
// 1.
CatalogueCellSpot CatalogueCellOf(long file, const CatalogueGeometry& g) {
  CatalogueCellSpot spot;
  spot.page = file / g.PerPage() + 1;
  spot.cell = static_cast<int>(file % g.PerPage());
  spot.leftPx = g.leftMarginPx + (spot.cell % g.columns) * kCatalogueCellWidthPx;
  spot.topPx = g.firstRowTopPx + (spot.cell / g.columns) * g.cellHeightPx;
  return spot;
}

// The three label tops are 14 and 13 px apart, less than the 15 px label height, so neighbouring
// labels overlap slightly.
int CatalogueNameTop(int top) { return top + kCatalogueThumbnailPx - 1; }
int CatalogueInfoTop(int top) { return top + kCatalogueThumbnailPx + kCatalogueLabelHeightPx - 2; }
int CatalogueSizesTop(int top) { return top + kCatalogueThumbnailPx + 2 * kCatalogueLabelHeightPx - 4; }

std::string CatalogueInfoText(long stitches, long colours) {
  return "Sti:" + std::to_string(stitches) + " - Clr:" + std::to_string(colours);
}

std::string CatalogueSizeText(long width, long height, Unit unit) {
  return FigureText(width, unit) + " x " + FigureText(height, unit);
}

}  // namespace hoopview
