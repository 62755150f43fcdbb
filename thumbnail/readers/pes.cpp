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
constexpr int64_t kSizeAt = 520;  // width, then height, 16-bit
constexpr int64_t kFirstPositionAt = 528;
constexpr int64_t kColourChangeBytes = 3;  // FE B0 and the byte after it
constexpr int64_t kColourChangeCost = 2;   // what it takes of the budget
// Ends the stitches. The budget counts a colour change as one byte less than
// it takes, so without this test the walk runs on into the marker and the
// bytes after it and draws a last move that is not in the design.
constexpr uint8_t kEndMarker = 0xFF;
constexpr size_t kPesKeepAbove = 1;

// Walks the stitches from `first` until the end of the file or of the stitch
// budget: move(dx, dy) for each move, change() at each colour change.
template <typename Move, typename Change>
void WalkStitches(const DesignBytes& file, int64_t first, int64_t budget, Move move, Change change) {
  PecReader reader(file, first);
  auto spent = [&] { return reader.Position() - first - reader.Saved(); };
  while (reader.Position() < file.Size() && spent() < budget) {
    if (file.U8(reader.Position()) == kEndMarker) break;
    if (reader.AtColourChange()) {
      reader.Skip(kColourChangeBytes, kColourChangeBytes - kColourChangeCost);
      change();
      continue;
    }
    PecMove m = reader.Move();
    move(m.dx, m.dy);
  }
}

// A start value of the long form is a 12-bit number with its sign.
int16_t SignedStart(int32_t value) { return static_cast<int16_t>(value >= 2048 ? value - 4096 : value); }

}  // namespace

int32_t ReadPes(const std::string& path, DesignBuilder& out) {
  std::string bytes;
  if (int32_t r = ReadDesignBytes(path, 0, bytes); r != kThumbLoaded) return r;
  DesignBytes file(bytes);
  int64_t pec = file.U32(kPecOffsetAt);
  if (pec + kPecHeaderBytes > file.Size()) return kThumbUnreadable;

  const int64_t budget = int64_t{file.U24(pec + kStitchBudgetAt)} - kStitchBudgetBias;
  PecReader start(file, pec + kFirstPositionAt);
  const int16_t startX = SignedStart(start.StartValue());
  const int16_t startY = SignedStart(start.StartValue());
  const int64_t first = start.Position();
  out.ResetFigures();

  // The design starts where the engine places it: the start point less half
  // the size the stitch header gives. Other programs write the hoop's size
  // where the design's belongs, so the extents come from the stitches.
  const int16_t x0 = Wrap16(startX - file.S16(pec + kSizeAt) / 2);
  const int16_t y0 = Wrap16(startY - file.S16(pec + kSizeAt + 2) / 2);
  DesignExtents extents{x0, y0, x0, y0};
  int16_t x = x0, y = y0;
  auto apply = [&](int32_t dx, int32_t dy) {
    x = Wrap16(x + dx);
    y = Wrap16(y + dy);
  };
  WalkStitches(file, first, budget, [&](int32_t dx, int32_t dy) { apply(dx, dy), extents.Include(x, y); },
               [] {});
  out.SetExtents(extents);

  x = Wrap16(x0 + extents.CentreX()), y = Wrap16(y0 + extents.CentreY());
  int32_t block = 0;
  std::vector<ThumbPoint> points;
  auto recordBlock = [&] {
    int64_t threadAt = pec + kThreadNumbersAt + block;
    ThumbColour colour = file.Has(threadAt, 1) ? PesThreadColour(file.U8(threadAt)) : PecThreadColour(block + 1);
    out.RecordBlock(std::move(points), colour, out.NextBlockNumber(), kPesKeepAbove);
    points = {};
  };
  WalkStitches(
      file, first, budget,
      [&](int32_t dx, int32_t dy) {
        apply(dx, dy);
        points.push_back({x, y});
      },
      [&] {
        recordBlock();
        out.CountNeedleChange();
        ++block;
      });
  recordBlock();
  return kThumbLoaded;
}

}  // namespace thumb
