// VST: a 1024-byte header with the design's size, centre and RGB colours,
// then 3-byte records of dx, dy (signed bytes, Y down) and a code.
#include "PaletteRecords.h"
#include "Readers.h"

namespace thumb {
namespace {

// Takes the extents and size straight from the header, so the records are walked for points
// without a measuring pass first. CutPaletteBlocks gets two callbacks, one to spot colour changes
// and one to apply moves. The position lives in ReadVst and carries over from record to record, so
// the moves must be applied once each and in file order.
constexpr size_t kVstHeaderBytes = 1024;
constexpr int64_t kVstRecordBytes = 3;
constexpr int64_t kWidthOffset = 32;    // 32-bit
constexpr int64_t kHeightOffset = 36;   // 32-bit
constexpr int64_t kCentreXOffset = 80;  // 16-bit signed
constexpr int64_t kCentreYOffset = 82;
constexpr HeaderPalette kPalette = {123, kVstHeaderBytes};  // to the end of the header

constexpr uint8_t kPointCode = 10;
constexpr uint8_t kColourChangeCodes[] = {'<', '('};
constexpr size_t kVstKeepAbove = 1;

bool IsColourChange(uint8_t code) {
  for (uint8_t c : kColourChangeCodes)
    if (code == c) return true;
  return false;
}

}  // namespace

int32_t ReadVst(const std::string& path, DesignBuilder& out) {
  std::string bytes;
  if (int32_t r = ReadRecordFile(path, kVstHeaderBytes, kVstRecordBytes, bytes); r != kThumbLoaded)
    return r;
  DesignBytes file(bytes);
  out.ResetFigures();

  int32_t width = file.S32(kWidthOffset), height = file.S32(kHeightOffset);
  int16_t centreX = file.S16(kCentreXOffset), centreY = file.S16(kCentreYOffset);
  DesignExtents extents;
  // Integer halves drop an odd unit: centre 10 and width 101 give 60 and -40, a span of 100.
  extents.maxX = Wrap16(centreX + width / 2);
  extents.minX = Wrap16(centreX - width / 2);
  extents.maxY = Wrap16(centreY + height / 2);
  extents.minY = Wrap16(centreY - height / 2);
  out.SetExtents(extents);
  out.SetDesignSize(width, height);

  // A file of 1030 bytes holds (1030 - 1024) / 3 = 2 records.
  const int64_t count = (file.Size() - static_cast<int64_t>(kVstHeaderBytes)) / kVstRecordBytes;
  auto record = [&](int64_t i) { return static_cast<int64_t>(kVstHeaderBytes) + i * kVstRecordBytes; };
  int16_t x = centreX, y = centreY;
  CutPaletteBlocks(
      out, file, kPalette, count, kVstKeepAbove,
      [&](int64_t i) { return IsColourChange(file.U8(record(i) + 2)); },
      [&](int64_t i, std::vector<ThumbPoint>& points) {
        x = Wrap16(x + file.S8(record(i)));
        y = Wrap16(y + file.S8(record(i) + 1));
        // The move above counts whatever the code is; skipping it for other codes would shift
        // every later point.
        if (file.U8(record(i) + 2) == kPointCode) points.push_back({x, y});
      });
  return kThumbLoaded;
}

}  // namespace thumb
