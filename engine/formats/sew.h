#pragma once
// SEW designs: a fixed 7544-byte header with the thread numbers, the sizes of
// the first 12 colour blocks and monochrome thumbnails of the design and its
// blocks, then the two-byte records that SEW shares with JEF (jef.h).
#include <cstdint>
#include <string>
#include <vector>

#include "ThumbnailBitmaps.h"

namespace engine::sew {

inline constexpr int kHeaderSize = 7544;
inline constexpr int kColourCountOffset = 0;
inline constexpr int kThreadTableOffset = 2;  // 24 Int16 thread numbers
inline constexpr int kThreadTableEntries = 24;
inline constexpr int kBlockSizeOffset = 50;   // 12 Int16 sizes in two-byte units
inline constexpr int kImage48x32Offset = 74;
inline constexpr int kBlockImages24x22Offset = 268;
inline constexpr int kImages64x48Offset = 1084;  // the whole design, then one per block
inline constexpr int kImage128x90Offset = 6102;
inline constexpr int kMaxBlocks = kSewBlockImageCount;
inline constexpr int kDefaultThread = 1;  // what a reader takes for a missing number

// The writer's start position, and the shift a reader applies to the first
// move so that the two cancel.
inline constexpr int kStartOffsetX = 170;
inline constexpr int kStartOffsetY = 97;
inline constexpr int kMaxUprightHeight = 900;  // a taller design is turned

// The complete header: colour count, thread numbers (missing ones take the
// reader's default), block sizes (indexed by block number from 1; block 1
// counted with the 2 units of the leading jump record) and the images packed
// so far.
std::string Header(int colourCount, const std::string& threadNumbers, const std::vector<int32_t>& blockSizes,
                   const ThumbnailBitmaps& images);

}  // namespace engine::sew
