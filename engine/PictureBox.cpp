#include "PictureBox.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

PictureBox::PictureBox(int width, int height)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), 0) {}

void PictureBox::Clear() {
  std::fill(pixels_.begin(), pixels_.end(), 0);
  penX_ = 0;
  penY_ = 0;
}

void PictureBox::FillBox(int x1, int y1, int x2, int y2, bool white) {
  int left = std::max(std::min(x1, x2), 0);
  int right = std::min(std::max(x1, x2), width_ - 1);
  int top = std::max(std::min(y1, y2), 0);
  int bottom = std::min(std::max(y1, y2), height_ - 1);
  for (int y = top; y <= bottom; ++y)
    for (int x = left; x <= right; ++x) Set(x, y, white);
  penX_ = x2;
  penY_ = y2;
}

void PictureBox::SetPoint(int x, int y, bool white) {
  Set(x, y, white);
  MoveTo(x, y);
}

void PictureBox::MoveTo(int x, int y) {
  penX_ = x;
  penY_ = y;
}

// Bresenham's rule, so the same line always covers the same pixels.
void PictureBox::LineTo(int x, int y, bool white) {
  if (x == penX_ && y == penY_) {  // most stitches of a small drawing stay on one pixel
    Set(x, y, white);
    return;
  }
  // A line wholly beyond one edge touches no pixel: only the pen moves.
  if ((penX_ < 0 && x < 0) || (penY_ < 0 && y < 0) || (penX_ >= width_ && x >= width_) ||
      (penY_ >= height_ && y >= height_)) {
    MoveTo(x, y);
    return;
  }
  long x0 = penX_, y0 = penY_;
  const long x1 = x, y1 = y;
  const long dx = std::labs(x1 - x0), dy = -std::labs(y1 - y0);
  const long sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  long err = dx + dy;
  for (;;) {
    Set(static_cast<int>(x0), static_cast<int>(y0), white);
    if (x0 == x1 && y0 == y1) break;
    long e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
  MoveTo(x, y);
}

}  // namespace engine
