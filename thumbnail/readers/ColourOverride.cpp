/*
 * Finds a design's colour sidecar, loads it and answers colour lookups from it, falling back to
 * the default thread colours.
 */
#include "ColourOverride.h"

#include "../ThreadColours.h"
#include "FileSystem.h"
#include "ReaderFrame.h"

namespace thumb {

constexpr size_t kOverrideEntryBytes = 4;

// The last three characters are replaced; when they reach back past the
// file's own name (".U" alone) the sidecar would lie in another folder.
bool HasSidecarName(const std::string& designPath) {
  // The size test comes first, as size() - 3 would wrap on a shorter path. For "a/.U" the last
  // three characters are "/.U", so the answer is false.
  return designPath.size() >= 3 && designPath.find('/', designPath.size() - 3) == std::string::npos;
}

std::string SidecarPath(const std::string& designPath, const std::string& extension) {
  std::string stem = designPath.size() >= 3 ? designPath.substr(0, designPath.size() - 3) : "";
  return rt::ResolveNoCase(stem + extension);
}

std::string ColourOverridePath(const std::string& designPath) {
  return SidecarPath(designPath, "rgb");
}

bool LoadColourOverride(const std::string& designPath, std::string& buffer) {
  if (!HasSidecarName(designPath)) return false;
  return ReadDesignBytes(ColourOverridePath(designPath), 0, buffer, kMaxColourOverrideBytes) ==
         kThumbLoaded;
}

// override_ is declared before hasOverride_, so the string is already constructed when the load
// fills it. Keep that order.
BlockColours::BlockColours(const std::string& designPath)
    : hasOverride_(LoadColourOverride(designPath, override_)) {}

ThumbColour BlockColours::Entry(int32_t n) const {
  if (hasOverride_ && n >= 1) {
    size_t at = static_cast<size_t>(n - 1) * kOverrideEntryBytes;
    // Entry 3 starts at byte 8 and needs 11 bytes; a last entry without its fourth byte still
    // counts.
    if (at + 3 <= override_.size()) {
      auto byte = [&](size_t i) { return static_cast<uint8_t>(override_[at + i]); };
      return Rgb(byte(0), byte(1), byte(2));
    }
  }
  return PecThreadColour(n);
}

}  // namespace thumb
