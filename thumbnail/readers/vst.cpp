// VST: a 1024-byte header with the design's size, centre and RGB colours,
// then 3-byte records of dx, dy (signed bytes, Y down) and a code.
#include <vector>

#include "../ThreadColours.h"
#include "BlockCutter.h"
#include "DesignBytes.h"
#include "Readers.h"

namespace thumb {
namespace {

constexpr size_t kVstHeaderBytes = 1024;
constexpr int64_t kVstRecordBytes = 3;
constexpr int64_t kWidthOffset = 32;    // 32-bit
constexpr int64_t kHeightOffset = 36;   // 32-bit
constexpr int64_t kCentreXOffset = 80;  // 16-bit signed
constexpr int64_t kCentreYOffset = 82;
constexpr int64_t kPaletteOffset = 123;  // R, G, B a colour, to the end of the header

constexpr uint8_t kPointCode = 10;
constexpr uint8_t kColourChangeCodes[] = {'<', '('};
constexpr size_t kVstKeepAbove = 1;

bool IsColourChange(uint8_t code) {
  for (uint8_t c : kColourChangeCodes)
    if (code == c) return true;
  return false;
}

ThumbColour PaletteColour(const DesignBytes& file, int32_t colourIndex) {
  int64_t at = kPaletteOffset + 3 * int64_t{colourIndex};
  if (at + 3 > static_cast<int64_t>(kVstHeaderBytes)) return PecThreadColour(colourIndex + 1);
  return Rgb(file.U8(at), file.U8(at + 1), file.U8(at + 2));
}

}  // namespace

int32_t ReadVst(const std::string& path, DesignBuilder& out) {
  std::string bytes;
  if (int32_t r = ReadDesignBytes(path, kVstHeaderBytes + 1, bytes); r != kThumbLoaded) return r;
  if ((bytes.size() - kVstHeaderBytes) % kVstRecordBytes != 0) return kThumbUnreadable;
  DesignBytes file(bytes);
  out.ResetFigures();

  int32_t width = file.S32(kWidthOffset), height = file.S32(kHeightOffset);
  int16_t centreX = file.S16(kCentreXOffset), centreY = file.S16(kCentreYOffset);
  DesignExtents extents;
  extents.maxX = Wrap16(centreX + width / 2);
  extents.minX = Wrap16(centreX - width / 2);
  extents.maxY = Wrap16(centreY + height / 2);
  extents.minY = Wrap16(centreY - height / 2);
  out.SetExtents(extents);
  out.SetDesignSize(width, height);

  const int64_t count = (file.Size() - static_cast<int64_t>(kVstHeaderBytes)) / kVstRecordBytes;
  auto record = [&](int64_t i) { return static_cast<int64_t>(kVstHeaderBytes) + i * kVstRecordBytes; };
  int16_t x = centreX, y = centreY;
  int32_t colourIndex = 0;
  std::vector<ThumbPoint> points;
  CutBlocks(
      count, [&](int64_t i) { return IsColourChange(file.U8(record(i) + 2)); },
      [&](int64_t i) {
        x = Wrap16(x + file.S8(record(i)));
        y = Wrap16(y + file.S8(record(i) + 1));
        if (file.U8(record(i) + 2) == kPointCode) points.push_back({x, y});
      },
      [&] {
        out.RecordBlock(std::move(points), PaletteColour(file, colourIndex), out.NextBlockNumber(),
                        kVstKeepAbove);
        points = {};
      },
      [&](int64_t, bool closesBlock) {
        if (closesBlock) out.CountNeedleChange();
        ++colourIndex;
        return true;
      });
  return kThumbLoaded;
}

}  // namespace thumb
