#pragma once
// VP3 designs: a tree of big-endian blocks (file header, design block,
// settings block, then per colour a colour block and a stitch block of 2-byte
// moves with 8-byte jumps). Extents and block starts are in 0.001 mm, moves in
// 0.1 mm.
#include <cstdint>
#include <string>

#include "ReadMove.h"

namespace rt {
class BinaryFile;
}

namespace engine::formats {

constexpr int64_t kVp3DesignLengthOffset = 67;
constexpr int64_t kVp3DesignExtentsOffset = 73;
constexpr int64_t kVp3SettingsLengthOffset = 101;
constexpr int64_t kVp3SettingsExtentsOffset = 116;
constexpr int64_t kVp3ColourCountOffset = 224;
constexpr int64_t kVp3FirstColourBlockOffset = 226;
constexpr int kVp3UnitsPerTenth = 100;  // 0.001 mm in 0.1 mm
constexpr size_t kVp3BrandFieldSize = 16;

// The producer text the writer puts in its headers when none is configured:
// "Produced by", five blanks and "Software Ltd" as big-endian UTF-16.
std::string DefaultVp3ProducerText();

// The blocks before the first colour block (226 bytes), with placeholders for
// the lengths, extents and colour count.
std::string Vp3LeadingBlocks(const std::string& producerText, int sourceColours);
// A colour block (59 bytes) with its length left 0; start in 0.001 mm.
std::string Vp3ColourBlock(int red, int green, int blue, long startX, long startY);
constexpr char kVp3StitchBlockStart[] = "\x00\x01\x00\x00\x00\x00\x00\x0A\xF6\x00";
constexpr size_t kVp3StitchBlockStartSize = 10;
constexpr int64_t kVp3LengthInBlock = 3;  // a block's length follows its 3 marker bytes

// The stitch data of one record and the byte counter of its block.
struct Vp3WriterState {
  int64_t blockBytes = 0;
  bool jumpPending = false;
  long jumpX = 0, jumpY = 0;
  long lastDx = 0, lastDy = 0;
};
// Stitch data for a record that is not a colour change (the caller handles
// those, as they end the block).
std::string Vp3RecordData(int type, long dx, long dy, Vp3WriterState& state);
// The data that closes a block at a colour change: its move, a 0 byte and,
// after a real move, two more.
std::string Vp3ColourChangeData(long dx, long dy, Vp3WriterState& state);

// Everything the reader keeps between records.
struct Vp3ReaderState {
  int settingsColours = 0;
  int blocksRead = 0;
  bool changeGiven = false;      // the colour change that ends the current block
  std::string data;              // the current stitch block's data
  size_t dataAt = 0;
  long posX = 0, posY = 0;       // the design read so far, +Y up
  bool startMovePending = false; // the first record of a block reaches its start first
  bool landingPending = false;   // a travel after a trim ends with the needle down
  long startX = 0, startY = 0;   // 0.1 mm, +Y up
  std::string colours;           // R, G, B of each colour block read
  int64_t fileLength = 0;
};
// Reads the file header, design block and settings block; raises 62 when the
// file ends inside them.
void ReadVp3Header(rt::BinaryFile& source, Vp3ReaderState& state);
ReadResult ReadVp3Record(rt::BinaryFile& source, Vp3ReaderState& state, ReadMove& out);

}  // namespace engine::formats
