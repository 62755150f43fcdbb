/*
 * Builds small design files in memory for the reader tests. A byte buffer grows through calls that
 * return the same object, so a file can be written as one chain, and its string is the finished
 * file. Packed designs go from stitch moves to three plain sections, which are compressed and set
 * behind a header that holds their offsets. Finished bytes are written to a folder and loaded from
 * there by path.
 */
#include "DesignFiles.h"

#include <algorithm>

#include "CKLhCompressor.h"
#include "CKWinMemory.h"

namespace readertest {

// Only the low eight bits of each value are kept, so a move of -1 is stored as 0xFF.
FileBytes& FileBytes::Bytes(std::initializer_list<int> values) {
  for (int v : values) bytes_.push_back(static_cast<char>(v));
  return *this;
}
FileBytes& FileBytes::Repeat(std::initializer_list<int> values, int times) {
  for (int i = 0; i < times; ++i) Bytes(values);
  return *this;
}
FileBytes& FileBytes::Le16(int v) { return Bytes({v & 0xFF, (v >> 8) & 0xFF}); }
// The value is 64 bits wide so that offsets such as 0xFFFFFFFE can be given as they are; bits
// above the lowest 32 are dropped.
FileBytes& FileBytes::Le32(int64_t v) {
  for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return *this;
}
FileBytes& FileBytes::Be16(int v) { return Bytes({(v >> 8) & 0xFF, v & 0xFF}); }
FileBytes& FileBytes::Be24(int v) { return Bytes({(v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF}); }
FileBytes& FileBytes::Be32(int64_t v) {
  for (int i = 3; i >= 0; --i) bytes_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
  return *this;
}
FileBytes& FileBytes::Text(const std::string& text) {
  bytes_ += text;
  return *this;
}
FileBytes& FileBytes::PadTo(size_t offset, int fill) {
  if (bytes_.size() < offset) bytes_.resize(offset, static_cast<char>(fill));
  return *this;
}
// The buffer grows before the copy, with zeros in any gap. Later appends still go to the end of
// the file, not after the bytes put here.
FileBytes& FileBytes::Put(size_t offset, const std::string& bytes) {
  if (bytes_.size() < offset + bytes.size()) bytes_.resize(offset + bytes.size(), '\0');
  std::copy(bytes.begin(), bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(offset));
  return *this;
}
FileBytes& FileBytes::PutLe16(size_t offset, int value) {
  return Put(offset, FileBytes().Le16(value).Str());
}
FileBytes& FileBytes::PutLe32(size_t offset, int64_t value) {
  return Put(offset, FileBytes().Le32(value).Str());
}

std::string Compress(const std::string& plain) {
  CKWinMemory input("", plain.data(), static_cast<int32_t>(plain.size()));
  CKWinMemory output("", nullptr, 0);
  CKLhCompressor compressor(0, 0);
  compressor.Compress(input, output);
  return std::string(output.data().begin(), output.data().end());
}

std::string PackedFile(bool vip, int64_t stitchCount, const PackedExtents& extents,
                       const std::string (&sections)[3], const std::string& colourTable,
                       int colourCount) {
  std::string packed[3] = {Compress(sections[0]), Compress(sections[1]), Compress(sections[2])};
  const size_t header = vip ? 46 : 42;
  // Offsets count from the start of the file: a HUS header of 42, a table of 2 bytes and packed
  // sections of 10 and 12 bytes give 44, 54 and 66.
  size_t first = header + colourTable.size();
  FileBytes file;
  file.Bytes(vip ? std::initializer_list<int>{0x5D, 0xFC, 0x90, 0x01}
                 : std::initializer_list<int>{0x5B, 0xAF, 0xC8, 0x00});
  file.Le32(stitchCount).Le32(colourCount);
  file.Le16(extents.maxX).Le16(extents.maxY).Le16(extents.minX).Le16(extents.minY);
  file.Le32(static_cast<int64_t>(first))
      .Le32(static_cast<int64_t>(first + packed[0].size()))
      .Le32(static_cast<int64_t>(first + packed[0].size() + packed[1].size()));
  file.PadTo(header).Text(colourTable).Text(packed[0]).Text(packed[1]).Text(packed[2]);
  return file.Str();
}

std::string PackedDesign(bool vip, const std::vector<PackedStitch>& stitches,
                         const std::string& colourTable, int colourCount) {
  std::string sections[3];
  // The extents start at 0, so the origin is included: moves of 5 and 3 in x give 0 to 8, not 5 to
  // 8.
  PackedExtents extents;
  int x = 0, y = 0;
  for (const PackedStitch& s : stitches) {
    sections[0].push_back(static_cast<char>(s.attribute));
    sections[1].push_back(static_cast<char>(s.dx));
    sections[2].push_back(static_cast<char>(s.dy));
    x += s.dx, y += s.dy;
    extents.minX = std::min(extents.minX, x), extents.maxX = std::max(extents.maxX, x);
    extents.minY = std::min(extents.minY, y), extents.maxY = std::max(extents.maxY, y);
  }
  return PackedFile(vip, static_cast<int64_t>(stitches.size()), extents, sections, colourTable,
                    colourCount);
}

int32_t LoadBytes(thumb::CThumbDesign& design, const thumbtest::TempFolder& folder,
                  const std::string& name, const std::string& bytes) {
  return design.LoadThumbDesign(folder.Write(name, bytes));
}

// Selects block n, counted from 1, and leaves it selected in the design.
thumb::ThumbColour BlockColour(thumb::CThumbDesign& design, int16_t n) {
  design.SetColourNumber(n);
  return thumb::Rgb(static_cast<uint8_t>(design.Red()), static_cast<uint8_t>(design.Green()),
                    static_cast<uint8_t>(design.Blue()));
}

}  // namespace readertest
