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

struct ColourRecords {
  int64_t at = 0;  // of the first 14-byte record
  int32_t count = 0;
  int64_t StitchCount(const DesignBytes& file, int32_t k) const {
    return file.U32Be(at + kColourRecordBytes * k);
  }
  uint8_t ThreadNumber(const DesignBytes& file, int32_t k) const {
    return file.U8(at + kColourRecordBytes * k + kThreadNumberAt);
  }
};

// Walks the items of the colour blocks from `at`: move(block, dx, dy) for each
// item that moves, endBlock(block) after each block. A block ends with the
// move after which its count reaches its colour record's stitch count; other
// programs count long moves in other units than the engine, so a count that
// steps past the stitch count ends the block as well.
template <typename Move, typename EndBlock>
void WalkBlocks(const DesignBytes& file, const ColourRecords& records, int64_t at, Move move,
                EndBlock endBlock) {
  Item item;
  for (int32_t k = 0; k < records.count && file.Has(at, 2); ++k) {
    const int64_t blockCount = records.StitchCount(file, k);
    int64_t counted = 0;
    while (ReadItem(file, at, item)) {
      at += item.length;
      counted += item.Count();
      if (!item.Moves()) continue;
      move(item.dx, item.dy);
      if (counted >= blockCount) break;
    }
    endBlock(k);
  }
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
  ColourRecords records{info + kColourRecordsAt, colourCount};
  const int64_t stitches = records.at + kColourRecordBytes * colourCount;
  file.Require(records.at, stitches - records.at);

  // The extents are those of the items the blocks draw: the header's own
  // stitch count is counted differently by other programs.
  DesignExtents extents;
  int16_t x = 0, y = 0;
  auto move = [&](int16_t dx, int16_t dy) {
    x = Wrap16(x + dx);
    y = Wrap16(y + dy);
  };
  WalkBlocks(file, records, stitches, [&](int16_t dx, int16_t dy) { move(dx, dy), extents.Include(x, y); },
             [](int32_t) {});
  out.SetExtents(extents);

  x = extents.CentreX(), y = extents.CentreY();
  std::vector<ThumbPoint> points;
  WalkBlocks(
      file, records, stitches,
      [&](int16_t dx, int16_t dy) {
        move(dx, dy);
        points.push_back({x, y});
      },
      [&](int32_t k) {
        out.RecordBlock(std::move(points), ShvThreadColour(records.ThreadNumber(file, k)),
                        out.NextBlockNumber(), kShvKeepAbove);
        points = {};
        out.CountNeedleChange();
      });
  return kThumbLoaded;
}

}  // namespace thumb
