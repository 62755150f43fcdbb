// EMD: pairs of signed bytes (dx, dy, Y up) from 48; its colours live in the
// ColFile beside it.
#include <vector>

#include "../ThreadColours.h"
#include "BlockCutter.h"
#include "ColFile.h"
#include "DesignBytes.h"
#include "JanomePairs.h"
#include "Readers.h"

namespace thumb {
namespace {

// The pairs are walked twice: PairExtents measures the design, then CutBlocks goes over them again
// from the centre of those extents, so the extents must come first. The callbacks share the
// position, the point list and the colour index, which carry over from pair to pair.
constexpr size_t kEmdStitchOffset = 48;
constexpr uint8_t kColourChange = 0x2A;
constexpr uint8_t kBlockEnd = 0xFD;  // ends a block in the same colour
constexpr size_t kEmdKeepAbove = 1;

class EmdColours {
 public:
  explicit EmdColours(const std::string& path) : hasColFile_(LoadColFile(path, colFile_)) {}
  // Colour k (from 0): the ColFile's, else the default colours.
  ThumbColour Colour(int32_t k) const {
    // Three bytes a colour: k = 2 starts at 6 and needs 9 bytes, so a shorter ColFile gives
    // PecThreadColour(3).
    size_t at = 3 * static_cast<size_t>(k);
    if (hasColFile_ && at + 3 <= colFile_.size()) {
      auto byte = [&](size_t i) { return static_cast<uint8_t>(colFile_[at + i]); };
      return Rgb(byte(0), byte(1), byte(2));
    }
    return PecThreadColour(k + 1);
  }

 private:
  // Must stay declared before hasColFile_: members are initialised in declaration order, and
  // LoadColFile fills this string while hasColFile_ is being initialised.
  std::string colFile_;
  bool hasColFile_;
};

}  // namespace

int32_t ReadEmd(const std::string& path, DesignBuilder& out) {
  std::string bytes;
  if (int32_t r = ReadDesignBytes(path, kEmdStitchOffset, bytes); r != kThumbLoaded) return r;
  DesignBytes file(bytes);
  out.ResetFigures();
  EmdColours colours(path);
  StitchPairs pairs(file, static_cast<int64_t>(kEmdStitchOffset));
  DesignExtents extents = PairExtents(pairs, pairs.Count());
  out.SetExtents(extents);

  int16_t x = extents.CentreX(), y = extents.CentreY();
  int32_t colourIndex = 0;
  std::vector<ThumbPoint> points;
  CutBlocks(
      pairs.Count(),
      [&](int64_t i) { return pairs.Is(i, kColourChange) || pairs.Is(i, kBlockEnd); },
      [&](int64_t i) {
        if (pairs.Apply(i, x, y)) points.push_back({x, -int32_t{y}});
      },
      [&] {
        out.RecordBlock(std::move(points), colours.Colour(colourIndex), out.NextBlockNumber(),
                        kEmdKeepAbove);
        points = {};
      },
      [&](int64_t i, bool closesBlock) {
        // A 2A moves the colour on even when it closes no block, but then counts no needle change;
        // an FD does neither.
        if (pairs.Is(i, kColourChange)) {
          if (closesBlock) out.CountNeedleChange();
          ++colourIndex;
        }
        return true;
      });
  return kThumbLoaded;
}

}  // namespace thumb
