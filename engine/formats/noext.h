#pragma once
// Designs whose file name has no extension (format code 11): a 358-byte
// header that ends in a text block, then 2-byte records [code of DeltaY, code
// of DeltaX] where code(d) is twice |d| plus 1 when d is negative.
#include <cstdint>
#include <string>

#include "ReadMove.h"

namespace rt {
class BinaryFile;
}

namespace engine::formats {


unsigned char NoExtMoveCode(long move);  // raises 5 when the code would be FF
long NoExtMoveOfCode(unsigned char code);
std::string NoExtTextBlock(long stitchCount);  // the trailer's text from offset 0
constexpr char kNoExtEnd[] = "\xFF\x18\0\0\0";  // the end pair and three NUL bytes
constexpr size_t kNoExtEndSize = 5;

struct NoExtWriterState {
  int needle = 1;
};
std::string EncodeNoExtRecord(int type, long dx, long dy, NoExtWriterState& state);

struct NoExtReaderState {
  int jumps = 0, colourChanges = 0, code23Changes = 0;  // control pairs waiting for a move
};
ReadResult ReadNoExtRecord(rt::BinaryFile& source, NoExtReaderState& state, ReadMove& out);

}  // namespace engine::formats
