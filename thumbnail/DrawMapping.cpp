/*
 * Computes the scale and offset that fit a design into a pixel rectangle, with design unit 0 near
 * the middle of the usable area. Mode 0 does this directly; the other modes first build a window
 * and viewport, which ApplyIsotropic then reduces to one scale for both axes. Sizes of 0 and
 * oversized borders are replaced before the divisions that depend on them.
 */
#include "DrawMapping.h"

#include <cmath>
#include <cstdlib>
#include <limits>

namespace thumb {
namespace {

constexpr double kBottomReserve = 0.02;  // of the height, kept free below the design
constexpr int32_t kClearedExtent = 100;

// Truncates toward zero, saturating instead of overflowing; NaN gives 0.
int32_t Trunc(double value) {
  // NaN must go first: it fails both comparisons below and would reach the cast, which is
  // undefined for it.
  if (std::isnan(value)) return 0;
  constexpr double kMax = std::numeric_limits<int32_t>::max();
  constexpr double kMin = std::numeric_limits<int32_t>::min();
  if (value >= kMax) return std::numeric_limits<int32_t>::max();
  if (value <= kMin) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(value);
}

int32_t Half(int32_t v) { return v / 2; }

// A design of width or height 0 (one point, or one straight run) is mapped as
// if it were square, so nothing divides by zero and the run is centred.
struct Extents {
  int32_t width, height;
};
// Negative sizes count as 0: 0 by 40 becomes 40 by 40, and 0 by 0 becomes 100 by 100.
Extents MappingExtents(const MappingRequest& r) {
  int32_t w = r.designWidth, h = r.designHeight;
  if (w <= 0 && h <= 0) return {kClearedExtent, kClearedExtent};
  if (w <= 0) w = h;
  if (h <= 0) h = w;
  return {w, h};
}

double FiniteRatio(double ratio) { return std::isfinite(ratio) ? ratio : 1.0; }

// Window extents are divisors in ApplyIsotropic, so truncation must not leave one at 0.
int32_t NonZero(int32_t v) { return v == 0 ? 1 : v; }

IsotropicMapping PrinterMapping(const MappingRequest& r, Extents d, double wa, double ha) {
  double dw = d.width, dh = d.height;
  double s, offX = 0, offY = 0;
  if (dw / dh > wa / ha) {
    s = dw / r.width;
    offY = 0.5 * ha * s - Half(d.height);
  } else {
    s = dh / r.height;
    offX = 0.5 * wa * s - Half(d.width);
  }
  IsotropicMapping m;
  // The pixel offset is turned into design units by s. Subtracting it from the origin moves the
  // design right for a positive offset.
  m.windowOriginX = Trunc(-(double(Trunc(Half(d.width) + offX)) + Trunc(r.pixelOffsetX * s)));
  m.windowOriginY = Trunc(-(double(Trunc(Half(d.height) + offY)) + Trunc(r.pixelOffsetY * s)));
  m.windowExtentX = NonZero(Trunc(dw * FiniteRatio(r.printerRatioX)));
  m.windowExtentY = NonZero(Trunc(dh * FiniteRatio(r.printerRatioY)));
  m.viewportExtentX = r.width;
  m.viewportExtentY = r.height;
  return m;
}

IsotropicMapping NormalMapping(const MappingRequest& r, Extents d, double wa, double ha,
                               double reserve, double margin) {
  double dw = d.width, dh = d.height;
  double s, offX = 0, offY = 0;
  if (dw / dh > wa / ha) {
    s = dw / wa;
    offY = 0.5 * ha * s - Half(d.height);
  } else {
    s = dh / ha;
    offX = 0.5 * wa * s - Half(d.width);
  }
  // The border in design units: 5 pixels at 2 units a pixel give -10, which moves the window
  // origin out by the border's width.
  int32_t k = -Half(Trunc(2.0 * r.borderSize * s));
  IsotropicMapping m;
  // For a 100 by 100 design in 200 by 100 pixels without border, s is 100 / 98 and this origin is
  // -102. ApplyIsotropic then scales by 0.98, which puts unit 0 at pixel 99.96, about the middle.
  m.windowOriginX = Trunc(double(k) - Trunc(Half(d.width) + offX));
  m.windowOriginY = Trunc(double(k) - Trunc(Half(d.height) + offY));
  m.windowExtentX = d.width;
  m.windowExtentY = d.height;
  m.viewportExtentX = NonZero(Trunc(double(r.width) - Trunc(margin)));
  m.viewportExtentY = NonZero(Trunc(double(r.height) - Trunc(reserve) - Trunc(margin)));
  return m;
}

// Rounds |v| * factor to the nearest, keeping v's sign and never reaching 0.
int32_t Shrunk(int32_t v, double factor) {
  auto r = static_cast<int32_t>(std::floor(std::abs(double(v)) * factor + 0.5));
  if (r == 0) r = 1;
  return v < 0 ? -r : r;
}

}  // namespace

IsotropicMapping ComputeIsotropicMapping(MappingRequest& r) {
  Extents d = MappingExtents(r);
  double reserve = kBottomReserve * r.height;
  double margin = 2.0 * r.borderSize;
  // One axis without room drops the border for both, and the caller sees the change in its
  // request. This has to come before wa and ha, which are divisors and must stay above 0.
  if (r.width - margin <= 1 || r.height - reserve - margin <= 1) {
    r.borderSize = 0;
    margin = 0;
  }
  double wa = r.width - margin, ha = r.height - reserve - margin;
  if (r.drawMode == 2) return PrinterMapping(r, d, wa, ha);
  return NormalMapping(r, d, wa, ha, reserve, margin);
}

ThumbMapping ApplyIsotropic(const IsotropicMapping& m) {
  double xdim = std::abs(double(m.viewportExtentX) / m.windowExtentX);
  double ydim = std::abs(double(m.viewportExtentY) / m.windowExtentY);
  int32_t vx = m.viewportExtentX, vy = m.viewportExtentY;
  // The axis with more pixels to a unit gives way: scales of 2 and 0.98 shrink a viewport width of
  // 200 to 98.
  if (xdim > ydim)
    vx = Shrunk(vx, ydim / xdim);
  else if (ydim > xdim)
    vy = Shrunk(vy, xdim / ydim);
  ThumbMapping out;
  out.scaleX = double(vx) / m.windowExtentX;
  out.scaleY = double(vy) / m.windowExtentY;
  out.offsetX = -double(m.windowOriginX) * out.scaleX;
  out.offsetY = -double(m.windowOriginY) * out.scaleY;
  return out;
}

ThumbMapping ComputeWorldMapping(const MappingRequest& r) {
  Extents d = MappingExtents(r);
  double h0 = r.height - kBottomReserve * r.height;
  // Takes the smaller of the two scales, so the design fits both ways. Border, pixel offsets and
  // printer ratios play no part in this mode.
  double s = double(d.width) / d.height > r.width / h0 ? r.width / double(d.width)
                                                        : h0 / d.height;
  ThumbMapping out;
  out.scaleX = out.scaleY = static_cast<float>(s);
  out.offsetX = static_cast<float>(0.5 * r.width);
  out.offsetY = static_cast<float>(0.5 * h0);
  return out;
}

ThumbMapping ComputeMapping(MappingRequest& r) {
  if (r.drawMode == 0) return ComputeWorldMapping(r);
  return ApplyIsotropic(ComputeIsotropicMapping(r));
}

}  // namespace thumb
