/*
 * Works out where the cells of an n x n grid go, how far the grid scrolls, and what its captions,
 * tooltips and information panel say. GridCellSize fixes one size for the whole grid, and
 * PlaceCell turns that size and a cell index into rectangles. The texts are built from
 * DesignFigures, with lengths passing through a conversion from 0.1 mm to the chosen unit.
 */
#include "GridLayout.h"

#include <algorithm>

#include "Numbers.h"
#include "Strings.h"

namespace hoopview {
namespace {

constexpr int kCellMargin = 100;
constexpr int kCaptionGap = 50;
// Has to hold the caption below a thumbnail: 50 + 210 = 260 leaves 40 before the next row.
constexpr int kRowGap = 300;
constexpr int kSelectionMargin = 50;

}  // namespace

std::string FigureText(long value, Unit unit) {
  // "###0" and "###0.00": no grouping, halves rounded away from zero.
  return unit == Unit::Millimetres ? rt::FormatFixed(value / 10.0, 0) + " mm"
                                   : rt::FormatFixed(value / 254.0, 2) + " In";
}

// n must be at least 1, as it is a divisor. A container of 10000 by 8000 with n = 2 gives a width
// of 4832.5, rounded to the even 4832, and a height of 3600.
CellSize GridCellSize(int containerWidth, int containerHeight, int n) {
  double h = (containerHeight - (200.0 + 300.0 * n)) / n;
  double w = (containerWidth - (250.0 + 85.0 * (n - 1))) / n;
  return {static_cast<int>(rt::RoundHalfEven(w)), static_cast<int>(rt::RoundHalfEven(h))};
}

// Cells are numbered from 0, row by row. With n = 2 and size 4832 x 3600, index 3 is row 1, column
// 1: left 5032, top 4000, caption at 7650. The selection reaches 50 beyond the thumbnail on all
// four sides.
CellPlacement PlaceCell(int index, int n, CellSize size) {
  int row = index / n, column = index % n;
  int left = kCellMargin + column * (size.width + kCellMargin);
  int top = kCellMargin + row * (size.height + kRowGap);
  CellPlacement p;
  p.thumbnail = {left, top, size.width, size.height};
  p.caption = {left, top + size.height + kCaptionGap, size.width, kCaptionHeightTwips};
  p.selection = {left - kSelectionMargin, top - kSelectionMargin, size.width + 2 * kSelectionMargin,
                 size.height + 2 * kSelectionMargin};
  return p;
}

GridScroll ClampGridScroll(long count, int n, long start) {
  long cells = static_cast<long>(n) * n;
  GridScroll s;
  // 10 designs in a 3 x 3 grid give max 1, so a start of 5 becomes 1; with 9 designs max is 0.
  s.max = static_cast<int>(count - 1 >= cells ? count - cells : 0);
  s.largeChange = static_cast<int>(cells);
  s.smallChange = n;
  long value = start > s.max ? s.max : start;
  if (value < 0) value = 0;
  if (cells >= count) value = 0;
  s.value = static_cast<int>(value);
  return s;
}

std::string CellCaption(const std::string& fileName, bool drawn, const DesignFigures& f) {
  std::string name = rt::LCase(fileName);
  if (!drawn) return name;
  return name + " - Sti:" + std::to_string(f.stitches) + " - Clr:" + std::to_string(f.colours);
}

// Compares how far the design reaches on opposite sides of the origin. The tolerance of one unit
// (0.1 mm) admits odd sizes, such as -500 to 501, which cannot be split evenly.
bool IsCentred(const DesignFigures& f) {
  long dy = std::labs(std::labs(f.minY) - std::labs(f.maxY));
  long dx = std::labs(std::labs(f.minX) - std::labs(f.maxX));
  return dy <= 1 && dx <= 1;
}

std::string NotesForDisplay(const std::string& storedNotes) { return rt::Replace(storedNotes, "<br>", ", "); }

std::string CellTipText(const std::string& fullPath, const DesignFigures& f, Unit unit, const std::string& notes) {
  const std::string nl = "\r\n";
  std::string tip = "Design: " + rt::LCase(fullPath) + nl;
  tip += "Stitches : " + std::to_string(f.stitches) + nl;
  tip += "Colours : " + std::to_string(f.colours) + nl;
  tip += "Width : " + FigureText(f.width, unit) + nl;
  tip += "Height : " + FigureText(f.height, unit) + nl + nl;
  tip += "Left : " + FigureText(f.minX, unit) + nl;
  tip += "Right : " + FigureText(f.maxX, unit) + nl;
  // Up is taken from maxY and Down from minY, so y grows upwards in these figures.
  tip += "Up : " + FigureText(f.maxY, unit) + nl;
  tip += "Down : " + FigureText(f.minY, unit) + nl;
  tip += std::string(IsCentred(f) ? "Centred: YES" : "Centred: NO") + nl;
  tip += nl + "Design Notes: " + NotesForDisplay(notes);
  return tip;
}

std::string InfoWidthText(long width, Unit unit) { return FigureText(width, unit); }

std::string InfoHeightText(long height, Unit unit) {
  // The height's millimetre text has no blank before its unit, as it always had.
  return unit == Unit::Millimetres ? rt::FormatFixed(height / 10.0, 0) + "mm" : rt::FormatFixed(height / 254.0, 2) + " In";
}

}  // namespace hoopview
