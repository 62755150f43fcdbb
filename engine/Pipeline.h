#pragma once
// The record pipeline: what happens to every record between the reader and
// the encoder. Long moves are cut into pieces (PES output: halved), the move
// is rotated, mirrored and turned, and positions, sums, extents, RecordCount
// and EndX/EndY follow it.
#include "Conversion.h"

namespace engine {

// Moves beyond this in either axis are split, whatever MaxStitchLen says.
inline constexpr int16_t kSplitThreshold = 121;

void RunPipeline(Conversion& c);

// The centring jump of a QEP source: reads the header's text extents, leaves
// the source at its first record and, when the design is off centre by more
// than 0.1 mm, makes the current record a jump to the centre (returns true).
bool MakeCentringJump(Conversion& c);

}  // namespace engine
