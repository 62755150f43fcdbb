#pragma once
// Small design files written into a fresh folder for one test.
#include <string>

#include "RasterCanvas.h"
#include "ThumbDesign.h"

namespace thumbtest {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& Path() const { return path_; }
  std::string Write(const std::string& name, const std::string& bytes) const;  // full path

 private:
  std::string path_;
};

// EXP pairs (signed bytes) that trace a closed rectangle of w x h units from
// the start point, in steps of at most 100.
std::string ExpRectangle(int w, int h);

struct PixelBox {
  int left = -1, top = -1, right = -1, bottom = -1;  // inclusive; -1 when nothing drawn
};
// The smallest box around every pixel that is not `background`.
PixelBox DrawnBox(const thumb::RasterCanvas& canvas, thumb::ThumbColour background);

}  // namespace thumbtest
