#pragma once
// The Tajima-style text lines that head the 512-byte header of the DST, DSB,
// DSZ, KSM, QEP and QCD files the engine writes: "LA:", "ST:", "CO:", "+X:",
// "-X:", "+Y:", "-Y:", "AX:", "AY:", each ended by a carriage return.
#include <cstdint>
#include <string>

#include "Conversion.h"

namespace engine {

inline constexpr int kDstTextHeaderSize = 94;
inline constexpr int kTextPlusXValueOffset = 41;   // 5 characters each
inline constexpr int kTextMinusXValueOffset = 50;
inline constexpr int kTextPlusYValueOffset = 59;
inline constexpr int kTextMinusYValueOffset = 68;
inline constexpr int kTextExtentWidth = 5;
// Where WriteDstTextTrailer puts the centre offsets (X, then Y, Int16 each)
// of a 512-byte header.
inline constexpr int kCentreOffsetsOffset = 499;

// The 94 bytes for the conversion's totals. The label is the source's file
// name; the machine tag follows the last character of the destination path.
std::string BuildDstTextHeader(const Conversion& c);

// Writes the text header at offset 0 and the centre offsets (499, 501) and
// eight zero bytes (503) of a 512-byte header.
void WriteDstTextTrailer(Conversion& c);

}  // namespace engine
