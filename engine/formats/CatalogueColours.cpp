/*
 * Hands a conversion's source data to the shared colour routines, to get thread numbers or a
 * palette.
 */
#include "CatalogueColours.h"

#include "DesignColours.h"

namespace engine::formats {

std::string DestinationThreadNumbers(Conversion& c, int16_t destCode) {
  return MapColoursToThreads(c.sourceCode, destCode, c.source);
}

std::string CatalogueSourcePalette(Conversion& c, int16_t sourceCode, int64_t pecOffset) {
  PaletteSources sources;
  sources.colourCount = c.colourCount;
  sources.pecOffset = pecOffset;
  sources.sidecarSourcePath = c.sidecarSourcePath;
  // Only VST has its own limit here; every other destination code gets the QEP one.
  return DesignPaletteColours(sources, sourceCode, c.source, c.destCode == kVst ? kVstPaletteLimit : kQepPaletteLimit);
}

}  // namespace engine::formats
