#pragma once
// The hidden monochrome canvas on which the engine draws a design before it
// packs the thumbnail images of SEW and PES files. It has no window: only its
// pixels, a pen and the few drawing operations the packers need. Black (false)
// is background, white (true) a drawn pixel; anything off the canvas is clipped.
// One canvas belongs to one thread; it is not safe to share between threads.
#include <cstddef>
#include <vector>

namespace engine {

class PictureBox {
 public:
  static constexpr int kDefaultWidth = 169;
  static constexpr int kDefaultHeight = 409;

  explicit PictureBox(int width = kDefaultWidth, int height = kDefaultHeight);

  int Width() const { return width_; }
  int Height() const { return height_; }
  int PenX() const { return penX_; }
  int PenY() const { return penY_; }

  void Clear();  // every pixel black, pen at (0, 0)
  // Both corners included, in either order; the pen moves to (x2, y2).
  void FillBox(int x1, int y1, int x2, int y2, bool white);
  void SetPoint(int x, int y, bool white);  // the pen moves there
  void MoveTo(int x, int y);
  // A straight line from the pen to (x, y), both ends drawn; the pen moves there.
  void LineTo(int x, int y, bool white);
  bool Pixel(int x, int y) const {  // false off the canvas
    if (!OnCanvas(x, y)) return false;
    return pixels_[static_cast<size_t>(y) * width_ + x] != 0;
  }

 private:
  // Drawing sets a pixel for every stitch of a PES or SEW conversion: inline,
  // and one byte a pixel.
  bool OnCanvas(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
  void Set(int x, int y, bool white) {
    if (OnCanvas(x, y)) pixels_[static_cast<size_t>(y) * width_ + x] = white;
  }

  int width_;
  int height_;
  std::vector<unsigned char> pixels_;
  int penX_ = 0;
  int penY_ = 0;
};

}  // namespace engine
