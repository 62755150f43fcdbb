/*
 * Reads the palette, size, extents and colour count of QEP and VST headers at fixed offsets. The
 * reads go through ReadPadded, so a truncated header yields zeros, and ReadHeaderExtents ends by
 * positioning the file according to its format.
 */
#include "QepFile.h"

#include <algorithm>
#include <cmath>

#include "ByteHelpers.h"
#include "DstTextHeader.h"
#include "Numbers.h"

namespace engine {

namespace {

constexpr int kVstWidthOffset = 32;         // Int32
constexpr int kVstHeightOffset = 36;        // Int32
constexpr int kVstColourCountOffset = 78;   // Int16
constexpr int kVstHeaderSize = 1024;

// Bytes at an offset, padded with zero bytes where the file is shorter: a
// short header reads as zero fields rather than past the end.
std::string ReadPadded(rt::BinaryFile& file, int64_t offset, size_t count) {
  std::string bytes = file.ReadAt(offset, count);
  bytes.resize(count, '\0');
  return bytes;
}

int16_t ReadInt16(rt::BinaryFile& file, int64_t offset) { return BytesToInt16(ReadPadded(file, offset, 2)); }
double ReadInt32(rt::BinaryFile& file, int64_t offset) { return BytesToInt32(ReadPadded(file, offset, 4)); }

int16_t TextExtent(rt::BinaryFile& file, int64_t offset) {
  std::string text = ReadPadded(file, offset, kTextExtentWidth);
  // A padded or zero-filled field thus becomes blanks before it is parsed as a number; fabs then
  // drops any sign.
  std::replace(text.begin(), text.end(), '\0', ' ');
  return rt::CInt(std::fabs(rt::Val(text)));
}

}  // namespace

std::string ReadQepPalette(rt::BinaryFile& file, int16_t& colourCount) {
  colourCount = ReadInt16(file, kQepColourCountOffset);
  // Only the read length is clamped: a stored 200 reads 128 * 3 = 384 bytes and a stored -1 reads
  // none, while colourCount still returns 200 or -1.
  int colours = std::clamp<int>(colourCount, 0, kQepPaletteMaxColours);
  return ReadPadded(file, kQepPaletteOffset, static_cast<size_t>(colours) * 3);
}

TextHeaderExtents ReadTextHeaderExtents(rt::BinaryFile& file) {
  TextHeaderExtents e;
  e.plusX = TextExtent(file, kTextPlusXValueOffset);
  e.minusX = TextExtent(file, kTextMinusXValueOffset);
  e.plusY = TextExtent(file, kTextPlusYValueOffset);
  e.minusY = TextExtent(file, kTextMinusYValueOffset);
  return e;
}

void ReadHeaderExtents(Conversion& c) {
  if (c.sourceCode == kQep) {
    TextHeaderExtents e = ReadTextHeaderExtents(c.source);
    c.plusX = e.plusX;
    c.minusX = e.minusX;
    c.plusY = e.plusY;
    c.minusY = e.minusY;
    // The sum of two 16-bit extents can leave the range, as 20000 + 20000 = 40000 does, so it is
    // checked before it is narrowed.
    c.headerWidth = rt::CheckInt16(static_cast<long long>(e.plusX) + e.minusX);
    c.headerHeight = rt::CheckInt16(static_cast<long long>(e.plusY) + e.minusY);
    c.sourceColours = ReadInt16(c.source, kQepColourCountOffset);
    c.source.Seek(0);
  } else if (c.sourceCode == kVst) {
    // VST gives the size directly and no extents are read for it, so plusX to minusY keep their
    // earlier values.
    c.headerWidth = rt::CInt(ReadInt32(c.source, kVstWidthOffset));
    c.headerHeight = rt::CInt(ReadInt32(c.source, kVstHeightOffset));
    c.sourceColours = ReadInt16(c.source, kVstColourCountOffset);
    c.source.Seek(kVstHeaderSize);
  }
}

}  // namespace engine
