/*
 * Builds, writes, finds and parses the colour files kept beside a design. Writers derive the name
 * with SidecarPathOf and pass through ReplaceSidecar, which either replaces the file at once or
 * hands the bytes to the thread's current PendingSidecars. Such an object first stores them in
 * temporaries; the holder then calls CheckPlacesAreFree before replacing the design and PutInPlace
 * after it. Readers look only at files already in place, so held content is not seen by them.
 */
#include "ColourSidecars.h"

#include <algorithm>
#include <vector>

#include "BinaryFile.h"
#include "FileSystem.h"
#include "Numbers.h"
#include "RuntimeError.h"
#include "ThreadTables.h"

namespace engine {
namespace {

constexpr int kRgbBytes = 3;
constexpr int kExtensionLength = 3;
// The count line of a ColFile is read as a number; a count beyond any palette
// the engine keeps is damage, not a design.
constexpr long kMaxColFileColours = 32767;
// A ColFile is a few lines a colour; anything larger is not one.
constexpr int64_t kMaxColFileBytes = 1 << 20;

// The innermost live PendingSidecars of this thread, or null when writes go straight to disc;
// other threads' writes are unaffected.
thread_local PendingSidecars* pendingSidecars = nullptr;

void RemoveOtherCaseVariants(const std::string& sidecarPath) {
  for (const std::string& variant : rt::CaseVariants(sidecarPath))
    if (variant != sidecarPath) rt::RemoveIfExists(variant);
}

// Writes the new file under the engine's own spelling and removes every other
// case variant of its name; held back while a conversion's design is not yet
// in place.
void ReplaceSidecar(const std::string& sidecarPath, const std::string& bytes) {
  if (pendingSidecars) {
    pendingSidecars->Hold(sidecarPath, bytes);
    return;
  }
  RemoveOtherCaseVariants(sidecarPath);
  rt::WriteFileReplacing(sidecarPath, bytes);
}

// An empty path, as SidecarPathOf gives for a name without an extension, counts as no sidecar. A
// file longer than maxBytes is cut there, not refused.
std::optional<std::string> ReadSidecar(const std::string& sidecarPath, int64_t maxBytes) {
  if (sidecarPath.empty()) return std::nullopt;
  std::string found = rt::ResolveNoCase(sidecarPath);
  if (!rt::FileExists(found)) return std::nullopt;
  rt::BinaryFile file(found, rt::BinaryFile::Mode::Read);
  std::string bytes = file.ReadAt(0, static_cast<size_t>(std::min<int64_t>(file.Length(), maxBytes)));
  file.Close();
  return bytes;
}

std::string RgbText(const std::string& rgb) {
  // Without the uint8_t casts, a component of 200 would print as -56 where char is signed.
  return std::to_string(uint8_t(rgb[0])) + "," + std::to_string(uint8_t(rgb[1])) + "," +
         std::to_string(uint8_t(rgb[2]));
}

}  // namespace

// Objects nest: each remembers the one it displaces and the destructor restores it, so they must
// end on the same thread in reverse order of creation.
PendingSidecars::PendingSidecars() : outer_(pendingSidecars) { pendingSidecars = this; }

PendingSidecars::~PendingSidecars() {
  pendingSidecars = outer_;
  for (const Held& h : held_) rt::RemoveIfExists(h.temporary);
}

void PendingSidecars::Hold(const std::string& sidecarPath, const std::string& bytes) {
  std::string temporary = rt::TemporaryNameBeside(sidecarPath);
  // Recorded before the file is created, so that a failed write still leaves the destructor a name
  // to remove.
  held_.push_back({temporary, sidecarPath, bytes});
  rt::BinaryFile file(temporary, rt::BinaryFile::Mode::Create);
  file.Write(bytes);
  file.Close();
  // The content reaches the disc before any rename, so the final name should not come to stand for
  // unwritten data.
  rt::FlushToDisc(temporary);
}

void PendingSidecars::CheckPlacesAreFree() const {
  for (const Held& h : held_) {
    if (rt::IsDirectory(h.sidecar)) rt::Raise(rt::kPathFileAccessError);
    for (const std::string& variant : rt::CaseVariants(h.sidecar))
      if (rt::IsDirectory(variant)) rt::Raise(rt::kPathFileAccessError);
  }
}

std::vector<std::pair<std::string, std::string>> PendingSidecars::HeldSidecars() const {
  std::vector<std::pair<std::string, std::string>> sidecars;
  for (const Held& h : held_) sidecars.emplace_back(h.sidecar, h.bytes);
  return sidecars;
}

void PendingSidecars::PutInPlace() {
  while (!held_.empty()) {
    const Held& h = held_.front();
    // If this raises, the entry is still held and the destructor removes its temporary; sidecars
    // placed in earlier rounds stay in place.
    rt::ReplaceFile(h.temporary, h.sidecar);
    // Copied because h refers into held_ and dies with the erase. The entry goes as soon as its
    // temporary has been renamed, before the steps that may still fail.
    std::string sidecar = h.sidecar;
    held_.erase(held_.begin());
    RemoveOtherCaseVariants(sidecar);
    rt::FlushToDisc(rt::FolderOf(sidecar));
  }
}

std::string SidecarPathOf(const std::string& designPath, const std::string& extension) {
  size_t n = designPath.size();
  // The shortest accepted path has five characters: "a.dst" with "RGB" gives "a.RGB". The length
  // test also keeps the index of the character before the dot in range.
  if (n < kExtensionLength + 2 || designPath[n - kExtensionLength - 1] != '.') return "";
  for (size_t i = n - kExtensionLength; i < n; ++i)
    if (designPath[i] == '/' || designPath[i] == '.' || designPath[i] == ' ') return "";
  if (designPath[n - kExtensionLength - 2] == '/') return "";  // ".dst" alone is a hidden name
  return designPath.substr(0, n - kExtensionLength) + extension;
}

std::string DefaultColour(int number) {
  const threads::ThreadColour* thread = threads::FindThread(threads::PecThreads, number);
  if (!thread) rt::Raise(rt::kInvalidArgument);
  return std::string{char(thread->red), char(thread->green), char(thread->blue)};
}

std::string PaletteOrDefaultColour(const std::string& palette, int number) {
  size_t offset = size_t(number - 1) * kRgbBytes;
  // With a 6-byte palette, colour 2 has offset 3 and is taken, while colour 3 has offset 6 and
  // falls back to the default. An incomplete last triple counts as absent. Testing number first
  // keeps the wrapped offset of 0 or a negative number from being used.
  if (number >= 1 && offset + kRgbBytes <= palette.size()) return palette.substr(offset, kRgbBytes);
  return DefaultColour(number);
}

std::string ColourOverrideBytes(const std::string& palette, int colourCount, bool startColourWritten) {
  std::string bytes;
  // The inserted start colour shifts the blocks by one entry: two colours then take 12 bytes
  // instead of 8.
  if (startColourWritten) bytes.append(kColourOverrideEntryBytes, '\0');
  for (int i = 1; i <= colourCount; ++i) {
    bytes += PaletteOrDefaultColour(palette, i);
    bytes += '\0';
  }
  return bytes;
}

void ReplaceColourOverrideFile(const std::string& designPath, const std::string& bytes) {
  std::string path = SidecarPathOf(designPath, "RGB");
  if (!path.empty()) ReplaceSidecar(path, bytes);
}

std::optional<std::string> ReadColourOverrideFile(const std::string& designPath, int64_t maxBytes) {
  return ReadSidecar(SidecarPathOf(designPath, "RGB"), maxBytes);
}

std::string ColFileText(const std::string& palette, int colourCount) {
  std::string text = std::to_string(colourCount) + "\r\n";
  for (int i = 1; i <= colourCount; ++i)
    text += std::to_string(i) + "," + RgbText(PaletteOrDefaultColour(palette, i)) + "\r\n";
  return text;
}

void ReplaceColFile(const std::string& designPath, const std::string& text) {
  std::string path = SidecarPathOf(designPath, "COL");
  if (!path.empty()) ReplaceSidecar(path, text);
}

std::optional<std::string> ParseColFile(const std::string& text) {
  std::vector<std::string> fields;
  std::string field;
  for (char c : text) {
    if (c == ',' || c == '\r' || c == '\n') {
      // Empty fields are dropped, so CR LF acts as one separator and blank lines do no harm.
      if (!field.empty()) fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  if (!field.empty()) fields.push_back(field);
  if (fields.empty()) return std::nullopt;
  double count = rt::Val(fields[0]);
  // Checked before the conversion to size_t, which a negative count would not survive. A count of
  // 0 passes and gives an empty palette, which differs from nothing.
  if (count < 0 || count > kMaxColFileColours) return std::nullopt;
  size_t colours = static_cast<size_t>(count);
  if (fields.size() < 1 + 4 * colours) return std::nullopt;
  std::string palette;
  for (size_t i = 0; i < colours; ++i)
    for (int channel = 1; channel <= 3; ++channel)
      palette += char(static_cast<uint8_t>(static_cast<long>(rt::Val(fields[1 + 4 * i + channel])) & 0xFF));
  return palette;
}

std::optional<std::string> ReadColFile(const std::string& designPath) {
  std::optional<std::string> text = ReadSidecar(SidecarPathOf(designPath, "COL"), kMaxColFileBytes);
  if (!text) return std::nullopt;
  return ParseColFile(*text);
}

}  // namespace engine
