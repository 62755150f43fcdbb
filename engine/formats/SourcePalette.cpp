/*
 * Completes its own copy of the sources from the conversion, then asks for the colours under the
 * VST or QEP limit.
 */
#include "SourcePalette.h"

namespace engine::formats {

std::optional<std::string> SourcePaletteColours(Conversion& c, PaletteSources sources) {
  sources.sidecarSourcePath = c.sidecarSourcePath;
  sources.colourCount = c.colourCount;
  int limit = c.destCode == kVst ? kVstPaletteLimit : kQepPaletteLimit;
  return DesignPaletteColours(sources, c.sourceCode, c.source, limit);
}

}  // namespace engine::formats
