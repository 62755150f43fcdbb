#pragma once
// The stitches of the real sample design (random1.csv) and a check that a
// sequence of needle positions read from a design file sews them: every stitch
// of the list in order, up to a shift of the whole design, allowing the
// rounding of each program and the extra points of split or folded jumps.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace sample {

struct Point {
  double x;
  double y;  // grows downwards
};

inline std::string Path(const std::string& name) { return std::string(HOOP_SAMPLES_DIR) + "/" + name; }

// Every stitch row of random1.csv in order; a colour break is a row of its own.
struct Row {
  bool colourBreak;
  Point at;
};
inline std::vector<Row> Rows() {
  std::ifstream in(Path("random1.csv"));
  std::vector<Row> out;
  std::string line;
  while (std::getline(in, line)) {
    if (line.rfind("\"*\"", 0) != 0) continue;
    std::vector<std::string> cells;
    std::stringstream ss(line);
    std::string cell;
    while (std::getline(ss, cell, ',')) cells.push_back(cell.substr(1, cell.size() - 2));
    if (cells.size() < 5) continue;
    out.push_back({cells[2] == "COLOR_BREAK", {std::stod(cells[3]), std::stod(cells[4])}});
  }
  return out;
}

// The STITCH rows of random1.csv, and the number of colour breaks.
inline std::vector<Point> Stitches(int* colourBreaks = nullptr) {
  std::vector<Point> out;
  int breaks = 0;
  for (const Row& row : Rows()) {
    if (row.colourBreak) ++breaks;
    else out.push_back(row.at);
  }
  if (colourBreaks) *colourBreaks = breaks;
  return out;
}

// How many of `expected` follow in `positions` from `anchor` on, in order,
// with the whole design shifted so that expected[0] lies on positions[anchor].
inline size_t MatchedFrom(const std::vector<Point>& positions, const std::vector<Point>& expected, size_t anchor,
                          double tolerance) {
  const double dx = positions[anchor].x - expected[0].x, dy = positions[anchor].y - expected[0].y;
  size_t matched = 0;
  for (size_t i = anchor; i < positions.size() && matched < expected.size(); ++i)
    if (std::fabs(positions[i].x - dx - expected[matched].x) <= tolerance &&
        std::fabs(positions[i].y - dy - expected[matched].y) <= tolerance)
      ++matched;
  return matched;
}

// `firstStitch` skips stitches a program left out of its file (Janome's JEF
// starts at the third).
inline std::string Mismatch(const std::vector<Point>& positions, size_t firstStitch = 0, double tolerance = 3.0) {
  std::vector<Point> expected = Stitches();
  expected.erase(expected.begin(), expected.begin() + static_cast<long>(std::min(firstStitch, expected.size())));
  if (expected.empty()) return "no stitches in random1.csv";
  size_t best = 0;
  for (size_t anchor = 0; anchor < positions.size(); ++anchor)
    best = std::max(best, MatchedFrom(positions, expected, anchor, tolerance));
  if (best == expected.size()) return "";
  std::ostringstream msg;
  msg << "stitch " << best << " (" << expected[best].x << "," << expected[best].y << ") not found; "
      << positions.size() << " positions, the first:";
  for (size_t i = 0; i < positions.size() && i < 60; ++i) msg << " (" << positions[i].x << "," << positions[i].y << ")";
  return msg.str();
}

}  // namespace sample
