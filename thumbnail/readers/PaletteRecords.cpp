/*
 * Checks that a file is a header followed by whole records, and picks block colours from that
 * header.
 */
#include "PaletteRecords.h"

#include "../ThreadColours.h"

namespace thumb {

int32_t ReadRecordFile(const std::string& path, size_t headerBytes, int64_t recordBytes,
                       std::string& bytes) {
  // The one byte more keeps the subtraction below from wrapping.
  if (int32_t r = ReadDesignBytes(path, headerBytes + 1, bytes); r != kThumbLoaded) return r;
  if ((bytes.size() - headerBytes) % recordBytes != 0) return kThumbUnreadable;
  return kThumbLoaded;
}

ThumbColour PaletteColour(const DesignBytes& file, HeaderPalette palette, int32_t colourIndex) {
  int64_t at = palette.offset + 3 * int64_t{colourIndex};
  // With offset 3 and end 9, index 2 starts at 9 and falls back to PecThreadColour(3).
  if (at + 3 > palette.end) return PecThreadColour(colourIndex + 1);
  return Rgb(file.U8(at), file.U8(at + 1), file.U8(at + 2));
}

}  // namespace thumb
