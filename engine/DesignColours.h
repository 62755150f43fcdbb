#pragma once
// Carrying colours across the three kinds of design file: RGB palettes (QEP,
// VST, XXX, PCS, VIP, VP3), thread numbers of a maker's catalogue (JEF, SEW,
// PES, PCM, HUS, SHV) and none at all (the 3-byte family, EXP, ...).
//
// Palettes are byte strings of R, G, B triples. Every reader here takes at
// most `limit` colours, whatever count the file claims, and reads nothing
// outside the file (missing bytes count as 0).
#include <cstdint>
#include <string>
#include <vector>

#include "BinaryFile.h"

namespace engine {

inline constexpr int64_t kVstColourCountOffset = 78;
inline constexpr int64_t kVstPaletteOffset = 123;
inline constexpr int kVstPaletteLimit = 300;
inline constexpr int kQepPaletteLimit = 128;
inline constexpr int kLargestPalette = kVstPaletteLimit;

// The palette of a QEP or VST source header, at most as many colours as the
// header holds; "" for any other source code.
std::string ReadHeaderPalette(int16_t sourceCode, rt::BinaryFile& source);

// The thread numbers of the destination's catalogue for the source's palette,
// one character per colour (HUS: the number, then a NUL). A DSZ or U?? source
// gives the 94 characters 1..94; a source without a palette gives "".
std::string MapColoursToThreads(int16_t sourceCode, int16_t destCode, rt::BinaryFile& source);

// The colours a palette destination takes from sources that carry them as
// catalogue numbers; a number outside the catalogue takes its fallback
// (JEF and SEW 1, PES 20, PCM 0).
std::string JefPaletteColours(rt::BinaryFile& source, int limit = kLargestPalette);
std::string SewPaletteColours(rt::BinaryFile& source, int limit = kLargestPalette);
std::string PesPaletteColours(rt::BinaryFile& source, int64_t pecOffset, int limit = kLargestPalette);
std::string PcmPaletteColours(rt::BinaryFile& source, int limit = kLargestPalette);
// HUS keeps 0-based indexes into HusThreads; one outside it raises 5.
std::string HusPaletteColours(rt::BinaryFile& source, int limit = kLargestPalette);
// XXX: the palette entry of each block's needle (block 1 first); as many
// colours as the larger of the header's count and `colourCount`.
std::string XxxPaletteColours(rt::BinaryFile& source, const std::vector<int16_t>& needles, int colourCount,
                              int limit = kLargestPalette);
// PCS: the RGB of the palette slot of each block.
std::string PcsPaletteColours(rt::BinaryFile& source, const std::vector<int16_t>& slots, int limit = kLargestPalette);
// EMD: the colours of the ColFile beside the design, or the default colours
// without one; "" (no palette at all) for a ColFile that ends early.
std::string EmdPaletteColours(const std::string& designPath, int colourCount, int limit = kLargestPalette);
// Designs without colours: the ColourOverrideFile beside the design (the
// default colours for blocks it lacks), else the default colours.
std::string OverrideOrDefaultColours(const std::string& designPath, int colourCount, int limit = kLargestPalette);

// The palette a QEP or VST destination takes from a source of `sourceCode`,
// for the sources whose colours are found from the file and its sidecars
// alone; every other source gets OverrideOrDefaultColours.
std::string SourcePaletteColours(int16_t sourceCode, rt::BinaryFile& source, const std::string& designPath,
                                 int colourCount, int limit);

// What a source's steps gathered while reading that its palette needs.
struct PaletteSources {
  std::vector<int16_t> xxxNeedles;  // needle of each colour block of an XXX source
  int64_t pecOffset = 0;            // where the PEC section of a PES source starts
  std::vector<int16_t> pcsSlots;    // palette slot of each colour block of a PCS source
  std::string gatheredColours;      // R, G, B a colour, as a VP3, VIP or SHV source step found them
  std::string sidecarSourcePath;    // the source design, whose sidecars may colour it
  int colourCount = 1;              // colour blocks read (ColourCount)
};

// The palette of any source, by its kind, at most `limit` colours.
std::string DesignPaletteColours(const PaletteSources& sources, int16_t sourceCode, rt::BinaryFile& source, int limit);

}  // namespace engine
