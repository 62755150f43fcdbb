#include "RasterCanvas.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace thumb {
namespace {

// Liang-Barsky: cuts the segment to the box; false when it misses it.
bool ClipToBox(double& x0, double& y0, double& x1, double& y1, double lo_x, double lo_y,
               double hi_x, double hi_y) {
  double t0 = 0, t1 = 1, dx = x1 - x0, dy = y1 - y0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x0 - lo_x, hi_x - x0, y0 - lo_y, hi_y - y0};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    double t = q[i] / p[i];
    if (p[i] < 0)
      t0 = std::max(t0, t);
    else
      t1 = std::min(t1, t);
    if (t0 > t1) return false;
  }
  double ox = x0, oy = y0;
  x0 = ox + t0 * dx;
  y0 = oy + t0 * dy;
  x1 = ox + t1 * dx;
  y1 = oy + t1 * dy;
  return true;
}

// floor(v + 0.5) without a library call per end point; v lies on or near the
// canvas, far inside the 64-bit range.
int64_t RoundPixel(double v) {
  double t = v + 0.5;
  auto whole = static_cast<int64_t>(t);
  return static_cast<double>(whole) > t ? whole - 1 : whole;
}

}  // namespace

RasterCanvas::RasterCanvas(int32_t width, int32_t height)
    : width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0) {}

void RasterCanvas::Fill(const ThumbRect& rect, ThumbColour colour) {
  int32_t left = std::max(rect.left, 0), right = std::min(rect.right, width_);
  int32_t top = std::max(rect.top, 0), bottom = std::min(rect.bottom, height_);
  for (int32_t y = top; y < bottom; ++y)
    std::fill_n(pixels_.begin() + static_cast<ptrdiff_t>(y) * width_ + left,
                std::max(right - left, 0), colour);
}

ThumbColour RasterCanvas::Pixel(int32_t x, int32_t y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return 0;
  return pixels_[static_cast<size_t>(y) * width_ + x];
}

void RasterCanvas::Plot(int64_t x, int64_t y) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  pixels_[static_cast<size_t>(y) * width_ + static_cast<size_t>(x)] = pen_;
}

void RasterCanvas::Polyline(const ThumbPoint* points, size_t count) {
  for (size_t i = 1; i < count; ++i) {
    double x0 = points[i - 1].x * mapping_.scaleX + mapping_.offsetX;
    double y0 = points[i - 1].y * mapping_.scaleY + mapping_.offsetY;
    double x1 = points[i].x * mapping_.scaleX + mapping_.offsetX;
    double y1 = points[i].y * mapping_.scaleY + mapping_.offsetY;
    Line(x0, y0, x1, y1);
  }
}

// A one-pixel line between rounded end points, without its last pixel, so
// that joined segments meet without drawing a pixel twice.
void RasterCanvas::Line(double x0, double y0, double x1, double y1) {
  if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1))
    return;
  bool omitsLastPixel = true;
  const double margin = 2;
  double lo_x = -margin, lo_y = -margin, hi_x = width_ + margin, hi_y = height_ + margin;
  bool inside = x0 >= lo_x && x0 <= hi_x && y0 >= lo_y && y0 <= hi_y && x1 >= lo_x &&
                x1 <= hi_x && y1 >= lo_y && y1 <= hi_y;
  if (!inside) {
    // Far-off segments are cut to the canvas first; the pixels they leave on
    // it are those of the whole line up to rounding at the cut.
    if (!ClipToBox(x0, y0, x1, y1, lo_x, lo_y, hi_x, hi_y)) return;
    omitsLastPixel = false;
  }
  int64_t ax = RoundPixel(x0), ay = RoundPixel(y0), bx = RoundPixel(x1), by = RoundPixel(y1);
  int64_t dx = std::llabs(bx - ax), dy = -std::llabs(by - ay);
  int64_t sx = ax < bx ? 1 : -1, sy = ay < by ? 1 : -1;
  int64_t err = dx + dy;
  while (ax != bx || ay != by) {
    Plot(ax, ay);
    int64_t e2 = 2 * err;
    if (e2 >= dy) err += dy, ax += sx;
    if (e2 <= dx) err += dx, ay += sy;
  }
  if (!omitsLastPixel) Plot(ax, ay);
}

}  // namespace thumb
