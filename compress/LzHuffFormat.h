#pragma once
// Constants of the LzHuff compressed stream shared by the compressor and the
// expander. The stream has no header: a sequence of blocks, each with its own
// canonical Huffman codes, the last ending with the end symbol.
#include <cstdint>

#include "CKEngine.h"

namespace lzhuff {

constexpr int16_t kEngineType = 1;
constexpr const char* kEngineName = "LzHuff";
constexpr int16_t kAnyEngineType = -1;  // Clone accepts it as "this engine"

constexpr int16_t kStoredLevel = -1;  // plain copy, no coding
constexpr int16_t kKitDefaultLevel = -2;
constexpr int16_t kDefaultLevel = 4;
constexpr int kWindowExponentOfLevel0 = 10;  // window = 2^(level + 10) bytes
constexpr int kSmallestWindowExponent = 10;
constexpr int kLargestWindowExponent = 14;

// Symbol code: 0-255 literals, 256-509 matches of length symbol - 253, 510 end.
constexpr int kSymbolCount = 511;
constexpr int kFirstMatchSymbol = 256;
constexpr int kEndSymbol = 510;
constexpr int kMatchLengthBias = 253;
constexpr int kMinMatch = 3;
constexpr int kMaxMatch = 256;

constexpr int kDistanceSlots = 15;
constexpr int kLengthCodeSymbols = 19;
constexpr int kMaxCodeLength = 16;
constexpr int kTreeNodes = 2 * kSymbolCount - 1;  // leaves and inner nodes of the largest code
constexpr uint32_t kCompleteCodeSum = 1u << kMaxCodeLength;  // Kraft sum in units of 2^-16

// Field widths.
constexpr int kBlockCountBits = 16;
constexpr int kSmallCountBits = 5;   // count (or single symbol) of a 19- or 15-symbol code
constexpr int kSymbolCountBits = 9;  // count (or single symbol) of the 511-symbol code
constexpr int kZeroRunBits = 2;      // zeros after the third code-length length
constexpr int kZeroRunIndex = 3;     // where that field sits in the code-length code
constexpr int kNoZeroRunIndex = -1;
constexpr int kShortLengthBits = 3;  // lengths 0-6 in 3 bits, 7 and up in unary after 111
constexpr int kLongLengthMark = 7;
// Code-length symbols: 0 one zero, 1 a run of 3-18 zeros, 2 a run of 20-531
// zeros, 3-18 the lengths 1-16.
constexpr int kShortRunBits = 4;
constexpr int kShortRunBase = 3;
constexpr int kLongRunBits = 9;
constexpr int kLongRunBase = 20;
constexpr int kLengthSymbolBias = 2;

constexpr uint32_t kCrcSeed = 0xFFFFFFFFu;

constexpr int WindowExponentOfLevel(int level) { return level + kWindowExponentOfLevel0; }
constexpr bool IsCodedLevel(int level) {
  return WindowExponentOfLevel(level) >= kSmallestWindowExponent &&
         WindowExponentOfLevel(level) <= kLargestWindowExponent;
}

// The status of an engine call once the work is done: a storage's error
// first, then the engine's own status (which may hold an earlier error).
int32_t FinalStatus(CKStatus& engineStatus, const CKStorage& input, const CKStorage& output);
// A storage's error, input first, copied into the engine's status; false
// when neither storage is in error.
bool TakeStorageError(CKStatus& engineStatus, const CKStorage& input, const CKStorage& output);

// Engine data of both engines: a big-endian 16-bit size (2), then the level.
int32_t WriteLevelData(CKStorage& storage, int16_t level);
int32_t ReadLevelData(CKStorage& storage, CKStatus& status, int16_t& level);

}  // namespace lzhuff
