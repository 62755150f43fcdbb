#pragma once
// The 256-byte head of U?? designs and the extents scan that stands in for
// the size fields other formats keep in their headers.
#include <cstdint>
#include <string>

#include "BinaryFile.h"

namespace engine::formats {

inline constexpr int kUxxHeadLength = 256;

// 128 characters "0", then 128 NUL bytes; the fields are patched at the end.
std::string UxxHead();

struct UxxExtents {
  int16_t width = 0, height = 0;
  int16_t plusX = 0, minusX = 0, plusY = 0, minusY = 0;
};

// Sums the DSB moves from offset 256 up to and including the F8 end record
// (or to the end of the file) and keeps the extremes of the running position;
// leaves the file at offset 256.
UxxExtents GetUxxExtents(rt::BinaryFile& source);

}  // namespace engine::formats
