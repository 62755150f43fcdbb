#pragma once
// The byte layouts of PES files: the PES header in its two variants, the colour
// list that ends the PES part, the PEC header with its label and thread list,
// the PEC stitch header and the thumbnail section. Pure functions of their
// arguments, safe from any thread; the converter's PES steps (pes.cpp) put them
// in place.
#include <cstdint>
#include <string>
#include <vector>

namespace engine::pes {

// Where the patched fields of a PES header lie; the second variant (hoop code
// 6) has every field from offset 16 of the first one 33 bytes further on.
struct HeaderLayout {
  int size;
  int boundingBoxOffset;
  int halfSizeOffset;
  int sizeOffset;
  int blockCountOffset;
};
inline constexpr int kPecOffsetOffset = 8;
inline constexpr int kFirstVariantHoopOffset = 12;
inline constexpr int kTurnedHeaderOffset = 23;  // the three bytes 04 01 A0 of a turned second variant
inline constexpr HeaderLayout kFirstVariant{104, 31, 73, 77, 89};
inline constexpr HeaderLayout kSecondVariant{137, 64, 106, 110, 122};
inline constexpr int kBoxBias = 1000;  // bounding box values are stored plus this

const HeaderLayout& LayoutFor(int hoopCode);
// The header as first written: hoop code 4 or 5 gives the first variant (hoop
// byte 0 or 1), 6 the second, upright or turned.
std::string Header(int hoopCode, bool hoopRotated);

// The 8 bytes of the bounding box (written twice), the half sizes and sizes.
std::string BoundingBox(double minX, double minY, double maxX, double maxY);
std::string HalfSizes(double minX, double minY, double maxX, double maxY);

// Separates stitch blocks in the CSewSeg section.
inline constexpr uint16_t kBlockSeparator = 0x8003;
std::string BlockHeader(int type, int colour, int pointCount);

// The colour list after the last block: the count, then per colour its thread
// number and the first block of the next colour (0 for the last), then the
// zero bytes before the PEC part.
std::string ColourList(const std::vector<int>& threads, const std::vector<int>& firstBlocks);

// PEC header (512 bytes): "LA:" and the design's name cut or padded to 16
// characters, the fixed bytes and the thread list.
inline constexpr int kPecHeaderSize = 512;
inline constexpr int kPecLabelLength = 16;
inline constexpr int kPecLabelEnd = 19;
inline constexpr int kPecFixedOffset = 32;
inline constexpr int kPecColourCountOffset = 48;
inline constexpr int kPecThreadListOffset = 49;
std::string PecHeader(const std::string& designName, const std::vector<int>& threads);
std::string PecLabelOf(const std::string& destinationPath);

// PEC stitch header (20 bytes) and the offsets a reader takes from it.
inline constexpr int kStitchHeaderSize = 20;
inline constexpr int kStitchHeaderCountOffset = 2;   // 24-bit
inline constexpr int kStitchHeaderWidthOffset = 8;
inline constexpr int kStitchHeaderHeightOffset = 10;
inline constexpr int kStitchHeaderStartXOffset = 16;  // big-endian, 0x9000 + value
inline constexpr int kStitchHeaderStartYOffset = 18;
inline constexpr int kStitchCountExtra = 21;  // the header and the end mark
inline constexpr int kStartValueBase = 0x9000;
std::string StitchHeader(int64_t stitchBytes, int width, int height, int32_t startX, int32_t startY);
// A start value of the stitch header as a reader takes it.
int32_t StartValue(int first, int second);

// After the stitch data: the end mark, the thumbnail images (image 0 the whole
// design, then one per colour block, each 180 bytes from the packer) and the
// thread list.
std::string Graphics(const std::vector<std::string>& images, const std::vector<int>& threads);

// The offset that moves the centre of a pass-1 extent to the origin: the
// integer nearest to v + 0.1, so halves go up.
int16_t PassOffset(double v);

}  // namespace engine::pes
