#pragma once
// The colour work of one conversion, run by the frame and the EMD trailer:
// the palette of QEP and VST output, the ColourOverrideFile beside output of
// the 3-byte family and EXP, and the ColFile beside EMD output.
#include "Conversion.h"

namespace engine {

// Writes the source design's colours into a QEP or VST destination's palette;
// nothing for any other destination.
void WriteDesignPalette(Conversion& c);

// For DST, DSB, DSZ, KSM, EXP, 10O and U?? output (codes as rewritten, so
// also TAP and the wrappers) from a QEP or VST source: one entry per colour
// block, after a zero entry when a start colour was inserted.
void WriteColourOverrideFile(Conversion& c);

// The ColFile beside EMD output: the source palette of a QEP or VST source,
// the default colours otherwise.
void WriteColFile(Conversion& c);

}  // namespace engine
