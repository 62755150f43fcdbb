#pragma once
// Building small design files byte by byte, and loading them.
#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include "ThumbDesign.h"
#include "ThumbTestFiles.h"

namespace readertest {

class FileBytes {
 public:
  FileBytes& Bytes(std::initializer_list<int> values);
  FileBytes& Repeat(std::initializer_list<int> values, int times);
  FileBytes& Le16(int value);
  FileBytes& Le32(int64_t value);
  FileBytes& Be16(int value);
  FileBytes& Be24(int value);
  FileBytes& Be32(int64_t value);
  FileBytes& Text(const std::string& text);
  // Pads with `fill` up to `offset` (the next byte written lands there).
  FileBytes& PadTo(size_t offset, int fill = 0);
  // Overwrites the bytes at `offset`, growing the file when needed.
  FileBytes& Put(size_t offset, const std::string& bytes);
  FileBytes& PutLe16(size_t offset, int value);
  FileBytes& PutLe32(size_t offset, int64_t value);
  size_t Size() const { return bytes_.size(); }
  const std::string& Str() const { return bytes_; }

 private:
  std::string bytes_;
};

// The LzHuff stream of `plain` as HUS and VIP sections hold it.
std::string Compress(const std::string& plain);

// A HUS or VIP design: the header, the colour table bytes (already
// scrambled for VIP) and the three plain sections, each compressed.
struct PackedExtents {
  int minX = 0, minY = 0, maxX = 0, maxY = 0;
};
std::string PackedFile(bool vip, int64_t stitchCount, const PackedExtents& extents,
                       const std::string (&sections)[3], const std::string& colourTable,
                       int colourCount);
// The same from the attribute and moves of each stitch, with its extents.
struct PackedStitch {
  int attribute, dx, dy;
};
std::string PackedDesign(bool vip, const std::vector<PackedStitch>& stitches,
                         const std::string& colourTable, int colourCount);

// Writes `bytes` as `name` in `folder` and loads it.
int32_t LoadBytes(thumb::CThumbDesign& design, const thumbtest::TempFolder& folder,
                  const std::string& name, const std::string& bytes);

// Colour of block n as the control reports it.
thumb::ThumbColour BlockColour(thumb::CThumbDesign& design, int16_t n);

}  // namespace readertest
