#pragma once
// The two files that keep colours beside designs that cannot hold their own:
// the ColourOverrideFile (extension RGB; 4 bytes R, G, B, 0 per colour block,
// no header) and the ColFile of EMD designs (extension COL; text lines ended by
// CR LF: the count, then "i,R,G,B" per colour).
//
// A sidecar's name is the design's path with its three-letter extension
// replaced, and it is found without regard to case ("RGB" and "rgb" name one
// file). Palettes are byte strings of R, G, B triples. Every routine works on
// the paths it is given and holds no state.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {

inline constexpr int kColourOverrideEntryBytes = 4;

// The sidecar beside `designPath` with the extension `extension` ("RGB",
// "COL"), or "" when the path does not end in a dot and three characters (a
// name without a real extension has no sidecar).
std::string SidecarPathOf(const std::string& designPath, const std::string& extension);

// R, G, B of colour `number` (from 1) of the engine's default palette
// (PecThreads); a number outside it raises 5, as a lookup of the table does.
std::string DefaultColour(int number);

// Colour `number` (from 1) of `palette`, or the default colour when the palette
// has fewer colours: a design with more blocks than palette entries never takes
// header or record bytes for colours.
std::string PaletteOrDefaultColour(const std::string& palette, int number);

// The bytes of a ColourOverrideFile for `colourCount` blocks: a leading
// 0, 0, 0, 0 entry when a start colour was inserted, then one entry per block.
std::string ColourOverrideBytes(const std::string& palette, int colourCount, bool startColourWritten);

// Replaces the ColourOverrideFile beside `designPath` (every case variant of
// its name) by `bytes`. Nothing is written when the path has no real extension.
void ReplaceColourOverrideFile(const std::string& designPath, const std::string& bytes);

// While one lives, the sidecars its thread writes are held back under
// temporary names beside their designs. PutInPlace renames them over the old
// ones, once the design itself has replaced its destination; those still held
// when it ends are removed, so a design that could not be replaced keeps the
// sidecars that go with it (the user's recolouring among them).
class PendingSidecars {
 public:
  PendingSidecars();
  ~PendingSidecars();
  PendingSidecars(const PendingSidecars&) = delete;
  PendingSidecars& operator=(const PendingSidecars&) = delete;

  void Hold(const std::string& sidecarPath, const std::string& bytes);
  // Raises 75 when a held sidecar's name (in any case) is taken by a folder:
  // asked before the design replaces its destination, so such a conversion
  // changes nothing.
  void CheckPlacesAreFree() const;
  // The sidecars held so far, by path and content.
  std::vector<std::pair<std::string, std::string>> HeldSidecars() const;
  void PutInPlace();

 private:
  struct Held {
    std::string temporary;
    std::string sidecar;
    std::string bytes;
  };
  std::vector<Held> held_;
  PendingSidecars* outer_;
};

// The raw bytes of the ColourOverrideFile beside `designPath`, found without
// regard to case, or nothing when there is none. At most `maxBytes` are read.
std::optional<std::string> ReadColourOverrideFile(const std::string& designPath, int64_t maxBytes = 1 << 20);

// The text of a ColFile for `colourCount` colours taken from `palette` (the
// default colours beyond it).
std::string ColFileText(const std::string& palette, int colourCount);

// Replaces the ColFile beside `designPath`, as ReplaceColourOverrideFile does.
void ReplaceColFile(const std::string& designPath, const std::string& text);

// The palette of the ColFile beside `designPath`: R, G, B per colour in file
// order. Nothing when the file is missing or ends before its count is reached.
std::optional<std::string> ReadColFile(const std::string& designPath);

// Parses ColFile text: numbers split at commas, CR and LF; the count, then
// four numbers (i, R, G, B) per colour. Nothing when the text ends early.
std::optional<std::string> ParseColFile(const std::string& text);

}  // namespace engine
