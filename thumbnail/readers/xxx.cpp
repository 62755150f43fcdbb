// XXX: from offset 256, pairs of signed bytes (dx, dy, Y up), 5-byte long moves
// and 2-byte control pairs; the colour table follows the end pair.
#include <vector>

#include "../ThreadColours.h"
#include "DesignBytes.h"
#include "Readers.h"

namespace thumb {
namespace {

constexpr size_t kXxxHeaderBytes = 256;
constexpr uint8_t kLongMoveA = 0x7D, kLongMoveB = 0x7E;
constexpr uint8_t kControl = 0x7F;
constexpr uint8_t kEndCode = 0x7F;
constexpr uint8_t kNextColourCodes[] = {8, 16};
constexpr uint8_t kColourCodeBits = 0x18;  // codes with these bits at 8 or 16 name a colour
constexpr int64_t kColourTableAfterEnd = 7;
constexpr int64_t kColourEntryBytes = 4;
constexpr int64_t kColourTableBytes = 80;  // 20 entries; the colour wraps past them
constexpr size_t kXxxKeepAbove = 0;

enum class ItemKind { Move, Control };

struct Item {
  ItemKind kind = ItemKind::Move;
  int16_t dx = 0, dy = 0;
  uint8_t code = 0;  // of a control pair
  int64_t length = 2;
};

// The item at `at`, or false when the file ends before it is whole.
bool ReadItem(const DesignBytes& file, int64_t at, Item& item) {
  if (!file.Has(at, 2)) return false;
  uint8_t first = file.U8(at);
  if (first == kLongMoveA || first == kLongMoveB) {
    if (!file.Has(at, 5)) return false;
    item = {ItemKind::Move, file.S16(at + 1), file.S16(at + 3), 0, 5};
  } else if (first == kControl) {
    item = {ItemKind::Control, 0, 0, file.U8(at + 1), 2};
  } else {
    item = {ItemKind::Move, file.S8(at), file.S8(at + 1), 0, 2};
  }
  return true;
}

bool IsNextColour(uint8_t code) {
  for (uint8_t c : kNextColourCodes)
    if (code == c) return true;
  return false;
}
bool NamesColour(uint8_t code) {
  uint8_t bits = code & kColourCodeBits;
  return !IsNextColour(code) && (bits == 8 || bits == 16);
}
bool EndsBlock(const Item& item) {
  return item.kind == ItemKind::Control &&
         (item.code == kEndCode || IsNextColour(item.code) || NamesColour(item.code));
}

class XxxColours {
 public:
  XxxColours(const DesignBytes& file, int64_t table) : file_(file), table_(table), at_(table) {}
  int32_t Number() const { return number_; }
  ThumbColour Colour() const {
    if (!file_.Has(at_, 3)) return PecThreadColour(number_);
    return Rgb(file_.U8(at_), file_.U8(at_ + 1), file_.U8(at_ + 2));
  }
  void Change(uint8_t code) {
    if (IsNextColour(code)) {
      at_ += kColourEntryBytes;
      ++number_;
    } else {
      at_ = table_ + kColourEntryBytes * (int64_t{code} - 9);
      number_ = code - 8;
    }
    if (at_ - table_ >= kColourTableBytes) at_ = table_;
  }

 private:
  const DesignBytes& file_;
  int64_t table_;
  int64_t at_;
  int32_t number_ = 1;
};

// The extents pass; returns where the colour table lies (0 without an end pair).
int64_t ScanExtents(const DesignBytes& file, DesignExtents& extents) {
  int16_t x = 0, y = 0;
  Item item;
  for (int64_t at = kXxxHeaderBytes; ReadItem(file, at, item); at += item.length) {
    if (item.kind == ItemKind::Control) {
      if (item.code == kEndCode) return at + kColourTableAfterEnd;
      continue;
    }
    x = Wrap16(x + item.dx);
    y = Wrap16(y + item.dy);
    extents.Include(x, y);
  }
  return 0;
}

}  // namespace

int32_t ReadXxx(const std::string& path, DesignBuilder& out) {
  std::string bytes;
  if (int32_t r = ReadDesignBytes(path, kXxxHeaderBytes, bytes); r != kThumbLoaded) return r;
  DesignBytes file(bytes);
  out.ResetFigures();
  DesignExtents extents;
  XxxColours colours(file, ScanExtents(file, extents));
  out.SetExtents(extents);

  int16_t x = extents.CentreX(), y = extents.CentreY();
  Item item;
  int64_t at = kXxxHeaderBytes;
  while (ReadItem(file, at, item)) {
    if (EndsBlock(item)) {  // an opening change makes no block; the end pair stops
      if (item.code == kEndCode) break;
      colours.Change(item.code);
      at += item.length;
      continue;
    }
    std::vector<ThumbPoint> points;
    for (; ReadItem(file, at, item) && !EndsBlock(item); at += item.length) {
      if (item.kind == ItemKind::Control) continue;
      x = Wrap16(x + item.dx);
      y = Wrap16(y + item.dy);
      points.push_back({x, -int32_t{y}});
    }
    int32_t number = out.NextBlockNumber();
    out.RecordBlock(std::move(points), colours.Colour(), colours.Number(), kXxxKeepAbove);
    out.CountExtraStitch(number);
    if (!ReadItem(file, at, item) || item.code == kEndCode) break;
    out.CountNeedleChange();  // the change belongs to the block it ends
    colours.Change(item.code);
    at += item.length;
  }
  return kThumbLoaded;
}

}  // namespace thumb
