#pragma once
// JEF designs: the header layout and its fields. The two-byte records JEF
// shares with SEW are in TwoByteRecords.h.
#include <cstdint>
#include <string>

#include "TwoByteRecords.h"

namespace engine::jef {

// JEF header layout: 116 bytes, then two 4-byte tables of one entry per colour.
inline constexpr int kHeaderBaseSize = 116;
inline constexpr int kFirstRecordOffset = 0;  // Int32: the header size
inline constexpr int kFlagOffset = 4;         // Int32 10
inline constexpr int kDateOffset = 8;         // 14 ASCII digits
inline constexpr int kColourCountOffset = 24;
inline constexpr int kStitchCountOffset = 28;
inline constexpr int kHoopCodeOffset = 32;
inline constexpr int kMinXOffset = 36;  // |MinPosX|, then |MinPosY|, |MaxPosX|, |MaxPosY|
inline constexpr int kMinYOffset = 40;
inline constexpr int kMaxXOffset = 44;
inline constexpr int kMaxYOffset = 48;
inline constexpr int kFillOffset = 52;  // 32 bytes FF
inline constexpr int kFillSize = 32;
inline constexpr int kHoopBoundsOffset = 84;
inline constexpr int kThreadTableOffset = 116;
inline constexpr int kThreadTypeValue = 13;  // second table: one 13 per colour
inline constexpr int kDefaultThread = 1;     // what a reader takes for a missing number

inline int HeaderSize(int sourceColours) { return kHeaderBaseSize + 8 * sourceColours; }

// The blank JEF header of `sourceColours` colours carrying the fixed fields and
// the hoop code; the totals and the tables are written at the end.
std::string Header(int sourceColours, int32_t hoopCode);

// Thread number of colour `i` (from 1) from a thread-number string, or the
// reader's default when the string has no character for it.
int ThreadNumberOf(const std::string& threadNumbers, int i);

}  // namespace engine::jef
