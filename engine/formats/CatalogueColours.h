#pragma once
// The colour work of the formats that keep thread numbers (JEF, SEW, PES): the
// destination's thread numbers for the source palette, and the palette a
// source of theirs gives a QEP or VST destination. Kept apart from the QEP
// file layout, whose header names the same offsets.
#include <cstdint>
#include <string>

#include "Conversion.h"

namespace engine::formats {

// One character per source colour: the nearest thread of the destination's catalogue.
std::string DestinationThreadNumbers(Conversion& c, int16_t destCode);
// R, G, B per colour from the source's own thread list, cut to what the
// destination keeps. `pecOffset` locates the thread list of a PES source.
std::string CatalogueSourcePalette(Conversion& c, int16_t sourceCode, int64_t pecOffset = 0);

}  // namespace engine::formats
