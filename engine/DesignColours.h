#pragma once
// Carrying colours across the three kinds of design file: RGB palettes (QEP,
// VST, XXX, PCS, VIP, VP3), thread numbers of a maker's catalogue (JEF, SEW,
// PES, PCM, HUS, SHV) and none at all (the 3-byte family, EXP, ...).
#include <cstdint>
#include <string>
#include <vector>

#include "BinaryFile.h"

namespace engine {

// Where a QEP and a VST header keep their palette, and how much they hold.
inline constexpr int64_t kQepColourCountOffset = 103;
inline constexpr int64_t kQepPaletteOffset = 113;
inline constexpr int kQepPaletteLimit = 128;
inline constexpr int64_t kVstColourCountOffset = 78;
inline constexpr int64_t kVstPaletteOffset = 123;
inline constexpr int kVstPaletteLimit = 300;

// The palette of a QEP or VST source header as R, G, B triples, at most as many
// colours as the header can hold; "" for any other source code.
std::string ReadHeaderPalette(int16_t sourceCode, rt::BinaryFile& source);

// The thread numbers of the destination's catalogue for the source's palette,
// one character per colour (HUS: the number, then a NUL). A DSZ or U?? source
// gives the 94 characters 1..94; a source without a palette gives "".
std::string MapColoursToThreads(int16_t sourceCode, int16_t destCode, rt::BinaryFile& source);

// What the source steps gathered that WriteDesignPalette needs besides the
// source file itself.
struct PaletteSources {
  std::vector<int16_t> xxxNeedles;  // needle of each colour block of an XXX source (block 1 first)
  int64_t pecOffset = 0;            // offset of the PEC section of a PES source
  std::vector<int16_t> pcsSlots;    // palette slot of each colour block of a PCS source
  std::string gatheredColours;      // R, G, B per colour of a VP3, VIP or SHV source
  std::string sidecarSourcePath;    // the design whose sidecar files colour the source
  int colourCount = 1;              // colour blocks read (ColourCount)
};

// The colours a QEP or VST destination receives from the source, R, G, B per
// colour, cut to `limit` colours. Nothing at all for an EMD source whose
// ColFile ends early.
std::string DesignPaletteColours(const PaletteSources& sources, int16_t sourceCode, rt::BinaryFile& source, int limit);

// Writes the source design's colours into the palette of a QEP or VST
// destination; does nothing for any other destination.
void WriteDesignPalette(const PaletteSources& sources, int16_t destCode, int16_t sourceCode, rt::BinaryFile& source,
                        rt::BinaryFile& destination);

}  // namespace engine
