#include "ThumbnailSketch.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "Numbers.h"

namespace engine {

namespace {

int32_t Whole(double v) { return rt::CLng(std::clamp(v, -1e9, 1e9)); }

long Pixel(double v, double origin, double scale, double offset) {
  return rt::CLng(std::clamp(rt::Fix((v - origin) * scale) + offset, -1e6, 1e6));
}

// Where the first block's drawing starts: the picture's centre when the
// needle's start maps there, else nowhere.
bool StartsAtCentre(const SketchFit& fit, int centreX, int centreY) {
  return std::labs(fit.X(0) - centreX) <= 1 && std::labs(fit.Y(0) - centreY) <= 1;
}

// The pixel of each design unit along one axis, worked out once for the
// values the drawn points take: a long design has many points on few values,
// and each value's pixel is the same every time.
class AxisPixels {
 public:
  template <typename Map>
  AxisPixels(int32_t low, int32_t high, size_t points, Map map) : low_(low) {
    const int64_t span = int64_t{high} - low + 1;
    if (span <= 0 || span > kMaxSpan || static_cast<size_t>(span) > points) return;
    pixels_.resize(static_cast<size_t>(span));
    for (int64_t i = 0; i < span; ++i) pixels_[static_cast<size_t>(i)] = map(static_cast<double>(low + i));
  }
  // The pixel of `v`, or `fallback` worked out when the table has none.
  template <typename Map>
  long Of(int32_t v, Map map) const {
    const int64_t i = int64_t{v} - low_;
    if (i >= 0 && i < static_cast<int64_t>(pixels_.size())) return pixels_[static_cast<size_t>(i)];
    return map(static_cast<double>(v));
  }

 private:
  static constexpr int64_t kMaxSpan = int64_t{1} << 20;
  int32_t low_;
  std::vector<long> pixels_;
};

}  // namespace

void ThumbnailSketch::Clear() {
  points_.clear();
  runs_.clear();
  block_ = 1;
  leading_ = true;
}

void ThumbnailSketch::LineTo(double x, double y, bool jump) {
  if (leading_ && !jump) {
    leading_ = false;
    // Where the leading jumps end, the design's first line begins.
    if (!points_.empty()) points_.back().leading = false;
  }
  if (runs_.empty() || runs_.back().block != block_) runs_.push_back({block_, points_.size(), points_.size()});
  points_.push_back({Whole(x), Whole(y), true, leading_});
  runs_.back().end = points_.size();
}

void ThumbnailSketch::StartBlock(int block, double x, double y) {
  leading_ = false;
  block_ = block;
  runs_.push_back({block_, points_.size(), points_.size() + 1});
  points_.push_back({Whole(x), Whole(y), false, false});
}

SketchBounds ThumbnailSketch::Bounds() const {
  SketchBounds b;
  for (const Point& p : points_) {
    if (p.leading) continue;
    if (b.empty) {
      b = {double(p.x), double(p.y), double(p.x), double(p.y), false};
      continue;
    }
    b.minX = std::min<double>(b.minX, p.x);
    b.maxX = std::max<double>(b.maxX, p.x);
    b.minY = std::min<double>(b.minY, p.y);
    b.maxY = std::max<double>(b.maxY, p.y);
  }
  return b;
}

long SketchFit::X(double x) const { return Pixel(x, originX, scale, offsetX); }
long SketchFit::Y(double y) const { return Pixel(y, originY, scale, offsetY); }

// The design scaled to span `lastX` x `lastY` pixels from the top left one,
// the aspect kept, centred across the other axis.
SketchFit FitInto(const SketchBounds& b, double lastX, double lastY) {
  SketchFit f;
  const double w = b.Width(), h = b.Height();
  f.originX = b.minX;
  f.originY = b.minY;
  if (w > 0 || h > 0) f.scale = std::min(w > 0 ? lastX / w : 1e300, h > 0 ? lastY / h : 1e300);
  f.offsetX = (lastX - w * f.scale) / 2;
  f.offsetY = (lastY - h * f.scale) / 2;
  return f;
}

SketchFit PesFit(const SketchBounds& b, int width, int height) {
  SketchFit f;
  const double w = b.Width(), h = b.Height(), side = width - 2;
  f.originX = b.minX;
  f.originY = b.minY;
  // The longer side over `side` pixels, the shorter centred on the same span.
  if (w < h) {
    f.scale = side / h;
    f.offsetX = (side - w * f.scale) / 2;
  } else {
    f.scale = w > 0 ? side / w : 1;  // a design without size draws at scale 1
    f.offsetY = (side - h * f.scale) / 2;
  }
  // That span is a row taller than the drawing: a design whose bottom row
  // would fall below it is fitted to the drawing's rows instead.
  if (!b.empty && f.Y(b.maxY) > height - 1) f = FitInto(b, side, height - 1);
  return f;
}

SketchFit SewFit(const SketchBounds& b, int width, int height) { return FitInto(b, width - 1, height - 1); }

void DrawSketch(PictureBox& canvas, const ThumbnailSketch& sketch, int block, const SketchFit& fit, int left,
                int top, int centreX, int centreY) {
  const auto& points = sketch.Points();
  bool penSet = false;
  const bool fromCentre = StartsAtCentre(fit, centreX, centreY);
  if (fromCentre) {
    canvas.MoveTo(left + centreX, top + centreY);
    penSet = true;
  }
  // The range and number of the points this drawing takes.
  int32_t lowX = INT32_MAX, highX = INT32_MIN, lowY = INT32_MAX, highY = INT32_MIN;
  size_t drawn = 0;
  for (const ThumbnailSketch::Run& run : sketch.Runs()) {
    if (block != 0 && run.block != block) continue;
    for (size_t i = run.begin; i < run.end; ++i) {
      lowX = std::min(lowX, points[i].x);
      highX = std::max(highX, points[i].x);
      lowY = std::min(lowY, points[i].y);
      highY = std::max(highY, points[i].y);
    }
    drawn += run.end - run.begin;
  }
  const auto mapX = [&fit](double v) { return fit.X(v); };
  const auto mapY = [&fit](double v) { return fit.Y(v); };
  const AxisPixels pixelsX(lowX, highX, drawn, mapX), pixelsY(lowY, highY, drawn, mapY);
  bool painted = false;  // the pen's pixel is drawn
  bool first = true;
  for (const ThumbnailSketch::Run& run : sketch.Runs()) {
    const bool wanted = block == 0 || run.block == block;
    if (wanted) {
      // Only the design's own start leads in from the centre.
      if (!first || run.block != 1 || run.begin != 0) penSet = false;
      for (size_t i = run.begin; i < run.end; ++i) {
        if (points[i].leading && !fromCentre) continue;
        const long x = left + pixelsX.Of(points[i].x, mapX), y = top + pixelsY.Of(points[i].y, mapY);
        // Most stitches of a long design end on the pixel the pen has just
        // drawn: drawing it again changes nothing.
        if (painted && points[i].draw && x == canvas.PenX() && y == canvas.PenY()) {
          penSet = true;
          continue;
        }
        if (!points[i].draw) canvas.MoveTo(static_cast<int>(x), static_cast<int>(y));
        else if (penSet) canvas.LineTo(static_cast<int>(x), static_cast<int>(y), true);
        else canvas.SetPoint(static_cast<int>(x), static_cast<int>(y), true);  // a lone stitch shows
        painted = points[i].draw;
        penSet = true;
      }
    }
    first = false;
  }
}

}  // namespace engine
