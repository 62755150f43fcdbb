#include "DesignColours.h"

#include <algorithm>
#include <optional>

#include "ColourSidecars.h"
#include "FileSystem.h"
#include "RuntimeError.h"
#include "ThreadTables.h"

namespace engine {
namespace {

// DesignFormatCode values this module tells apart.
enum : int16_t {
  kDsz = 2, kQep = 4, kVst = 12, kXxx = 13, kEmd = 14, kJef = 15, kSew = 16, kUxx = 17,
  kPes = 18, kPcm = 19, kPcs = 20, kHus = 21, kVip = 22, kShv = 23, kVp3 = 27,
};

constexpr int kDefaultThreadCount = 94;

// Fields of the source headers that carry colours.
constexpr int64_t kJefColourCountOffset = 24;
constexpr int64_t kJefThreadListOffset = 116;  // 4 bytes a colour, the number first
constexpr int64_t kSewColourCountOffset = 0;
constexpr int64_t kSewThreadListOffset = 2;    // 2 bytes a colour, the number first
constexpr int64_t kPecColourCountOffset = 48;  // from the PEC section; the list follows
constexpr int64_t kPcmColourCountOffset = 3;
constexpr int64_t kPcmThreadListOffset = 4;    // 2 bytes a colour, the number second
constexpr int64_t kPcsSlotOffset = 4;          // 4 bytes a slot: R, G, B, 0
constexpr int64_t kHusVipColourCountOffset = 8;
constexpr int64_t kHusThreadListOffset = 42;   // 2 bytes a colour: the 0-based index
constexpr int64_t kXxxRecordsOffset = 256;
constexpr int64_t kXxxColourCountOffset = 39;

constexpr int kJefFallbackThread = 1;
constexpr int kPecFallbackThread = 20;
constexpr int kPcmFallbackThread = 0;

uint8_t ByteAt(rt::BinaryFile& file, int64_t offset) {
  std::string b = file.ReadAt(offset, 1);
  return b.empty() ? 0 : uint8_t(b[0]);
}

int64_t LittleEndianAt(rt::BinaryFile& file, int64_t offset, int bytes, bool isSigned) {
  std::string b = file.ReadAt(offset, bytes);
  b.resize(bytes, '\0');
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | uint8_t(b[i]);
  if (isSigned && (v >> (8 * bytes - 1))) return int64_t(v) - (int64_t(1) << (8 * bytes));
  return int64_t(v);
}

std::string Rgb(const threads::ThreadColour& t) { return std::string{char(t.red), char(t.green), char(t.blue)}; }

std::string CatalogueColour(std::span<const threads::ThreadColour> table, int number) {
  const threads::ThreadColour* t = threads::FindThread(table, number);
  if (!t) rt::Raise(rt::kInvalidArgument);  // as a lookup of a missing key
  return Rgb(*t);
}

int InRangeOr(int number, int lowest, int highest, int fallback) {
  return number >= lowest && number <= highest ? number : fallback;
}

// Reads `count` RGB triples at `offset`; bytes past the end of the file are 0.
std::string TriplesAt(rt::BinaryFile& file, int64_t offset, int count) {
  std::string bytes = file.ReadAt(offset, size_t(std::max(count, 0)) * 3);
  bytes.resize(size_t(std::max(count, 0)) * 3, '\0');
  return bytes;
}

struct XxxPalette {
  int colourChanges = 0;
  int64_t paletteStart = -1;  // -1 without an end pair
};

// Walks the records of an XXX source to its end pair: the palette starts five
// bytes after the pair's second byte.
XxxPalette ScanXxxRecords(rt::BinaryFile& source) {
  XxxPalette found;
  int64_t length = source.Length();
  int64_t at = kXxxRecordsOffset;
  while (at + 2 <= length) {
    uint8_t first = ByteAt(source, at), second = ByteAt(source, at + 1);
    at += 2;
    if (first == 0x7D || first == 0x7E) {
      at += 3;
    } else if (first == 0x7F && second == 0x7F) {
      found.paletteStart = at - 1 + 5;
      break;
    } else if (first == 0x7F && ((second & 0x18) == 8 || (second & 0x18) == 16)) {
      ++found.colourChanges;
    }
  }
  return found;
}

std::string XxxColours(const PaletteSources& sources, rt::BinaryFile& source, int limit) {
  XxxPalette scan = ScanXxxRecords(source);
  int count = ByteAt(source, kXxxColourCountOffset);
  if (count == 0) count = scan.colourChanges + 1;
  count = std::min(std::max(count, sources.colourCount), limit);
  std::string colours;
  for (int i = 1; i <= count; ++i) {
    int needle = size_t(i) <= sources.xxxNeedles.size() ? sources.xxxNeedles[i - 1] : 0;
    int64_t entry = scan.paletteStart + 4 * int64_t(needle);
    // Entry k is 0, R, G, B; a file without its end pair, or a needle before
    // the first entry, has no colour to give.
    colours += scan.paletteStart < 0 || entry < scan.paletteStart ? std::string(3, '\0') : TriplesAt(source, entry + 1, 1);
  }
  return colours;
}

std::string DefaultColours(int count) {
  std::string colours;
  for (int i = 1; i <= count; ++i) colours += DefaultColour(i);
  return colours;
}

std::string OverrideOrDefaultColours(const PaletteSources& sources, int count) {
  std::optional<std::string> entries = ReadColourOverrideFile(sources.sidecarSourcePath);
  if (!entries) return DefaultColours(count);
  std::string palette;
  for (size_t at = 0; at + 3 <= entries->size(); at += kColourOverrideEntryBytes) palette += entries->substr(at, 3);
  // A file with fewer entries than blocks: the rest take the default colours.
  std::string colours;
  for (int i = 1; i <= count; ++i) colours += PaletteOrDefaultColour(palette, i);
  return colours;
}

std::string ThreadListColours(rt::BinaryFile& source, int count, int64_t listOffset, int stride, int numberByte,
                              std::span<const threads::ThreadColour> table, int fallback) {
  int lowest = table.front().number, highest = table.back().number;
  std::string colours;
  for (int i = 1; i <= count; ++i) {
    int number = ByteAt(source, listOffset + int64_t(stride) * (i - 1) + numberByte);
    colours += CatalogueColour(table, InRangeOr(number, lowest, highest, fallback));
  }
  return colours;
}

}  // namespace

std::string ReadHeaderPalette(int16_t sourceCode, rt::BinaryFile& source) {
  int64_t countOffset = sourceCode == kQep ? kQepColourCountOffset : kVstColourCountOffset;
  int64_t paletteOffset = sourceCode == kQep ? kQepPaletteOffset : kVstPaletteOffset;
  int limit = sourceCode == kQep ? kQepPaletteLimit : kVstPaletteLimit;
  if (sourceCode != kQep && sourceCode != kVst) return "";
  int count = int(LittleEndianAt(source, countOffset, 2, true));
  return TriplesAt(source, paletteOffset, std::clamp(count, 0, limit));
}

std::string MapColoursToThreads(int16_t sourceCode, int16_t destCode, rt::BinaryFile& source) {
  std::string numbers;
  if (sourceCode == kDsz || sourceCode == kUxx) {
    for (int n = 1; n <= kDefaultThreadCount; ++n) numbers += char(n);
    return numbers;
  }
  std::string palette = ReadHeaderPalette(sourceCode, source);
  for (size_t at = 0; at + 3 <= palette.size(); at += 3) {
    int16_t r = uint8_t(palette[at]), g = uint8_t(palette[at + 1]), b = uint8_t(palette[at + 2]);
    if (destCode == kJef || destCode == kSew) {
      numbers += char(threads::NearestJefThread(r, g, b));
    } else if (destCode == kPcm) {
      numbers += char(threads::NearestPcmThread(r, g, b));
    } else if (destCode == kHus) {
      numbers += char(threads::NearestHusThread(r, g, b));
      numbers += '\0';
    } else {
      numbers += char(threads::NearestPecThread(r, g, b));
    }
  }
  return numbers;
}

std::string DesignPaletteColours(const PaletteSources& sources, int16_t sourceCode, rt::BinaryFile& source, int limit) {
  auto capped = [limit](int64_t count) { return int(std::clamp<int64_t>(count, 0, limit)); };
  switch (sourceCode) {
    case kQep:
    case kVst: return ReadHeaderPalette(sourceCode, source).substr(0, size_t(capped(kQepPaletteLimit)) * 3);
    case kXxx: return XxxColours(sources, source, limit);
    case kEmd: {
      // A ColFile that ends before its count gives no palette at all.
      std::string colFile = SidecarPathOf(sources.sidecarSourcePath, "COL");
      if (colFile.empty() || !rt::FileExists(rt::ResolveNoCase(colFile))) return DefaultColours(capped(sources.colourCount));
      std::optional<std::string> colours = ReadColFile(sources.sidecarSourcePath);
      return colours ? colours->substr(0, size_t(capped(colours->size() / 3)) * 3) : "";
    }
    case kJef:
      return ThreadListColours(source, capped(ByteAt(source, kJefColourCountOffset)), kJefThreadListOffset, 4, 0,
                               threads::JefThreads, kJefFallbackThread);
    case kSew:
      return ThreadListColours(source, capped(ByteAt(source, kSewColourCountOffset)), kSewThreadListOffset, 2, 0,
                               threads::JefThreads, kJefFallbackThread);
    case kPes: {
      int64_t countAt = sources.pecOffset + kPecColourCountOffset;
      return ThreadListColours(source, capped(ByteAt(source, countAt) + 1), countAt + 1, 1, 0, threads::PecThreads,
                               kPecFallbackThread);
    }
    case kPcm:
      return ThreadListColours(source, capped(ByteAt(source, kPcmColourCountOffset)), kPcmThreadListOffset, 2, 1,
                               threads::PcmThreads, kPcmFallbackThread);
    case kPcs: {
      std::string colours;
      for (int i = 1; i <= capped(sources.colourCount); ++i) {
        int slot = size_t(i) <= sources.pcsSlots.size() ? sources.pcsSlots[i - 1] : 0;
        colours += TriplesAt(source, kPcsSlotOffset + 4 * int64_t(slot), 1);
      }
      return colours;
    }
    case kHus: {
      std::string colours;
      int count = capped(LittleEndianAt(source, kHusVipColourCountOffset, 4, true));
      for (int i = 1; i <= count; ++i) {
        int index = int(LittleEndianAt(source, kHusThreadListOffset + 2 * int64_t(i - 1), 2, true));
        colours += CatalogueColour(threads::HusThreads, index + 1);
      }
      return colours;
    }
    case kVip:
    case kShv:
    case kVp3: return sources.gatheredColours.substr(0, size_t(capped(sources.gatheredColours.size() / 3)) * 3);
    default: return OverrideOrDefaultColours(sources, capped(sources.colourCount));
  }
}

void WriteDesignPalette(const PaletteSources& sources, int16_t destCode, int16_t sourceCode, rt::BinaryFile& source,
                        rt::BinaryFile& destination) {
  if (destCode != kQep && destCode != kVst) return;
  int limit = destCode == kQep ? kQepPaletteLimit : kVstPaletteLimit;
  std::string colours = DesignPaletteColours(sources, sourceCode, source, limit);
  if (colours.empty()) return;
  destination.WriteAt(destCode == kQep ? kQepPaletteOffset : kVstPaletteOffset, colours);
}

}  // namespace engine
