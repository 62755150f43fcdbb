#pragma once
// Recolouring a design: the bytes of its ColourOverrideFile with one palette
// entry given a new colour, and the replacement of the file beside the design.
// The file holds 4 bytes (R, G, B, 0) per palette number, no header; entry p
// lies at offset 4 x (p - 1).
#include <cstdint>
#include <string>
#include <vector>

namespace hoopview {

// Palette numbers the program writes: 75 entries of 4 bytes, 300 in all.
constexpr int kMaxOverridePalette = 75;

struct BlockColour {
  long paletteNumber = 0;
  int red = 0, green = 0, blue = 0;
};

// The file's bytes: 4 x the highest palette number of `blocks`. Entries of
// `targetPalette` carry `chosen` (0x00BBGGRR), entries of the other blocks
// their colour now, and palette numbers no block uses stay 0, 0, 0, 0. A block
// whose palette number lies outside 1..75 raises 5 before anything is built.
std::string RecolouredOverrideBytes(const std::vector<BlockColour>& blocks, long targetPalette, uint32_t chosen);

// The override's name: the design's path with its last three characters
// replaced by "RGB".
std::string ColourOverrideName(const std::string& designPath);

// Writes `bytes` as the design's ColourOverrideFile. The new file takes the
// old one's place in one rename, so a failure leaves the earlier overrides as
// they were; only then are other spellings of the name ("rgb", "Rgb") removed,
// which would otherwise be read in its place.
void ReplaceColourOverride(const std::string& designPath, const std::string& bytes);

}  // namespace hoopview
