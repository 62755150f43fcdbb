#pragma once
// The needle's path of the design being written, kept in design units until
// its thumbnail pictures are made. A picture can only be scaled to fit its
// frame once the whole design is known: where the design lies relative to its
// origin and how wide and tall it is. The PES and SEW writers add every
// position they write; their trailers turn the sketch into pictures, one fit
// for the whole design and all its colour blocks, so a block shows where it
// lies in the design.
//
// The jumps that bring the needle from its start to the first stitch are no
// part of the design's look: they are kept apart ("leading") and drawn only
// where the needle starts at the picture's centre, as for a design centred on
// its origin.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "PictureBox.h"

namespace engine {

struct SketchBounds {
  double minX = 0, minY = 0, maxX = 0, maxY = 0;
  bool empty = true;
  double Width() const { return maxX - minX; }
  double Height() const { return maxY - minY; }
};

class ThumbnailSketch {
 public:
  struct Point {
    int32_t x, y;  // design units, Y growing downwards
    bool draw;     // a line from the point before; false where a block starts
    bool leading;  // a jump before the design's first stitch
  };
  // A stretch of points of one colour block; a block may have several when
  // the writer starts the same block twice (two colour changes in a row).
  struct Run {
    int block;
    size_t begin, end;
  };

  void Clear();
  // A line from the pen to (x, y) in the current block (block 1 at first);
  // `jump` for a move that sews nothing.
  void LineTo(double x, double y, bool jump = false);
  // Block `block` goes on from (x, y) on: the pen moves there without drawing.
  void StartBlock(int block, double x, double y);

  const std::vector<Point>& Points() const { return points_; }
  const std::vector<Run>& Runs() const { return runs_; }
  SketchBounds Bounds() const;  // of the design's points, leading jumps left out

 private:
  std::vector<Point> points_;
  std::vector<Run> runs_;
  int block_ = 1;
  bool leading_ = true;  // nothing but jumps so far
};

// How design units become pixels of one picture: x' = Fix((x - originX) x
// scale) + offsetX, rounded, and the same for y.
struct SketchFit {
  double scale = 1, originX = 0, originY = 0, offsetX = 0, offsetY = 0;
  long X(double x) const;
  long Y(double y) const;
};

// The PES rule for a drawing of `width` x `height` pixels (32 x 30): the
// design's longer side over width - 2 pixels from the top left corner, the
// shorter centred on the same span; a design that would lose its bottom row
// that way is fitted to the rows.
SketchFit PesFit(const SketchBounds& b, int width, int height);
// The SEW rule: the design fitted to the whole `width` x `height` picture,
// the aspect kept, centred across the other axis.
SketchFit SewFit(const SketchBounds& b, int width, int height);

// Draws block `block` of the sketch (every block when 0) onto `canvas` with
// its top left corner at (left, top). When the design's origin, where the
// needle starts, lies at the picture's centre (centreX, centreY) within a
// pixel, the first block's first line starts there and its leading jumps are
// drawn like every other jump. Anywhere else the drawing starts at the
// design's first stitch, so a design away from its origin gets no stray line
// from outside.
void DrawSketch(PictureBox& canvas, const ThumbnailSketch& sketch, int block, const SketchFit& fit, int left,
                int top, int centreX, int centreY);

}  // namespace engine
