#pragma once
// The arithmetic of the design grid, kept apart from the widgets so that it can
// be checked on its own: cell geometry (twips), the scroll clamp, and the texts
// of a cell's caption, tooltip and the design information panel.
#include <cstdint>
#include <string>

namespace hoopview {

struct TwipsRect {
  int left = 0, top = 0, width = 0, height = 0;
  bool operator==(const TwipsRect&) const = default;
};

constexpr int kCaptionHeightTwips = 210;  // a cell's caption is one line of this height

struct CellPlacement {
  TwipsRect thumbnail, caption, selection;  // the placeholder shares the thumbnail's rectangle
};

struct CellSize {
  int width = 0, height = 0;
};

// Cell size for an n x n grid in a container of the given size (twips).
CellSize GridCellSize(int containerWidth, int containerHeight, int n);
CellPlacement PlaceCell(int index, int n, CellSize size);

struct GridScroll {
  int max = 0, largeChange = 1, smallChange = 1, value = 0;
};
// The scroll bar over `count` designs in an n x n grid, with `start` clamped.
GridScroll ClampGridScroll(long count, int n, long start);

// The figures the thumbnail control reports for a drawn design (0.1 mm).
struct DesignFigures {
  long stitches = 0;
  long colours = 0;
  long width = 0, height = 0;
  long minX = 0, maxX = 0, minY = 0, maxY = 0;
};

enum class Unit { Millimetres, Inches };

std::string CellCaption(const std::string& fileName, bool drawn, const DesignFigures& f);
bool IsCentred(const DesignFigures& f);
std::string NotesForDisplay(const std::string& storedNotes);  // "<br>" becomes ", "
std::string CellTipText(const std::string& fullPath, const DesignFigures& f, Unit unit, const std::string& notes);

// A size or position (0.1 mm) as the windows show it: "100 mm" or "3.94 In".
std::string FigureText(long value, Unit unit);

// The design information panel's width and height texts.
std::string InfoWidthText(long width, Unit unit);
std::string InfoHeightText(long height, Unit unit);

}  // namespace hoopview
