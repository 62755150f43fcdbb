#pragma once
// What every reader shares: reading the design file whole and safely, the
// figure reset, the extents and centring, and recording colour blocks.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "../ThumbDesign.h"

namespace thumb {

// Design files larger than this are refused rather than read whole.
constexpr int64_t kMaxDesignFileBytes = int64_t{64} << 20;

// Reads a regular file of `minimumLength` to `maximumLength` bytes into
// `bytes`. Returns kThumbLoaded or kThumbUnreadable.
int32_t ReadDesignBytes(const std::string& path, size_t minimumLength, std::string& bytes,
                        int64_t maximumLength = kMaxDesignFileBytes);

// Smallest and largest position seen; all four start at 0, so the start point
// always lies inside.
struct DesignExtents {
  int16_t minX = 0, minY = 0, maxX = 0, maxY = 0;
  void Include(int16_t x, int16_t y);
  // The start position that puts the middle of the extents at (0, 0).
  int16_t CentreX() const;
  int16_t CentreY() const;
};

// Positions are 16-bit; displacements wrap around as the machines' counters do.
inline int16_t Wrap16(int32_t value) { return static_cast<int16_t>(static_cast<uint16_t>(value)); }

// The readers' way into a CThumbDesign under load.
class DesignBuilder {
 public:
  explicit DesignBuilder(CThumbDesign& design) : design_(design) {}
  // Stitches, Colours and NeedleChanges to 0; palette and point counts emptied.
  void ResetFigures();
  void SetExtents(const DesignExtents& extents);
  // For formats whose header gives the size apart from the extents.
  void SetDesignSize(int32_t width, int32_t height);
  // The number the next recorded block gets (Colours + 1).
  int32_t NextBlockNumber() const { return design_.colours_ + 1; }
  int32_t Colours() const { return design_.colours_; }
  void LimitColours(int32_t atMost);  // the DST colour cycle caps the count
  void CountNeedleChange() { ++design_.needleChanges_; }
  void SetNeedleChanges(int32_t value) { design_.needleChanges_ = value; }
  // One stitch more for block `number` when DrawNeedle selects it (XXX counts
  // the record that ends a block as a stitch of it).
  void CountExtraStitch(int32_t number);
  // Counts the block as colour block NextBlockNumber() in `colour` with palette
  // number `paletteNumber`, and keeps it when it has more than `keepAbove` points.
  void RecordBlock(std::vector<ThumbPoint>&& points, ThumbColour colour, int32_t paletteNumber,
                   size_t keepAbove);

 private:
  CThumbDesign& design_;
};

}  // namespace thumb
