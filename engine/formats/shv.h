#pragma once
// SHV designs: a text header with the creator text and the design name, a
// small preview bitmap, a colour table (per block its length in stitch units
// and its thread index) and big-endian stitch data of 2-byte moves and 8-byte
// jumps.
#include <cstdint>
#include <string>
#include <vector>

#include "ReadMove.h"

namespace rt {
class BinaryFile;
}

namespace engine::formats {

constexpr int64_t kShvNameLengthOffset = 86;
constexpr size_t kShvCreatorTextSize = 86;
constexpr size_t kShvNameSize = 12;
constexpr int64_t kShvStitchLengthOffset = 170;
constexpr int64_t kShvColourTableOffset = 174;
constexpr int64_t kShvColourEntrySize = 14;
constexpr int kShvMaxColours = 255;  // the header's colour count is one byte

// Everything before the colour table (174 bytes); the stitch length is left blank.
std::string ShvHeader(const std::string& creatorText, const std::string& name, int colourCount);
// The name field of a destination: its file name without the last 4 characters.
std::string ShvNameOfPath(const std::string& path);
// One colour table entry: the block's length in units and its thread index.
std::string ShvColourEntry(int64_t units, int threadIndex);

struct ShvWriterState {
  std::vector<int64_t> blockUnits;  // finished blocks
  int64_t units = 0;                // of the current block
  int64_t total = 0;
  bool jumpPending = false;
  long jumpX = 0, jumpY = 0;
};
std::string ShvRecordData(int type, long dx, long dy, ShvWriterState& state);

// R, G, B of an SHV thread number (stored index + 1): the ShvThreads entry
// below 45, grey 128, 128, 128 above.
std::string ShvColourToRgb(int threadNumber);

struct ShvReaderState {
  std::string name;
  int colourCount = 0;
  std::vector<int64_t> blockUnits;
  std::vector<int> threadNumbers;
  size_t block = 0;               // the colour block being read, from 0
  int64_t units = 0;              // units read in it
  bool ended = false;
  bool changeFollows = false;     // the block's last record was read: its colour change comes next
  int32_t skippedPairs = 0;       // 80 xx pairs passed over since the caller last took them
};
// Reads the header and leaves the file at the first stitch byte; raises 62 when
// a size or count of the header reaches past the end of the file.
void ReadShvHeader(rt::BinaryFile& source, ShvReaderState& state);
ReadResult ReadShvRecord(rt::BinaryFile& source, ShvReaderState& state, ReadMove& out);

}  // namespace engine::formats
