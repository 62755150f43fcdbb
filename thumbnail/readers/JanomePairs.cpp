/*
 * Replays the pairs twice: a first pass up to the end pair finds the extents, and their centring
 * offset is the start position of the second pass, which gathers points and records the colour
 * blocks. Both passes move through StitchPairs::Apply, so positions wrap at 16 bits in the same
 * way.
 */
#include "JanomePairs.h"

#include <vector>

#include "../ThreadColours.h"
#include "BlockCutter.h"

namespace thumb {
namespace {

constexpr uint8_t kColourChange = 0x01;
constexpr uint8_t kEnd = 0x10;
constexpr size_t kJanomeKeepAbove = 1;

// Without an end pair the design runs to the last whole pair.
int64_t FindEnd(const StitchPairs& pairs) {
  for (int64_t i = 0; i < pairs.Count(); ++i)
    if (pairs.Is(i, kEnd)) return i;
  return pairs.Count();
}

}  // namespace

DesignExtents PairExtents(const StitchPairs& pairs, int64_t stop) {
  DesignExtents extents;
  int16_t x = 0, y = 0;
  for (int64_t i = 0; i < pairs.Count() && i < stop; ++i)
    if (pairs.Apply(i, x, y)) extents.Include(x, y);
  return extents;
}

// The extents of the stitches of pairs [0, stop): jumps move the needle but
// widen nothing.
DesignExtents StitchExtents(const StitchPairs& pairs, int64_t stop) {
  DesignExtents extents;
  bool first = true;
  int16_t x = 0, y = 0;
  for (int64_t i = 0; i < pairs.Count() && i < stop; ++i) {
    // Apply comes first in the test, so a jump still moves the position before it is passed over.
    if (!pairs.Apply(i, x, y) || pairs.IsJumpMove(i)) continue;
    // The first stitch replaces the zero extents, which would otherwise pull the origin in:
    // stitches from x 100 to 140 give minX 100, not 0.
    if (first) extents = {x, y, x, y};
    first = false;
    extents.Include(x, y);
  }
  return extents;
}

void ReadJanomePairs(const StitchPairs& pairs, const std::function<int32_t(int32_t)>& threadNumber,
                     DesignBuilder& out, bool fromFirstStitch) {
  DesignExtents extents = fromFirstStitch ? StitchExtents(pairs, FindEnd(pairs)) : PairExtents(pairs, FindEnd(pairs));
  out.SetExtents(extents);
  int16_t x = extents.CentreX(), y = extents.CentreY();
  int32_t colourIndex = 0;
  bool stitched = !fromFirstStitch;
  std::vector<ThumbPoint> points;
  CutBlocks(
      pairs.Count(), [&](int64_t i) { return pairs.Is(i, kColourChange) || pairs.Is(i, kEnd); },
      [&](int64_t i) {
        if (!pairs.Apply(i, x, y)) return;
        // Once set it stays set, so jumps after the first stitch do make points.
        stitched = stitched || !pairs.IsJumpMove(i);
        if (stitched) points.push_back({x, -int32_t{y}});
      },
      [&] {
        out.RecordBlock(std::move(points), JefThreadColour(threadNumber(colourIndex)),
                        out.NextBlockNumber(), kJanomeKeepAbove);
        // A moved-from vector has no promised content, so the next block gets a fresh one.
        points = {};
      },
      [&](int64_t i, bool closesBlock) {
        // The end pair leaves before the counts below, so it adds neither a needle change nor a
        // colour.
        if (pairs.Is(i, kEnd)) return false;
        if (closesBlock) out.CountNeedleChange();
        ++colourIndex;
        return true;
      });
}

}  // namespace thumb
