/*
 * Builds the bytes of a colour override in memory and puts them on disk beside the design. The
 * byte builder touches no file, and the replacement writes whatever bytes it is given, so the
 * palette range is checked only while building.
 */
#include "ColourOverrideWriter.h"

#include <algorithm>

#include "BinaryFile.h"
#include "FileSystem.h"
#include "RuntimeError.h"
#include "Strings.h"

namespace hoopview {
namespace {

constexpr size_t kEntryBytes = 4;

// The caller must have sized `bytes` to reach this entry. Palette 3 fills offsets 8 to 11.
void PutEntry(std::string& bytes, long palette, int red, int green, int blue) {
  size_t at = static_cast<size_t>(palette - 1) * kEntryBytes;
  bytes[at] = static_cast<char>(red);
  bytes[at + 1] = static_cast<char>(green);
  bytes[at + 2] = static_cast<char>(blue);
  bytes[at + 3] = '\0';
}

}  // namespace

std::string RecolouredOverrideBytes(const std::vector<BlockColour>& blocks, long targetPalette, uint32_t chosen) {
  // The first pass both checks each number and finds the size, so PutEntry cannot write past the
  // end. Blocks using palettes 1 and 4 give 16 bytes; no blocks give an empty string.
  long highest = 0;
  for (const BlockColour& b : blocks) {
    if (b.paletteNumber < 1 || b.paletteNumber > kMaxOverridePalette) rt::Raise(rt::kInvalidArgument);
    highest = std::max(highest, b.paletteNumber);
  }
  std::string bytes(static_cast<size_t>(highest) * kEntryBytes, '\0');
  // When blocks share a palette number the last one's colour stands, unless it is the target,
  // where each writes `chosen`.
  for (const BlockColour& b : blocks) {
    if (b.paletteNumber == targetPalette)
      PutEntry(bytes, b.paletteNumber, chosen & 0xFF, (chosen >> 8) & 0xFF, (chosen >> 16) & 0xFF);
    else
      PutEntry(bytes, b.paletteNumber, b.red, b.green, b.blue);
  }
  return bytes;
}

bool TakesColourOverride(const std::string& designPath) {
  // The thumbnail control's readers that apply the override, by extension.
  static const char* const kExtensions[] = {"DST", "TAP", "T01", "DSB", "T03", "DSZ",
                                            "T04", "T05", "KSM", "10O", "EXP"};
  // Only the file's own name is searched, so a dot in a folder name is not taken for an extension.
  std::string name = rt::NameOf(designPath);
  size_t dot = name.find_last_of('.');
  if (dot == std::string::npos) return false;
  std::string extension = rt::UCase(name.substr(dot + 1));
  if (!extension.empty() && extension[0] == 'U') return true;  // Barudan U01, U02 ...
  for (const char* known : kExtensions)
    if (extension == known) return true;
  return false;
}

std::string ColourOverrideName(const std::string& designPath) {
  // Three characters that reach back past the file's own name would name a
  // file in another folder.
  if (designPath.size() < 3 || designPath.find('/', designPath.size() - 3) != std::string::npos)
    rt::Raise(rt::kBadFileNameOrNumber);
  return designPath.substr(0, designPath.size() - 3) + "RGB";
}

void ReplaceColourOverride(const std::string& designPath, const std::string& bytes) {
  std::string path = ColourOverrideName(designPath);
  rt::WriteFileReplacing(path, bytes);
  // The path just written is skipped here, or the new file would be deleted along with its other
  // spellings.
  for (const std::string& variant : rt::CaseVariants(path))
    if (variant != path) rt::RemoveIfExists(variant);
}

}  // namespace hoopview
