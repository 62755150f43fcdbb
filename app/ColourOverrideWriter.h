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

// Whether the design's colours come from its ColourOverrideFile: true for the
// formats that carry no colours of their own (DST, TAP, T01, DSB, T03, U??,
// DSZ, T04, T05, KSM, 10O, EXP). The others keep their colours in the design
// (or, for EMD, in its COL file); an override written for one of them would
// change nothing it shows, yet the file is shared by every design of that name
// (rose.dst, rose.exp and rose.pes all have rose.RGB).
bool TakesColourOverride(const std::string& designPath);

// The override's name: the design's path with its last three characters
// replaced by "RGB".
std::string ColourOverrideName(const std::string& designPath);

// Writes `bytes` as the design's ColourOverrideFile. The new file takes the
// old one's place in one rename, so a failure leaves the earlier overrides as
// they were; only then are other spellings of the name ("rgb", "Rgb") removed,
// which would otherwise be read in its place.
void ReplaceColourOverride(const std::string& designPath, const std::string& bytes);

}  // namespace hoopview
