// PES, read through its PEC part: the PEC header's thread list, the stitch
// header's size and start, then compact relative stitches (Y down).
#include <vector>

#include "../ThreadColours.h"
#include "DesignBytes.h"
#include "PecValues.h"
#include "Readers.h"

namespace thumb {
namespace {

constexpr int64_t kPecOffsetAt = 8;  // 32-bit
constexpr int64_t kPecHeaderBytes = 512;
constexpr int64_t kThreadNumbersAt = 49;  // in the PEC header, one byte a block
constexpr int64_t kStitchBudgetAt = 514;  // 24-bit, plus 21
constexpr int64_t kStitchBudgetBias = 21;
constexpr int64_t kWidthAt = 520, kHeightAt = 522;
constexpr int64_t kFirstPositionAt = 528;
constexpr int64_t kColourChangeBytes = 3;  // FE B0 and the byte after it
constexpr int64_t kColourChangeCost = 2;   // what it takes of the budget
constexpr size_t kPesKeepAbove = 1;

int32_t FloorHalf(int32_t v) { return v >= 0 ? v / 2 : -((-v + 1) / 2); }

}  // namespace

int32_t ReadPes(const std::string& path, DesignBuilder& out) {
  std::string bytes;
  if (int32_t r = ReadDesignBytes(path, 0, bytes); r != kThumbLoaded) return r;
  DesignBytes file(bytes);
  int64_t pec = file.U32(kPecOffsetAt);
  if (pec + kPecHeaderBytes > file.Size()) return kThumbUnreadable;

  const int64_t budget = int64_t{file.U24(pec + kStitchBudgetAt)} - kStitchBudgetBias;
  int32_t width = file.S16(pec + kWidthAt), height = file.S16(pec + kHeightAt);
  PecReader reader(file, pec + kFirstPositionAt);
  int32_t firstX = reader.StartValue(), firstY = reader.StartValue();
  out.ResetFigures();

  int16_t x = Wrap16(firstX - FloorHalf(width));
  int16_t y = Wrap16(firstY - (height - FloorHalf(height)));
  DesignExtents extents;  // from the header: there is no extents pass
  extents.minX = Wrap16(x - FloorHalf(width));
  extents.maxX = Wrap16(firstX);
  extents.minY = Wrap16(y - FloorHalf(height));
  extents.maxY = Wrap16(y + FloorHalf(height));
  out.SetExtents(extents);
  out.SetDesignSize(width, height);

  const int64_t first = reader.Position();
  auto spent = [&] { return reader.Position() - first - reader.Saved(); };
  int32_t block = 0;
  while (reader.Position() < file.Size() && spent() < budget) {
    std::vector<ThumbPoint> points;
    bool changed = false;
    while (reader.Position() < file.Size() && spent() < budget) {
      if (reader.AtColourChange()) {
        reader.Skip(kColourChangeBytes, kColourChangeBytes - kColourChangeCost);
        changed = true;
        break;
      }
      PecMove move = reader.Move();
      x = Wrap16(x + move.dx);
      y = Wrap16(y + move.dy);
      points.push_back({x, y});
    }
    int64_t threadAt = pec + kThreadNumbersAt + block;
    ThumbColour colour = PecThreadColour(file.Has(threadAt, 1) ? file.U8(threadAt) : block + 1);
    out.RecordBlock(std::move(points), colour, out.NextBlockNumber(), kPesKeepAbove);
    if (!changed) break;
    out.CountNeedleChange();
    ++block;
  }
  return kThumbLoaded;
}

}  // namespace thumb
