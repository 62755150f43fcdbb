// SHV: a header with the design name and a preview image whose size fixes
// where the colour records begin; big-endian numbers; pairs of signed bytes
// (Y down) and 6-byte long moves.
#include <vector>

#include "../ThreadColours.h"
#include "DesignBytes.h"
#include "Readers.h"

namespace thumb {
namespace {

constexpr size_t kShvMinimumBytes = 88;
constexpr int64_t kNameLengthAt = 86;  // signed
constexpr int64_t kImageAt = 87;       // from the end of the name
constexpr char kLargeImageMarker[] = {'\xFF', '\xFF', '\x01'};
constexpr int64_t kLargeImageWidthAt = 90, kLargeImageHeightAt = 92;  // 16-bit big-endian
constexpr int64_t kLargeImageBias = 210;
constexpr int64_t kSmallImageHeightAt = 88;
constexpr int64_t kSmallImageBias = 94;
constexpr int64_t kStitchCountAt = 15;  // 24-bit big-endian, from I
constexpr int64_t kColourRecordsAt = 18;
constexpr int64_t kColourRecordBytes = 14;
constexpr int64_t kThreadNumberAt = 4;

constexpr uint8_t kControl = 0x80;
constexpr uint8_t kLongMove = 0x01;
constexpr uint8_t kFreeControl = 0x02;  // counts nothing towards a block
constexpr int32_t kLongMoveCount = 4;
constexpr size_t kShvKeepAbove = 1;

enum class ItemKind { Pair, LongMove, Control };

struct Item {
  ItemKind kind = ItemKind::Pair;
  int16_t dx = 0, dy = 0;
  uint8_t code = 0;
  int64_t length = 2;
  bool Moves() const { return kind != ItemKind::Control; }
  // What the item counts towards its colour record's stitch count.
  int32_t Count() const {
    if (kind == ItemKind::LongMove) return kLongMoveCount;
    return kind == ItemKind::Control && code == kFreeControl ? 0 : 1;
  }
};

bool ReadItem(const DesignBytes& file, int64_t at, Item& item) {
  if (!file.Has(at, 2)) return false;
  if (file.U8(at) != kControl) {
    item = {ItemKind::Pair, file.S8(at), file.S8(at + 1), 0, 2};
  } else if (file.U8(at + 1) == kLongMove && file.Has(at, 6)) {
    item = {ItemKind::LongMove, file.S16Be(at + 2), file.S16Be(at + 4), 0, 6};
  } else {
    item = {ItemKind::Control, 0, 0, file.U8(at + 1), 2};
  }
  return true;
}

// Where the colour count lies, one byte before the stitch count's field.
int64_t InfoOffset(const DesignBytes& file) {
  int64_t n = file.S8(kNameLengthAt);
  if (file.Matches(n + kImageAt, kLargeImageMarker, 3)) {
    int64_t area = int64_t{file.U16Be(n + kLargeImageWidthAt)} * file.U16Be(n + kLargeImageHeightAt);
    return area / 2 + n + kLargeImageBias;
  }
  int64_t width = file.U8(n + kImageAt), height = file.U8(n + kSmallImageHeightAt);
  if (height % 2 != 0) ++height;
  return width * height / 2 + n + kSmallImageBias;
}

DesignExtents ScanExtents(const DesignBytes& file, int64_t at, int64_t stitchCount) {
  DesignExtents extents;
  int16_t x = 0, y = 0;
  int64_t applied = 0;
  Item item;
  for (; ReadItem(file, at, item); at += item.length) {
    if (!item.Moves()) continue;
    if (++applied >= stitchCount) break;  // the item that reaches the count is left out
    x = Wrap16(x + item.dx);
    y = Wrap16(y + item.dy);
    extents.Include(x, y);
  }
  return extents;
}

}  // namespace

int32_t ReadShv(const std::string& path, DesignBuilder& out) {
  std::string bytes;
  if (int32_t r = ReadDesignBytes(path, kShvMinimumBytes, bytes); r != kThumbLoaded) return r;
  DesignBytes file(bytes);
  out.ResetFigures();
  out.SetNeedleChanges(-1);
  const int64_t info = InfoOffset(file);
  const int32_t colourCount = file.U8(info - 1);
  const int64_t stitchCount = file.U24Be(info + kStitchCountAt);
  const int64_t records = info + kColourRecordsAt;
  const int64_t stitches = records + kColourRecordBytes * colourCount;
  file.Require(records, stitches - records);
  DesignExtents extents = ScanExtents(file, stitches, stitchCount);
  out.SetExtents(extents);

  int16_t x = extents.CentreX(), y = extents.CentreY();
  int64_t at = stitches;
  Item item;
  for (int32_t k = 0; k < colourCount && file.Has(at, 2); ++k) {
    const int64_t record = records + kColourRecordBytes * k;
    const int64_t blockCount = file.U32Be(record);
    std::vector<ThumbPoint> points;
    int64_t counted = 0;
    for (; ReadItem(file, at, item);) {
      at += item.length;
      counted += item.Count();
      if (!item.Moves()) continue;
      x = Wrap16(x + item.dx);
      y = Wrap16(y + item.dy);
      points.push_back({x, y});
      if (counted == blockCount) break;
    }
    out.RecordBlock(std::move(points), ShvThreadColour(file.U8(record + kThreadNumberAt)),
                    out.NextBlockNumber(), kShvKeepAbove);
    out.CountNeedleChange();
  }
  return kThumbLoaded;
}

}  // namespace thumb
