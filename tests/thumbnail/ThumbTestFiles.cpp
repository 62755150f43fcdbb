/*
 * Makes temporary folders and small EXP designs for the thumbnail tests, and measures what was
 * drawn on a canvas.
 */
#include "ThumbTestFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace thumbtest {

TempFolder::TempFolder() {
  // mkdtemp replaces the six X's in place, so the string must be writable.
  std::string pattern = (std::filesystem::temp_directory_path() / "hoopthumb-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // Taking an error code keeps remove_all from throwing out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

std::string TempFolder::Write(const std::string& name, const std::string& bytes) const {
  std::string full = path_ + "/" + name;
  // The stream is a temporary, closed at the end of this statement, so the file is complete on
  // return.
  std::ofstream(full, std::ios::binary) << bytes;
  return full;
}

namespace {
void AppendRun(std::string& out, int dx, int dy, int length) {
  // Rounds up so that each part fits a signed byte: 250 gives 3 steps of 84, 83 and 83.
  int steps = (length + 99) / 100;
  for (int i = 0; i < steps; ++i) {
    int part = length / steps + (i < length % steps ? 1 : 0);
    out.push_back(static_cast<char>(dx * part));
    out.push_back(static_cast<char>(dy * part));
  }
}
}  // namespace

std::string ExpRectangle(int w, int h) {
  std::string out;
  AppendRun(out, 1, 0, w);
  AppendRun(out, 0, 1, h);
  AppendRun(out, -1, 0, w);
  AppendRun(out, 0, -1, h);
  return out;
}

PixelBox DrawnBox(const thumb::RasterCanvas& canvas, thumb::ThumbColour background) {
  PixelBox box;
  for (int y = 0; y < canvas.Height(); ++y)
    for (int x = 0; x < canvas.Width(); ++x) {
      if (canvas.Pixel(x, y) == background) continue;
      if (box.left < 0 || x < box.left) box.left = x;
      if (x > box.right) box.right = x;
      // Rows run downwards, so the first hit is the top and the last the bottom.
      if (box.top < 0) box.top = y;
      box.bottom = y;
    }
  return box;
}

}  // namespace thumbtest
