#pragma once
// EMD designs: a 48-byte header, 2-byte moves with 0x80 control pairs; the
// colours live in the design's ColFile.
#include <cstdint>
#include <string>

#include "ReadMove.h"

namespace rt {
class BinaryFile;
}

namespace engine::formats {

constexpr int64_t kEmdHeaderSize = 48;
constexpr int64_t kEmdWidthOffset = 10;
constexpr int64_t kEmdHeightOffset = 12;
constexpr int64_t kEmdColourCountOffset = 14;
constexpr int64_t kEmdStitchCountOffset = 16;
constexpr int64_t kEmdMarkOffset = 28;

std::string EmdHeaderStart();  // magic and mark, every other byte NUL
constexpr char kEmdStartRecord[] = "\x80\x7D";
constexpr char kEmdEndRecord[] = "\x80\xFD";

std::string EncodeEmdRecord(int type, long dx, long dy);

// Reads up to the next move or colour change; 80 FD and the end of the file end it.
ReadResult ReadEmdRecord(rt::BinaryFile& source, ReadMove& out);

}  // namespace engine::formats
