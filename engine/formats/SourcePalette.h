#pragma once
// The palette a source of this folder gives a destination that keeps one
// (QEP, VST): what the source steps gathered, read through the colour module.
#include <optional>
#include <string>

#include "Conversion.h"
#include "DesignColours.h"

namespace engine::formats {

// The colours of `sources` (sidecar path and colour count filled in here)
// for the conversion's destination, cut to that destination's palette size.
std::optional<std::string> SourcePaletteColours(Conversion& c, PaletteSources sources);

}  // namespace engine::formats
