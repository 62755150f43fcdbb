#pragma once
// XXX designs: a 256-byte header, 2-byte moves with long forms (7D stitch, 7E
// jump, each with two 16-bit values), 7F control pairs, and a colour block
// after the end pair.
#include <cstdint>
#include <string>
#include <vector>

#include "ReadMove.h"

namespace rt {
class BinaryFile;
}

namespace engine::formats {

constexpr int64_t kXxxHeaderSize = 256;
constexpr int64_t kXxxStitchCountOffset = 23;
constexpr int64_t kXxxColourCountOffset = 39;
constexpr int64_t kXxxWidthOffset = 45;
constexpr int64_t kXxxHeightOffset = 47;
constexpr int64_t kXxxEndXOffset = 50;
constexpr int64_t kXxxEndYOffset = 52;
constexpr int64_t kXxxColourBlockOffsetOffset = 252;
constexpr long kXxxLongestShortMove = 120;
constexpr int kXxxUnusedPaletteBytes = 101;

// The writer's jumps gathered into one long jump before the next record.
struct XxxWriterState {
  bool gathering = false;
  long sumX = 0, sumY = 0;
};

// One output record. Jumps go out gathered as one long jump (7E, X, Y, 00 00)
// before the next record; a colour change is its move, if any, then
// 7F 08 00 00. `mergedColourChange` is set when a colour
// change follows another one: the two start a single block, so the caller
// lowers its count.
std::string EncodeXxxRecord(int type, int prevType, long dx, long dy, XxxWriterState& state, bool& mergedColourChange);

struct XxxReaderState {
  std::vector<int16_t> blockNeedles{0};  // needle of each colour block read (block 1 has needle 0)
  bool markOpen = false;                 // a long jump or colour mark may be closed by 00 00
};
// Reads up to the next move; 7F 7F and the end of the file end the design.
// Every pair not led by 7D, 7E or 7F is a move: other programs store moves of
// 122 to 127 as plain pairs.
ReadResult ReadXxxRecord(rt::BinaryFile& source, XxxReaderState& state, ReadMove& out);

// The colour block appended after the records: the end pair and its marks,
// then one entry (0, R, G, B) per colour, 101 NUL bytes and the closing bytes.
// `rgb` holds 3 bytes a colour.
std::string XxxColourBlock(bool sourceKeepsPalette, const std::string& rgb);

}  // namespace engine::formats
