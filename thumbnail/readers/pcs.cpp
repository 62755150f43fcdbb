// PCS: an RGB palette and 9-byte records of absolute Pfaff coordinates, least
// significant byte first.
#include "../ThreadColours.h"
#include "DesignBytes.h"
#include "PfaffCoordinates.h"
#include "PfaffRecords.h"
#include "Readers.h"

namespace thumb {
namespace {

constexpr size_t kPcsMinimumBytes = 39;
constexpr int64_t kColourCountAt = 2;
constexpr int64_t kPaletteAt = 4;  // R, G, B, unused a colour
constexpr int64_t kPaletteEntryBytes = 4;
constexpr int64_t kRecordCountBias = 4;  // 16-bit at 4C + 4
constexpr int64_t kFirstRecordBias = 6;  // records from 4C + 6
constexpr int64_t kTypeAt = 8;
constexpr int64_t kChangeColourAt = 0;
constexpr uint8_t kUncountedTypes[] = {kPfaffColourChange, 4, 5};  // changes and jumps

class PcsPalette {
 public:
  explicit PcsPalette(const DesignBytes& file) : file_(file), count_(file.U8(kColourCountAt)) {}
  int32_t Count() const { return count_; }
  // Colour k of the palette; a colour the palette lacks takes the default.
  ThumbColour Colour(int32_t k) const {
    int64_t at = kPaletteAt + kPaletteEntryBytes * k;
    if (k >= count_ || !file_.Has(at, 3)) return PecThreadColour(k + 1);
    return Rgb(file_.U8(at), file_.U8(at + 1), file_.U8(at + 2));
  }

 private:
  const DesignBytes& file_;
  int32_t count_;
};

// Other programs count only stitches in the header's record count, not the
// jumps between them; the engine writes no jumps, so for its files both agree.
bool CountsAsPosition(uint8_t type) {
  for (uint8_t t : kUncountedTypes)
    if (type == t) return false;
  return true;
}

// Some programs close the records with one of zeros, as PCM does.
bool IsEndRecord(const DesignBytes& file, int64_t at) {
  for (int64_t i = 0; i < kPfaffRecordBytes; ++i)
    if (file.U8(at + i) != 0) return false;
  return true;
}

// Records up to the N positions the header counts, an end record or the end
// of the file.
int64_t CountRecords(const DesignBytes& file, int64_t first, int64_t positions) {
  int64_t count = 0;
  for (int64_t at = first; positions > 0 && file.Has(at, kPfaffRecordBytes); at += kPfaffRecordBytes) {
    if (count > 0 && IsEndRecord(file, at)) break;
    if (CountsAsPosition(file.U8(at + kTypeAt))) --positions;
    ++count;
  }
  return count;
}

}  // namespace

int32_t ReadPcs(const std::string& path, DesignBuilder& out) {
  std::string bytes;
  if (int32_t r = ReadDesignBytes(path, kPcsMinimumBytes, bytes); r != kThumbLoaded) return r;
  out.ResetFigures();
  out.SetNeedleChanges(-1);
  DesignBytes file(bytes);
  PcsPalette colours(file);
  PfaffLayout layout;
  layout.firstRecord = kPaletteEntryBytes * colours.Count() + kFirstRecordBias;
  int64_t positions = file.U16(kPaletteEntryBytes * colours.Count() + kRecordCountBias);
  layout.recordCount = CountRecords(file, layout.firstRecord, positions);
  layout.mode = kPfaffModePcs;
  layout.typeAt = kTypeAt;
  auto changeColour = [&](int64_t i) {
    return colours.Colour(file.U8(layout.firstRecord + i * kPfaffRecordBytes + kChangeColourAt));
  };
  layout.changeColour = changeColour;
  layout.countsOpeningChange = true;  // NeedleChanges starts at -1 for it
  ThumbColour first = layout.recordCount > 0 ? changeColour(0) : colours.Colour(0);
  ReadPfaffRecords(bytes, layout, first, out);
  return kThumbLoaded;
}

}  // namespace thumb
