/*
 * Turns the colours of a source design into R, G, B triples for a palette, or into thread numbers
 * for a catalogue destination. DesignPaletteColours picks the reader for sources whose colours
 * depend on data gathered while the stitches were read, and passes the rest to
 * SourcePaletteColours, which works from the file and its sidecars. Thread-number readers share
 * ThreadListColours or CatalogueColour, palette readers share TriplesAt. MapColoursToThreads goes
 * the other way, from RGB to the nearest catalogue thread. No state is kept between calls; each
 * read names its own offset.
 */
#include "DesignColours.h"

#include <algorithm>
#include <optional>
#include <span>

#include "ColourSidecars.h"
#include "Conversion.h"
#include "FileSystem.h"
#include "QepFile.h"
#include "RuntimeError.h"
#include "ThreadTables.h"

namespace engine {
namespace {

constexpr int kDefaultThreadCount = 94;
constexpr int kRgbBytes = 3;

// Fields of the source headers that carry colours.
constexpr int64_t kJefColourCountOffset = 24;
// Entry i, counted from 1, lies at 116 + 4 * (i - 1), so the third colour's number is the byte at
// 124.
constexpr int64_t kJefThreadListOffset = 116;  // 4 bytes a colour, the number first
constexpr int kJefThreadEntryBytes = 4;
constexpr int64_t kSewColourCountOffset = 0;
constexpr int64_t kSewThreadListOffset = 2;    // 2 bytes a colour, the number first
constexpr int kSewThreadEntryBytes = 2;
constexpr int64_t kPecColourCountOffset = 48;  // from the PEC section: colours - 1, the list follows
constexpr int64_t kPcmColourCountOffset = 3;
constexpr int64_t kPcmThreadListOffset = 4;    // 2 bytes a colour, the number second
constexpr int kPcmThreadEntryBytes = 2;
constexpr int64_t kPcsSlotOffset = 4;          // 4 bytes a slot: R, G, B, 0
constexpr int kPcsSlotBytes = 4;
constexpr int64_t kHusColourCountOffset = 8;   // LE32
constexpr int64_t kHusThreadListOffset = 42;   // Int16 a colour: the 0-based index
constexpr int64_t kXxxRecordsOffset = 256;
constexpr int64_t kXxxColourCountOffset = 39;
constexpr int kXxxPaletteEntryBytes = 4;       // 0, R, G, B
// With the end pair at 1000 and 1001 the palette starts at 1006. Each entry opens with a zero
// byte, so needle 0 has its red at 1007.
constexpr int kXxxPaletteAfterEndPair = 5;     // from the end pair's second byte

// The fallbacks go through CatalogueColour like any other number, so each must exist in its own
// table or the lookup raises.
constexpr int kJefFallbackThread = 1;
constexpr int kPecFallbackThread = 20;
constexpr int kPcmFallbackThread = 0;

// A read past the end comes back empty and counts as 0, so a truncated header gives a zero count
// instead of an error.
uint8_t ByteAt(rt::BinaryFile& file, int64_t offset) {
  std::string b = file.ReadAt(offset, 1);
  return b.empty() ? 0 : uint8_t(b[0]);
}

// Reads a signed little-endian number of fewer than 8 bytes; the sign shift would overflow at 8.
// Missing high bytes are filled with 0 before the sign is tested. Example: FE FF read as 2 bytes
// is 65534, its top bit is set, and 65534 - 65536 gives -2.
int64_t LittleEndianAt(rt::BinaryFile& file, int64_t offset, int bytes) {
  std::string b = file.ReadAt(offset, size_t(bytes));
  b.resize(size_t(bytes), '\0');
  uint64_t v = 0;
  for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | uint8_t(b[size_t(i)]);
  if (v >> (8 * bytes - 1)) return int64_t(v) - (int64_t(1) << (8 * bytes));
  return int64_t(v);
}

// A negative count becomes 0, so a header count of FF FF, read as -1, yields no colours.
int Capped(int64_t count, int limit) { return int(std::clamp<int64_t>(count, 0, limit)); }

// `count` RGB triples at `offset`; bytes past the end of the file are 0.
std::string TriplesAt(rt::BinaryFile& file, int64_t offset, int count) {
  // The result has exactly count * 3 bytes whatever the file holds, so callers can append it
  // without losing step between colours. A negative offset gives black.
  size_t bytes = size_t(std::max(count, 0)) * kRgbBytes;
  std::string rgb = offset < 0 ? std::string() : file.ReadAt(offset, bytes);
  rgb.resize(bytes, '\0');
  return rgb;
}

// Raises when the number is not in the table. Callers that want a fallback must replace the number
// beforehand.
std::string CatalogueColour(std::span<const threads::ThreadColour> table, int number) {
  const threads::ThreadColour* t = threads::FindThread(table, number);
  if (!t) rt::Raise(rt::kInvalidArgument);  // as the lookup of a missing key does
  return std::string{char(t->red), char(t->green), char(t->blue)};
}

// Looks up `count` thread numbers, where `numberByte` is the position of the number inside an
// entry. For PCM (list at 4, 2 bytes an entry, number second) the third colour is read at 4 + 2 *
// 2 + 1 = 9.
std::string ThreadListColours(rt::BinaryFile& source, int count, int64_t listOffset, int entryBytes, int numberByte,
                              std::span<const threads::ThreadColour> table, int fallback) {
  // The bounds come from the first and last rows, so the table must be non-empty and in ascending
  // order. A number between them that the table lacks does not take the fallback: it raises.
  int lowest = table.front().number, highest = table.back().number;
  std::string colours;
  for (int i = 1; i <= count; ++i) {
    int number = ByteAt(source, listOffset + int64_t(entryBytes) * (i - 1) + numberByte);
    colours += CatalogueColour(table, number >= lowest && number <= highest ? number : fallback);
  }
  return colours;
}

// Blocks are numbered from 1, as DefaultColour expects.
std::string DefaultColours(int count) {
  std::string colours;
  for (int i = 1; i <= count; ++i) colours += DefaultColour(i);
  return colours;
}

// One walk finds both values, because the palette has no fixed offset: it follows the records.
struct XxxScan {
  int colourChanges = 0;
  int64_t paletteStart = -1;  // -1 without an end pair
};

// Walks the records of an XXX source to its end pair 7F 7F.
XxxScan ScanXxxRecords(rt::BinaryFile& source) {
  XxxScan found;
  int64_t length = source.Length();
  for (int64_t at = kXxxRecordsOffset; at + 2 <= length;) {
    uint8_t first = ByteAt(source, at), second = ByteAt(source, at + 1);
    at += 2;
    if (first == 0x7D || first == 0x7E) {
      // These records are 5 bytes long. Skipping the remaining 3 keeps their data from being taken
      // for an end pair or a colour change.
      at += 3;
    } else if (first == 0x7F && second == 0x7F) {
      found.paletteStart = at - 1 + kXxxPaletteAfterEndPair;
      break;
    } else if (first == 0x7F && ((second & 0x18) == 8 || (second & 0x18) == 16)) {
      // Counts when exactly one of the bits 08 and 10 is set: 7F 08 and 7F 10 are colour changes,
      // 7F 00 and 7F 18 are not.
      ++found.colourChanges;
    }
  }
  return found;
}

}  // namespace

std::string ReadHeaderPalette(int16_t sourceCode, rt::BinaryFile& source) {
  if (sourceCode != kQep && sourceCode != kVst) return "";
  bool qep = sourceCode == kQep;
  int64_t count = LittleEndianAt(source, qep ? kQepColourCountOffset : kVstColourCountOffset, 2);
  return TriplesAt(source, qep ? kQepPaletteOffset : kVstPaletteOffset,
                   Capped(count, qep ? kQepPaletteLimit : kVstPaletteLimit));
}

std::string MapColoursToThreads(int16_t sourceCode, int16_t destCode, rt::BinaryFile& source) {
  std::string numbers;
  // These sources carry no palette, so the file is not read and the PEC catalogue stands in for
  // it. A PES destination gets the nearest PES thread of each row; others get the row numbers
  // themselves.
  if (sourceCode == kDsz || sourceCode == kUxx) {
    for (int n = 1; n <= kDefaultThreadCount; ++n) {
      const threads::ThreadColour& thread = threads::PecThreads[size_t(n - 1)];
      int16_t r = thread.red, g = thread.green, b = thread.blue;
      numbers += char(destCode == kPes ? threads::NearestPesThread(r, g, b) : n);
    }
    return numbers;
  }
  std::string palette = ReadHeaderPalette(sourceCode, source);
  for (size_t at = 0; at + kRgbBytes <= palette.size(); at += kRgbBytes) {
    // The cast to unsigned comes first, since a plain char may be signed and a red of 200 would
    // become -56 and match the wrong thread.
    int16_t r = uint8_t(palette[at]), g = uint8_t(palette[at + 1]), b = uint8_t(palette[at + 2]);
    if (destCode == kJef || destCode == kSew) {
      numbers += char(threads::NearestJefThread(r, g, b));
    } else if (destCode == kPcm) {
      numbers += char(threads::NearestPcmThread(r, g, b));
    } else if (destCode == kHus) {
      numbers += char(threads::NearestHusThread(r, g, b));
      // HUS numbers take two bytes each, so this string is twice as long as the colour count.
      numbers += '\0';
    } else if (destCode == kPes) {
      numbers += char(threads::NearestPesThread(r, g, b));
    } else {
      numbers += char(threads::NearestPecThread(r, g, b));
    }
  }
  return numbers;
}

std::string JefPaletteColours(rt::BinaryFile& source, int limit) {
  return ThreadListColours(source, Capped(ByteAt(source, kJefColourCountOffset), limit), kJefThreadListOffset,
                           kJefThreadEntryBytes, 0, threads::JefThreads, kJefFallbackThread);
}

std::string SewPaletteColours(rt::BinaryFile& source, int limit) {
  return ThreadListColours(source, Capped(ByteAt(source, kSewColourCountOffset), limit), kSewThreadListOffset,
                           kSewThreadEntryBytes, 0, threads::JefThreads, kJefFallbackThread);
}

// The stored byte is one less than the number of colours, so 4 means five. With the section at
// 1000, the count is at 1048 and the numbers at 1049 to 1053.
std::string PesPaletteColours(rt::BinaryFile& source, int64_t pecOffset, int limit) {
  int64_t countAt = pecOffset + kPecColourCountOffset;
  return ThreadListColours(source, Capped(ByteAt(source, countAt) + 1, limit), countAt + 1, 1, 0,
                           threads::PecThreads, kPecFallbackThread);
}

std::string PcmPaletteColours(rt::BinaryFile& source, int limit) {
  return ThreadListColours(source, Capped(ByteAt(source, kPcmColourCountOffset), limit), kPcmThreadListOffset,
                           kPcmThreadEntryBytes, 1, threads::PcmThreads, kPcmFallbackThread);
}

std::string HusPaletteColours(rt::BinaryFile& source, int limit) {
  int count = Capped(LittleEndianAt(source, kHusColourCountOffset, 4), limit);
  std::string colours;
  for (int i = 1; i <= count; ++i) {
    int64_t index = LittleEndianAt(source, kHusThreadListOffset + 2 * int64_t(i - 1), 2);
    // The file's index 0 is catalogue number 1. There is no fallback here, so an index outside the
    // table ends the call with an error.
    colours += CatalogueColour(threads::HusThreads, int(index + 1));
  }
  return colours;
}

std::string XxxPaletteColours(rt::BinaryFile& source, const std::vector<int16_t>& needles, int colourCount, int limit) {
  XxxScan scan = ScanXxxRecords(source);
  int count = ByteAt(source, kXxxColourCountOffset);
  // A header without a count falls back on the records: two colour changes separate three blocks.
  if (count == 0) count = scan.colourChanges + 1;
  count = Capped(std::max(count, colourCount), limit);
  std::string colours;
  for (int i = 1; i <= count; ++i) {
    // Blocks beyond the gathered list use needle 0, the first palette entry.
    int needle = size_t(i) <= needles.size() ? needles[size_t(i - 1)] : 0;
    // Without an end pair, or for a needle before the first entry, there is
    // no entry to read: the colour is black rather than bytes of the records.
    bool entry = scan.paletteStart >= 0 && needle >= 0;
    // The added 1 steps over the entry's leading zero byte. With the palette at 1006, needle 2
    // reads its triple at 1006 + 8 + 1 = 1015.
    colours += entry ? TriplesAt(source, scan.paletteStart + int64_t(kXxxPaletteEntryBytes) * needle + 1, 1)
                     : std::string(kRgbBytes, '\0');
  }
  return colours;
}

std::string PcsPaletteColours(rt::BinaryFile& source, const std::vector<int16_t>& slots, int limit) {
  std::string colours;
  int count = Capped(int64_t(slots.size()), limit);
  // Slot 3 is read at 4 + 4 * 3 = 16; the fourth byte of the slot is left out.
  for (int i = 0; i < count; ++i) colours += TriplesAt(source, kPcsSlotOffset + int64_t(kPcsSlotBytes) * slots[size_t(i)], 1);
  return colours;
}

std::string EmdPaletteColours(const std::string& designPath, int colourCount, int limit) {
  std::string colFile = SidecarPathOf(designPath, "COL");
  // Existence is tested separately so that an absent ColFile gives default colours, while one that
  // is there but yields nothing gives no palette.
  if (colFile.empty() || !rt::FileExists(rt::ResolveNoCase(colFile))) return DefaultColours(Capped(colourCount, limit));
  std::optional<std::string> colours = ReadColFile(designPath);
  if (!colours) return "";
  // Cuts to whole triples: 10 bytes hold three colours, so 9 are kept.
  return colours->substr(0, size_t(Capped(int64_t(colours->size() / kRgbBytes), limit)) * kRgbBytes);
}

std::string OverrideOrDefaultColours(const std::string& designPath, int colourCount, int limit) {
  int count = Capped(colourCount, limit);
  std::optional<std::string> entries = ReadColourOverrideFile(designPath);
  if (!entries) return DefaultColours(count);
  std::string palette;
  // Only the first three bytes of each entry are colour; the step by the entry size passes over
  // the rest.
  for (size_t at = 0; at + kRgbBytes <= entries->size(); at += kColourOverrideEntryBytes)
    palette += entries->substr(at, kRgbBytes);
  // A file with fewer entries than blocks: the rest take the default colours.
  std::string colours;
  // The block count decides the length, so entries beyond it are dropped.
  for (int i = 1; i <= count; ++i) colours += PaletteOrDefaultColour(palette, i);
  return colours;
}

std::string SourcePaletteColours(int16_t sourceCode, rt::BinaryFile& source, const std::string& designPath,
                                 int colourCount, int limit) {
  switch (sourceCode) {
    case kQep:
    // A VST header may hold 300 colours, but at most 128 (384 bytes) are passed on, the most a QEP
    // header takes.
    case kVst: return ReadHeaderPalette(sourceCode, source).substr(0, size_t(std::min(limit, kQepPaletteLimit)) * kRgbBytes);
    case kJef: return JefPaletteColours(source, limit);
    case kSew: return SewPaletteColours(source, limit);
    case kPcm: return PcmPaletteColours(source, limit);
    case kHus: return HusPaletteColours(source, limit);
    case kEmd: return EmdPaletteColours(designPath, colourCount, limit);
    // XXX, PES and PCS also land here when this is called directly, since their colours need data
    // that only PaletteSources carries.
    default: return OverrideOrDefaultColours(designPath, colourCount, limit);
  }
}

std::string DesignPaletteColours(const PaletteSources& sources, int16_t sourceCode, rt::BinaryFile& source, int limit) {
  switch (sourceCode) {
    case kXxx: return XxxPaletteColours(source, sources.xxxNeedles, sources.colourCount, limit);
    case kPes: return PesPaletteColours(source, sources.pecOffset, limit);
    case kPcs: return PcsPaletteColours(source, sources.pcsSlots, limit);
    case kVip:
    case kShv:
    case kVp3:
      // These colours were collected during reading, so the file is not touched; an incomplete
      // last triple is dropped.
      return sources.gatheredColours.substr(
          0, size_t(Capped(int64_t(sources.gatheredColours.size() / kRgbBytes), limit)) * kRgbBytes);
    default: return SourcePaletteColours(sourceCode, source, sources.sidecarSourcePath, sources.colourCount, limit);
  }
}

}  // namespace engine
