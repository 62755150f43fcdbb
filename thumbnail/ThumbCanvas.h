#pragma once
// What the renderer draws on: a rectangle fill, a mapping from design units to
// pixels, a one-pixel pen and polylines. The control draws on a raster canvas
// of its own (RasterCanvas); tests and fuzzers draw on the same one.
#include <cstddef>
#include <cstdint>

namespace thumb {

// A colour as the control stores it: red in the low byte, then green, then blue.
using ThumbColour = uint32_t;
constexpr ThumbColour Rgb(uint8_t red, uint8_t green, uint8_t blue) {
  return static_cast<ThumbColour>(red) | (static_cast<ThumbColour>(green) << 8) |
         (static_cast<ThumbColour>(blue) << 16);
}

struct ThumbPoint {
  int32_t x = 0;
  int32_t y = 0;
};

// Pixel rectangle, right and bottom exclusive.
struct ThumbRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  int32_t Width() const { return right - left; }
  int32_t Height() const { return bottom - top; }
};

// pixel = design * scale + offset, per axis; pixels are rounded to the nearest.
struct ThumbMapping {
  double scaleX = 1.0;
  double scaleY = 1.0;
  double offsetX = 0.0;
  double offsetY = 0.0;
};

class ThumbCanvas {
 public:
  virtual ~ThumbCanvas() = default;
  virtual void Fill(const ThumbRect& rect, ThumbColour colour) = 0;  // in pixels, unmapped
  virtual void SetMapping(const ThumbMapping& mapping) = 0;
  virtual void SelectPen(ThumbColour colour) = 0;  // solid, one pixel wide
  virtual ThumbColour Pen() const = 0;
  // Joins the points with lines through the mapping; like the usual raster
  // rule the last pixel of the run is left out, so one point draws nothing.
  virtual void Polyline(const ThumbPoint* points, size_t count) = 0;
};

}  // namespace thumb
