#pragma once
// What HUS and VIP share: the header, the three compressed sections (the
// attribute, X move and Y move of every stitch) expanded in memory, and the
// cut into colour blocks at the colour-change attribute.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "DesignBytes.h"
#include "DesignSourceCheck.h"
#include "ReaderFrame.h"

namespace thumb {

// A header may claim any stitch count; more than a design can hold is damage.
constexpr int64_t kMaxHusVipStitches = sourcecheck::kMostRecords;

struct HusVipSections {
  std::vector<uint8_t> attributes, xMoves, yMoves;  // one byte a stitch each
};

// Expands the three sections of the file, each on its own into a fresh
// buffer, no further than one byte past the header's stitch count. Throws
// BadDesignFile when a section offset lies outside the file, the count
// exceeds kMaxHusVipStitches or a section does not hold one byte a stitch.
HusVipSections ExpandHusVipSections(const DesignBytes& file);

struct HusVipRules {
  // Whether a stitch of this attribute moves and makes a point.
  std::function<bool(uint8_t attribute)> draws;
  // How many stitches a colour change that opens a block takes with it.
  int64_t openingChangeStitches = 1;
  // The colour after `changes` colour changes, the last of which was met
  // when `blocksRecorded` blocks had been recorded (0, 0 for the first block).
  std::function<ThumbColour(int32_t changes, int32_t blocksRecorded)> colour;
};

// The plain VIP colour table (R, G, B, unused a colour) of its scrambled bytes.
std::string UnscrambleVipColourTable(const std::string& scrambled);

// Sets the extents from the header and cuts the stitches into blocks.
void ReadHusVipBlocks(const DesignBytes& file, const HusVipSections& sections,
                      const HusVipRules& rules, DesignBuilder& out);

}  // namespace thumb
