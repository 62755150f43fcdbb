#pragma once
// JEF and SEW stitches: pairs of signed bytes (dx, dy, Y up) from a start
// offset; a pair whose first byte is 0x80 is a control pair that moves nothing.
#include <cstdint>
#include <functional>

#include "DesignBytes.h"
#include "ReaderFrame.h"

namespace thumb {

constexpr uint8_t kPairControl = 0x80;
constexpr uint8_t kPairJump = 0x02;

// Pairs [start, end of file) of a design file; a tail byte is ignored.
class StitchPairs {
 public:
  StitchPairs(const DesignBytes& file, int64_t start)
      : file_(file), start_(start), count_(file.Size() > start ? (file.Size() - start) / 2 : 0) {}
  int64_t Count() const { return count_; }
  bool IsControl(int64_t i) const { return file_.U8(At(i)) == kPairControl; }
  bool Is(int64_t i, uint8_t second) const { return IsControl(i) && file_.U8(At(i) + 1) == second; }
  // The move of pair i is a jump: a jump control pair leads it.
  bool IsJumpMove(int64_t i) const { return i > 0 && !IsControl(i) && Is(i - 1, kPairJump); }
  // Adds pair i to (x, y) unless it is a control pair; true when it moved.
  bool Apply(int64_t i, int16_t& x, int16_t& y) const {
    if (IsControl(i)) return false;
    x = Wrap16(x + file_.S8(At(i)));
    y = Wrap16(y + file_.S8(At(i) + 1));
    return true;
  }

 private:
  int64_t At(int64_t i) const { return start_ + 2 * i; }
  const DesignBytes& file_;
  int64_t start_;
  int64_t count_;
};

// The extents of pairs [0, stop) (all of them when stop is past the end).
DesignExtents PairExtents(const StitchPairs& pairs, int64_t stop);

// Reads the pairs of a JEF or SEW design into blocks: (0x80, 0x01) changes the
// colour, (0x80, 0x10) ends the design. `threadNumber(k)` is the thread of
// colour k (from 0). With `fromFirstStitch` (SEW, whose designs begin with a
// jump from the file's origin) the extents are those of the stitches and the
// jumps before the first stitch are not drawn.
void ReadJanomePairs(const StitchPairs& pairs, const std::function<int32_t(int32_t)>& threadNumber,
                     DesignBuilder& out, bool fromFirstStitch = false);

}  // namespace thumb
