// QEP, the engine's own design file: a 512-byte header whose text lines give
// the extents, then 5-byte records of type and absolute X and Y (Y down).
#include "PaletteRecords.h"
#include "Readers.h"

namespace thumb {
namespace {

constexpr size_t kQepHeaderBytes = 512;
constexpr int64_t kQepRecordBytes = 5;
// The 5-character number fields of the "+X:", "-X:", "+Y:" and "-Y:" lines.
constexpr int64_t kPlusXField = 41;
constexpr int64_t kMinusXField = 50;
constexpr int64_t kPlusYField = 59;
constexpr int64_t kMinusYField = 68;
constexpr int64_t kExtentFieldWidth = 5;
constexpr HeaderPalette kPalette = {113, 497};  // 128 colours of 3 bytes
constexpr int64_t kCentreOffsetX = 499;
constexpr int64_t kCentreOffsetY = 501;
constexpr int16_t kLargestCentreOffset = 5000;  // larger offsets are not trusted

constexpr int8_t kStitch = 0, kJump = 1, kColourChange = 2;
constexpr int8_t kFirstCodedChange = 23, kLastCodedChange = 30;
constexpr size_t kQepKeepAbove = 1;

int16_t ExtentField(const DesignBytes& file, int64_t at) {
  return Wrap16(LeadingNumber(file.Slice(at, kExtentFieldWidth)));
}

bool IsColourChange(int8_t type) {
  return type == kColourChange || (type >= kFirstCodedChange && type <= kLastCodedChange);
}

}  // namespace

int32_t ReadQep(const std::string& path, DesignBuilder& out) {
  std::string bytes;
  if (int32_t r = ReadRecordFile(path, kQepHeaderBytes, kQepRecordBytes, bytes); r != kThumbLoaded)
    return r;
  DesignBytes file(bytes);
  out.ResetFigures();

  // The header holds the sizes of the negative extents as positive numbers.
  DesignExtents extents;
  extents.maxX = ExtentField(file, kPlusXField);
  extents.minX = ExtentField(file, kMinusXField);
  extents.maxY = ExtentField(file, kPlusYField);
  extents.minY = ExtentField(file, kMinusYField);
  out.SetExtents(extents);
  out.SetDesignSize(int32_t{extents.minX} + extents.maxX, int32_t{extents.minY} + extents.maxY);

  int32_t ox = file.S16(kCentreOffsetX), oy = file.S16(kCentreOffsetY);
  if (ox > kLargestCentreOffset || oy > kLargestCentreOffset) ox = oy = 0;

  const int64_t count = (file.Size() - static_cast<int64_t>(kQepHeaderBytes)) / kQepRecordBytes;
  auto record = [&](int64_t i) { return static_cast<int64_t>(kQepHeaderBytes) + i * kQepRecordBytes; };
  auto type = [&](int64_t i) { return file.S8(record(i)); };
  CutPaletteBlocks(
      out, file, kPalette, count, kQepKeepAbove, [&](int64_t i) { return IsColourChange(type(i)); },
      [&](int64_t i, std::vector<ThumbPoint>& points) {
        if (type(i) == kStitch || type(i) == kJump)
          points.push_back({file.S16(record(i) + 1) + ox, file.S16(record(i) + 3) - oy});
      });
  return kThumbLoaded;
}

}  // namespace thumb
