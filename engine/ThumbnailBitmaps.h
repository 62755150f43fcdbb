#pragma once
// Monochrome thumbnail images packed from the hidden canvas: the four images of
// SEW files (the whole design, and one per colour block for two of the sizes)
// and the 180-byte colour-block images of PES files. Every image starts with two
// header bytes or a fixed row frame, as its format wants.
//
// The canvas and the images are per-thread state of one conversion: the
// converter clears them at its start (ClearThumbnailBitmaps) and the SEW and
// PES writers draw and pack into them.
#include <array>
#include <string>
#include <vector>

#include "PictureBox.h"
#include "ThumbnailSketch.h"

namespace engine {

// One image size of the SEW header.
struct SewImageSize {
  int width;   // pixels
  int height;  // rows
  int BytesPerRow() const { return width / 8; }
  int Size() const { return 2 + BytesPerRow() * height; }
};
inline constexpr SewImageSize kSewWhole48x32{48, 32};
inline constexpr SewImageSize kSewBlock24x22{24, 22};
inline constexpr SewImageSize kSew64x48{64, 48};
inline constexpr SewImageSize kSewWhole128x90{128, 90};

inline constexpr int kSewBlockImageCount = 12;  // a SEW file keeps 12 colour blocks
inline constexpr int kPesImageSize = 180;       // 30 rows of 6 bytes
inline constexpr int kPesImageRows = 30;
// Packing a PES image clears the drawing area up to this corner, where the pen rests.
inline constexpr int kPesClearedRight = 32;
inline constexpr int kPesClearedBottom = 34;
inline constexpr int kPesImagePixels = 32;      // pixels packed in each row

struct ThumbnailBitmaps {
  std::string whole48x32;
  std::array<std::string, kSewBlockImageCount> block24x22;  // block 1 at index 0
  std::string whole64x48;
  std::array<std::string, kSewBlockImageCount> block64x48;
  std::string whole128x90;
  std::vector<std::string> pesImages;  // by image number: 0 whole design, n colour block n
};

struct ThumbnailState {
  PictureBox canvas;
  ThumbnailBitmaps bitmaps;
  ThumbnailSketch sketch;  // the design being written, in design units
};

// This thread's canvas and images; inline, as PES and SEW output draw every stitch.
inline ThumbnailState& Thumbnails() {
  thread_local ThumbnailState state;
  return state;
}

// SEW images back to NUL bytes, PES images and the sketch dropped (a new
// conversion starts).
void ClearThumbnailBitmaps();

// Colour 0 is black; any other colour draws. With `point`, sets (x, y) and moves
// the pen there; else with `box`, fills (x, y) to (x2, y2); else draws a line
// from the pen to (x, y) and moves the pen there. Coordinates are canvas pixels.
void PlotThumbnail(long x, long y, long colour, long x2 = 0, long y2 = 0, bool point = false,
                   bool box = false);
// The same on a given canvas, for code that draws every stitch and has its
// canvas at hand.
void PlotThumbnail(PictureBox& canvas, long x, long y, long colour, long x2 = 0, long y2 = 0,
                   bool point = false, bool box = false);

// Mode 1: packs the PES drawing area into PES image `block` (replacing it) and
// clears that area. Mode 2: packs the four SEW drawing areas (128 x 90 from the
// top left corner, 48 x 32 from row 100, 24 x 22 from row 150, 64 x 48 from row
// 180) into the SEW images of the block that has just ended, given as the
// number of the block that follows it (`block` - 1 ended), OR-combined so the
// whole-design images collect every block; then clears the areas. Other modes
// do nothing.
void PackThumbnailBitmaps(int block, int mode);
void PackThumbnailBitmaps(ThumbnailState& state, int block, int mode);

// The PES pictures of the sketch, drawn and packed: image 0 the whole design,
// then one per colour block 1 to `blocks`. Both makers use the sketch up.
std::vector<std::string> PesPictures(ThumbnailState& state, int blocks);
// The SEW images of the sketch, drawn at each size and packed block by block.
void MakeSewPictures(ThumbnailState& state);

// PES image `block` as packed, or an empty image of the same frame when that
// block was never packed.
std::string PesThumbnailImage(int block);

}  // namespace engine
