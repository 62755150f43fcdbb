/*
 * Packs one-bit pictures from a canvas into the byte layouts of SEW and PES images. PesPictures
 * and MakeSewPictures draw the stored sketch block by block, pack each drawing and clear its area
 * for the next, then drop the sketch. PlotThumbnail and PackThumbnailBitmaps offer the same
 * drawing and packing as single steps. SEW whole-design images build up over the blocks, while
 * each PES image is packed afresh.
 */
#include "ThumbnailBitmaps.h"

#include <algorithm>

namespace engine {

namespace {

// Where the SEW drawing and its three reduced samples lie on the canvas.
constexpr int kSample48x32Top = 100;
constexpr int kSample24x22Top = 150;
constexpr int kSample64x48Top = 180;
// The pen of a PES design centred on its start begins at (15, 15).
constexpr int kPesCentre = 15;

// A PES image row begins with these two bytes; the last row ends the frame.
constexpr unsigned char kPesRowLead = 0x40;
constexpr unsigned char kPesRowMark = 0x02;
constexpr unsigned char kPesLastRowMark = 0x04;

// Keeps far-off coordinates within the range of int before PlotThumbnail narrows them.
long Clamp(long v) { return std::clamp(v, -1000000L, 1000000L); }

std::string EmptySewImage(const SewImageSize& size) {
  // The two header bytes are zero here too; PackSewRows fills them in at the first packing.
  std::string image(static_cast<size_t>(size.Size()), '\0');
  return image;
}

// ORs the canvas rows from `top` into a SEW image: leftmost pixel in the most
// significant bit, the two header bytes first.
void PackSewRows(const PictureBox& canvas, const SewImageSize& size, int top, std::string& image) {
  // An image of the right size keeps its bits, which lets the whole-design images collect block
  // after block; any other size starts again blank.
  if (image.size() != static_cast<size_t>(size.Size())) image = EmptySewImage(size);
  image[0] = static_cast<char>(size.BytesPerRow());
  image[1] = static_cast<char>(size.height);
  size_t at = 2;
  for (int row = 0; row < size.height; ++row)
    for (int b = 0; b < size.BytesPerRow(); ++b, ++at) {
      unsigned char bits = 0;
      // Pixel 10 of row 0 has b = 1 and k = 2, so it sets 0x20 in image byte 3.
      for (int k = 0; k < 8; ++k)
        if (canvas.Pixel(b * 8 + k, top + row)) bits |= static_cast<unsigned char>(0x80 >> k);
      image[at] = static_cast<char>(static_cast<unsigned char>(image[at]) | bits);
    }
}

// The four SEW drawing areas, each drawn at its own size.
struct SewArea {
  SewImageSize size;
  int top;
};
// The areas take canvas rows 0-89, 100-131, 150-171 and 180-227. They don't overlap, so all four
// can be drawn before any is packed.
constexpr SewArea kSewAreas[] = {{kSewWhole128x90, 0},
                                 {kSewWhole48x32, kSample48x32Top},
                                 {kSewBlock24x22, kSample24x22Top},
                                 {kSew64x48, kSample64x48Top}};

void PackSew(ThumbnailState& state, int block) {
  PictureBox& canvas = state.canvas;
  ThumbnailBitmaps& images = state.bitmaps;
  PackSewRows(canvas, kSewWhole48x32, kSample48x32Top, images.whole48x32);
  PackSewRows(canvas, kSew64x48, kSample64x48Top, images.whole64x48);
  PackSewRows(canvas, kSewWhole128x90, 0, images.whole128x90);
  // Block 1 is packed with `block` = 2 and lands at index 0. A block past the twelfth has no image
  // of its own but still counts in the whole-design images.
  const int ended = block - 1;
  if (ended >= 1 && ended <= kSewBlockImageCount) {
    PackSewRows(canvas, kSewBlock24x22, kSample24x22Top, images.block24x22[ended - 1]);
    PackSewRows(canvas, kSew64x48, kSample64x48Top, images.block64x48[ended - 1]);
  }
  // Must follow all the packing, as the 64 x 48 area feeds two images. Pixels left here would show
  // up in the next block's own images.
  for (const SewArea& area : kSewAreas)
    canvas.FillBox(0, area.top, area.size.width, area.top + area.size.height, false);
}

std::string EmptyPesImage() {
  std::string image(kPesImageSize, '\0');
  for (int r = 0; r < kPesImageRows; ++r) {
    image[r * 6] = static_cast<char>(kPesRowLead);
    // Row 29, at bytes 174 to 179, gets the closing mark; the four bytes after each row's frame
    // hold its 32 pixels.
    image[r * 6 + 1] = static_cast<char>(r == kPesImageRows - 1 ? kPesLastRowMark : kPesRowMark);
  }
  return image;
}

void PackPes(ThumbnailState& state, int block) {
  if (block < 0) return;
  PictureBox& canvas = state.canvas;
  auto& images = state.bitmaps.pesImages;
  // Growing the list may leave empty strings for skipped numbers, which PesThumbnailImage takes as
  // never packed.
  if (images.size() <= static_cast<size_t>(block)) images.resize(static_cast<size_t>(block) + 1);
  std::string image = EmptyPesImage();
  for (int r = 0; r < kPesImageRows; ++r)
    for (int x = 0; x < kPesImagePixels; ++x)
      if (canvas.Pixel(x, r)) {
        // The leftmost pixel is the least significant bit, the reverse of SEW. Pixel 10 of row 3
        // goes to byte 3 * 6 + 2 + 1 = 21 as 0x04.
        size_t at = static_cast<size_t>(r) * 6 + 2 + x / 8;
        image[at] = static_cast<char>(static_cast<unsigned char>(image[at]) | (1u << (x % 8)));
      }
  images[static_cast<size_t>(block)] = std::move(image);
  canvas.FillBox(0, 0, kPesClearedRight, kPesClearedBottom, false);
}

}  // namespace

void ClearThumbnailBitmaps() {
  ThumbnailBitmaps& images = Thumbnails().bitmaps;
  images.whole48x32 = EmptySewImage(kSewWhole48x32);
  images.whole64x48 = EmptySewImage(kSew64x48);
  images.whole128x90 = EmptySewImage(kSewWhole128x90);
  for (auto& image : images.block24x22) image = EmptySewImage(kSewBlock24x22);
  for (auto& image : images.block64x48) image = EmptySewImage(kSew64x48);
  // An empty list makes PesThumbnailImage answer with the blank frame for every block.
  images.pesImages.clear();
  Thumbnails().sketch.Clear();
}

void PlotThumbnail(long x, long y, long colour, long x2, long y2, bool point, bool box) {
  PlotThumbnail(Thumbnails().canvas, x, y, colour, x2, y2, point, box);
}

void PlotThumbnail(PictureBox& canvas, long x, long y, long colour, long x2, long y2, bool point, bool box) {
  const bool white = colour != 0;
  const int cx = static_cast<int>(Clamp(x)), cy = static_cast<int>(Clamp(y));
  if (point)
    canvas.SetPoint(cx, cy, white);
  else if (box)
    canvas.FillBox(cx, cy, static_cast<int>(Clamp(x2)), static_cast<int>(Clamp(y2)), white);
  else
    canvas.LineTo(cx, cy, white);
}

void PackThumbnailBitmaps(int block, int mode) { PackThumbnailBitmaps(Thumbnails(), block, mode); }

void PackThumbnailBitmaps(ThumbnailState& state, int block, int mode) {
  if (mode == 1) PackPes(state, block);
  if (mode == 2) PackSew(state, block);
}

std::vector<std::string> PesPictures(ThumbnailState& state, int blocks) {
  // Fitted once to the whole design, so each block's picture shows it at its place and scale
  // within the design.
  const SketchFit fit = PesFit(state.sketch.Bounds(), kPesImagePixels, kPesImageRows);
  std::vector<std::string> images;
  for (int block = 0; block <= blocks; ++block) {
    // PackPes clears only after packing, so anything drawn earlier on this canvas has to go before
    // the first picture.
    state.canvas.FillBox(0, 0, kPesClearedRight, kPesClearedBottom, false);
    // Block 0 makes DrawSketch take every run, which gives the whole-design picture.
    DrawSketch(state.canvas, state.sketch, block, fit, 0, 0, kPesCentre, kPesCentre);
    PackPes(state, block);
    images.push_back(state.bitmaps.pesImages[static_cast<size_t>(block)]);
  }
  state.sketch = ThumbnailSketch();  // a long design's points are not kept past its pictures
  return images;
}

void MakeSewPictures(ThumbnailState& state) {
  const SketchBounds bounds = state.sketch.Bounds();
  int lastBlock = 0;
  // The highest block number, not the number of runs, sets how many rounds follow; an empty sketch
  // leaves it at 0 and nothing is packed.
  for (const ThumbnailSketch::Run& run : state.sketch.Runs()) lastBlock = std::max(lastBlock, run.block);
  for (const SewArea& area : kSewAreas)
    state.canvas.FillBox(0, area.top, area.size.width, area.top + area.size.height, false);
  for (int block = 1; block <= lastBlock; ++block) {
    for (const SewArea& area : kSewAreas) {
      // The bounds are those of the whole design, so blocks drawn separately line up when their
      // bits are combined.
      const SketchFit fit = SewFit(bounds, area.size.width, area.size.height);
      DrawSketch(state.canvas, state.sketch, block, fit, 0, area.top, (area.size.width - 1) / 2,
                 (area.size.height - 1) / 2);
    }
    // PackSew expects the number of the block that follows the one just drawn.
    PackSew(state, block + 1);
  }
  state.sketch = ThumbnailSketch();
}

std::string PesThumbnailImage(int block) {
  const auto& images = Thumbnails().bitmaps.pesImages;
  if (block >= 0 && static_cast<size_t>(block) < images.size() && !images[block].empty())
    return images[block];
  return EmptyPesImage();
}

}  // namespace engine
