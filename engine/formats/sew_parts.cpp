/*
 * Builds the header in memory: it starts as NUL bytes and each field is overwritten at its offset,
 * so the table entries and images of blocks beyond the clamped colour count stay zero.
 */
#include "sew.h"

#include <algorithm>

#include "ByteHelpers.h"
#include "Numbers.h"
#include "jef.h"

namespace engine::sew {

namespace {

constexpr int kFirstBlockExtra = 2;

std::string Low16(long v) { return Int16ToBytes(static_cast<double>(v & 0xFFFF)); }

// Replaces exactly as many bytes as it is given, so the header keeps its length while the field
// ends inside it.
void Put(std::string& h, size_t at, const std::string& bytes) { h.replace(at, bytes.size(), bytes); }

}  // namespace

std::string Header(int colourCount, const std::string& threadNumbers, const std::vector<int32_t>& blockSizes,
                   const ThumbnailBitmaps& images) {
  std::string h(kHeaderSize, '\0');
  const int n = std::clamp(colourCount, 0, kMaxBlocks);
  Put(h, kColourCountOffset, Int16ToBytes(colourCount));
  for (int i = 1; i <= n; ++i) {
    Put(h, kThreadTableOffset + 2 * (i - 1), Int16ToBytes(jef::ThreadNumberOf(threadNumbers, i)));
    long size = static_cast<size_t>(i) < blockSizes.size() ? blockSizes[i] : 0;
    if (i == 1) size += kFirstBlockExtra;
    Put(h, kBlockSizeOffset + 2 * (i - 1), Low16(size));
  }
  // Brings an image to the exact size of its slot: a missing or short one is padded with NUL, a
  // longer one is cut before it reaches the next image.
  auto image = [](const std::string& s, const SewImageSize& size) {
    std::string out = s;
    out.resize(static_cast<size_t>(size.Size()), '\0');
    return out;
  };
  Put(h, kImage48x32Offset, image(images.whole48x32, kSewWhole48x32));
  Put(h, kImages64x48Offset, image(images.whole64x48, kSew64x48));
  for (int i = 0; i < n; ++i) {
    Put(h, kBlockImages24x22Offset + i * kSewBlock24x22.Size(), image(images.block24x22[i], kSewBlock24x22));
    Put(h, kImages64x48Offset + (i + 1) * kSew64x48.Size(), image(images.block64x48[i], kSew64x48));
  }
  Put(h, kImage128x90Offset, image(images.whole128x90, kSewWhole128x90));
  return h;
}

}  // namespace engine::sew
