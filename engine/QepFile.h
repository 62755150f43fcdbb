#pragma once
// The engine's own design file (QEP; QCD has the same layout): a 512-byte
// header, then 5-byte records of type, absolute X and absolute Y (Int16 LE,
// 0.1 mm, Y growing downwards).
#include <cstdint>
#include <string>

#include "Conversion.h"
#include "DstTextHeader.h"

namespace engine {

inline constexpr int kQepHeaderSize = 512;
inline constexpr int kQepRecordSize = 5;
inline constexpr int kQepDisplayExtentsOffset = 95;  // max X, min X, max Y, min Y (Int16)
inline constexpr int kQepColourCountOffset = 103;    // Int16
inline constexpr int kQepRecordCountOffset = 105;    // Int32
inline constexpr int kQepEndPositionOffset = 109;    // Int32
inline constexpr int kQepPaletteOffset = 113;        // R, G, B a colour
inline constexpr int kQepPaletteMaxColours = 128;    // up to offset 496
inline constexpr int kQepCentreOffsetXOffset = kCentreOffsetsOffset;  // Int16
inline constexpr int kQepCentreOffsetYOffset = kCentreOffsetsOffset + 2;
inline constexpr int kQepZeroBytesOffset = 503;      // eight zero bytes
inline constexpr int kQepZeroBytesCount = 8;
// Type-31 machine functions.
inline constexpr int kQepFunctionTrim = 9;
inline constexpr int kQepFunctionVst71 = 10;
inline constexpr int kQepFunctionCode23 = 11;
inline constexpr int kQepFunctionLastColour = 62;

// The palette of a QEP source header: 3 bytes a colour, at most the 128 the
// header holds (a larger colour count never reads records as colours), empty
// for a negative count. `colourCount` receives the header's count as stored.
std::string ReadQepPalette(rt::BinaryFile& file, int16_t& colourCount);

// Reads the design size, extents and colour count of a QEP (code 4) or VST
// (code 12) source header into the conversion (headerWidth, headerHeight,
// sourceColours and, for QEP, plusX..minusY). QEP leaves the file at offset 0,
// VST at 1024; any other code reads nothing.
void ReadHeaderExtents(Conversion& c);

// The values of "+X:", "-X:", "+Y:" and "-Y:" of a DstTextHeader as absolute numbers.
struct TextHeaderExtents {
  int16_t plusX = 0, minusX = 0, plusY = 0, minusY = 0;
};
TextHeaderExtents ReadTextHeaderExtents(rt::BinaryFile& file);

}  // namespace engine
