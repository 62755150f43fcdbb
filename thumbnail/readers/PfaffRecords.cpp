/*
 * Decodes the records twice, first for the extents and then for the points, which are shifted so
 * that the middle of the design lies at (0, 0). The layout supplies all offsets and the colour
 * lookup, so one loop serves both formats.
 */
#include "PfaffRecords.h"

#include <vector>

#include "BlockCutter.h"
#include "PfaffCoordinates.h"

namespace thumb {
namespace {

constexpr size_t kPfaffKeepAbove = 1;

}  // namespace

void ReadPfaffRecords(std::string& buffer, const PfaffLayout& layout, ThumbColour firstColour,
                      DesignBuilder& out) {
  auto at = [&](int64_t i) { return static_cast<size_t>(layout.firstRecord + i * kPfaffRecordBytes); };
  auto isChange = [&](int64_t i) {
    return static_cast<uint8_t>(buffer[at(i) + static_cast<size_t>(layout.typeAt)]) == kPfaffColourChange;
  };
  auto point = [&](int64_t i) {
    // The string index checks no bounds, so recordCount may cover only records that lie whole in
    // the buffer.
    size_t coordinates = at(i) + static_cast<size_t>(layout.coordinatesAt);
    return ThumbPoint{DecodePfaffX(buffer, coordinates, layout.mode), DecodePfaffY(buffer, coordinates, layout.mode)};
  };

  // Positions are absolute: the extents are those of the design's points,
  // wherever the design lies from the coordinates' origin.
  DesignExtents extents;
  bool first = true;
  for (int64_t i = 0; i < layout.recordCount; ++i)
    if (!isChange(i)) {
      ThumbPoint p = point(i);
      // Starting from the first point keeps (0, 0) out: points from x 200 to 300 give minX 200.
      if (first) extents = {Wrap16(p.x), Wrap16(p.y), Wrap16(p.x), Wrap16(p.y)};
      first = false;
      extents.Include(Wrap16(p.x), Wrap16(p.y));
    }
  out.SetExtents(extents);

  // These are offsets to add: for x 200 to 300 the offset is -250, which puts the points at -50 to
  // 50.
  int32_t x0 = extents.CentreX(), y0 = extents.CentreY();
  ThumbColour colour = firstColour;
  std::vector<ThumbPoint> points;
  CutBlocks(
      layout.recordCount, isChange,
      [&](int64_t i) {
        ThumbPoint p = point(i);
        // Widening before the negation lets -32768 become 32768.
        points.push_back({Wrap16(p.x + x0), -int32_t{Wrap16(p.y + y0)}});
      },
      [&] {
        out.RecordBlock(std::move(points), colour, out.NextBlockNumber(), kPfaffKeepAbove);
        points = {};
      },
      [&](int64_t i, bool closesBlock) {
        // A change that closes no block counts only when the layout asks for it.
        if (closesBlock || layout.countsOpeningChange) out.CountNeedleChange();
        colour = layout.changeColour(i);
        return true;
      });
}

}  // namespace thumb
