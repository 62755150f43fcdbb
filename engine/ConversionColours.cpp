#include "ConversionColours.h"

#include <algorithm>
#include <optional>

#include "ColourSidecars.h"
#include "DesignColours.h"
#include "FormatSteps.h"
#include "Numbers.h"

namespace engine {
namespace {

bool HasHeaderPalette(int16_t sourceCode) { return StepsOf(sourceCode).HasHeaderPalette(); }

}  // namespace

void WriteDesignPalette(Conversion& c) {
  const std::optional<PalettePlace> place = StepsOf(c.destCode).DesignPalettePlace();
  if (!place) return;
  int limit = place->limit;
  std::optional<std::string> colours = StepsOf(c.sourceCode).DesignPalette(c);
  if (!colours) {
    // A needle select before the first stitch opened no block but still took
    // a colour of the sidecar (our own start colour's black entry) or of the
    // default table: the blocks take the colours after it, as they always did.
    const size_t skipped = HasHeaderPalette(c.sourceCode) ? 0 : size_t(std::max<int16_t>(c.leadingColourSkips, 0));
    colours = SourcePaletteColours(c.sourceCode, c.source, c.sidecarSourcePath,
                                   rt::CheckInt16(c.colourCount + int(skipped)), limit + int(skipped));
    colours->erase(0, std::min(colours->size(), skipped * 3));
  }
  // A QEP or VST source gives at most the 128 colours a QEP header holds.
  if (HasHeaderPalette(c.sourceCode)) limit = std::min(limit, kQepPaletteLimit);
  if (colours->size() > size_t(limit) * 3) colours->resize(size_t(limit) * 3);
  if (colours->empty()) return;
  c.dest.WriteAt(place->offset, *colours);
}

void WriteColourOverrideFile(Conversion& c) {
  if (!StepsOf(c.destCode).GetsColourOverrideFile() || !HasHeaderPalette(c.sourceCode)) return;
  std::string palette = ReadHeaderPalette(c.sourceCode, c.source);
  ReplaceColourOverrideFile(c.sidecarDestPath, ColourOverrideBytes(palette, c.colourCount, c.startColourWritten));
}

void WriteColFile(Conversion& c) {
  std::string palette = HasHeaderPalette(c.sourceCode) ? ReadHeaderPalette(c.sourceCode, c.source) : "";
  ReplaceColFile(c.colDestPath, ColFileText(palette, c.colourCount));
}

}  // namespace engine
