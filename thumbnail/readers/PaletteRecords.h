#pragma once
// The frame of QEP and VST: a fixed header that holds the design's RGB
// palette, then fixed-size records that fill the rest of the file. Each
// colour block takes the palette's next colour.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "BlockCutter.h"
#include "DesignBytes.h"
#include "ReaderFrame.h"

namespace thumb {

// Where the palette lies in the header: R, G, B a colour from `offset` up to `end`.
struct HeaderPalette {
  int64_t offset;
  int64_t end;
};

// Reads a file of `headerBytes` and at least one byte after them into
// `bytes`; kThumbUnreadable as well when the records do not fill the rest.
int32_t ReadRecordFile(const std::string& path, size_t headerBytes, int64_t recordBytes,
                       std::string& bytes);

// Colours past the end of the palette are the PEC thread colours.
ThumbColour PaletteColour(const DesignBytes& file, HeaderPalette palette, int32_t colourIndex);

// Cuts records [0, count) into blocks (see CutBlocks); replay(i, points) adds
// record i's point, if any, to the block. Every record that ends a block moves
// on to the next colour, and counts a needle change when it closes one.
template <typename EndsBlock, typename Replay>
void CutPaletteBlocks(DesignBuilder& out, const DesignBytes& file, HeaderPalette palette,
                      int64_t count, size_t keepAbove, EndsBlock endsBlock, Replay replay) {
  int32_t colourIndex = 0;
  std::vector<ThumbPoint> points;
  CutBlocks(
      count, endsBlock, [&](int64_t i) { replay(i, points); },
      [&] {
        out.RecordBlock(std::move(points), PaletteColour(file, palette, colourIndex),
                        out.NextBlockNumber(), keepAbove);
        points = {};
      },
      [&](int64_t, bool closesBlock) {
        if (closesBlock) out.CountNeedleChange();
        ++colourIndex;
        return true;
      });
}

}  // namespace thumb
