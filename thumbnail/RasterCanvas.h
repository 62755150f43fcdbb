#pragma once
// A canvas that draws into a buffer of pixels of its own: the control's
// window and its snapshot are made with it, and tests look at its pixels.
#include <cstdint>
#include <vector>

#include "ThumbCanvas.h"

namespace thumb {

class RasterCanvas : public ThumbCanvas {
 public:
  // Starts all black, as a fresh bitmap does. Negative sizes count as 0.
  RasterCanvas(int32_t width, int32_t height);

  void Fill(const ThumbRect& rect, ThumbColour colour) override;
  void SetMapping(const ThumbMapping& mapping) override { mapping_ = mapping; }
  void SelectPen(ThumbColour colour) override { pen_ = colour; }
  ThumbColour Pen() const override { return pen_; }
  void Polyline(const ThumbPoint* points, size_t count) override;

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  ThumbColour Pixel(int32_t x, int32_t y) const;  // 0 outside
  const std::vector<ThumbColour>& Pixels() const { return pixels_; }  // rows top down

 private:
  void Line(double x0, double y0, double x1, double y1);
  void Plot(int64_t x, int64_t y);

  int32_t width_;
  int32_t height_;
  std::vector<ThumbColour> pixels_;
  ThumbMapping mapping_;
  ThumbColour pen_ = 0;  // a fresh device's pen is black
};

}  // namespace thumb
