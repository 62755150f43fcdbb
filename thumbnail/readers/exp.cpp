// EXP: pairs of signed bytes (dx, dy); a pair whose x byte is 0x80 is a
// control pair that moves nothing.
#include <vector>

#include "ColourOverride.h"
#include "Readers.h"

namespace thumb {
namespace {

constexpr uint8_t kControl = 0x80;
constexpr uint8_t kColourChange = 0x01;
constexpr uint8_t kSkipNextMove = 0x80;  // (0x80, 0x80): the next move is not applied
constexpr size_t kExpKeepAbove = 1;

class ExpPairs {
 public:
  explicit ExpPairs(const std::string& bytes)
      : data_(reinterpret_cast<const uint8_t*>(bytes.data())), count_(bytes.size() / 2) {}
  size_t Count() const { return count_; }
  bool IsColourChange(size_t i) const {
    return data_[2 * i] == kControl && data_[2 * i + 1] == kColourChange;
  }
  // Applies pair i to (x, y); true when it moved the position.
  bool Apply(size_t i, int16_t& x, int16_t& y) {
    uint8_t px = data_[2 * i], py = data_[2 * i + 1];
    if (px == kControl) {
      if (py == kSkipNextMove) skipNext_ = true;
      return false;
    }
    if (skipNext_) {
      skipNext_ = false;
      return false;
    }
    x = Wrap16(x + static_cast<int8_t>(px));
    y = Wrap16(y + static_cast<int8_t>(py));
    return true;
  }
  void Restart() { skipNext_ = false; }

 private:
  const uint8_t* data_;
  size_t count_;
  bool skipNext_ = false;
};

}  // namespace

int32_t ReadExp(const std::string& path, DesignBuilder& out) {
  std::string bytes;
  if (int32_t r = ReadDesignBytes(path, 0, bytes); r != kThumbLoaded) return r;
  if (bytes.size() % 2 != 0) return kThumbUnreadable;
  out.ResetFigures();
  BlockColours colours(path);
  ExpPairs pairs(bytes);

  DesignExtents extents;
  int16_t x = 0, y = 0;
  for (size_t i = 0; i < pairs.Count(); ++i)
    if (pairs.Apply(i, x, y)) extents.Include(x, y);
  out.SetExtents(extents);

  pairs.Restart();
  x = extents.CentreX();
  y = extents.CentreY();
  int32_t colourEntry = 1;
  size_t i = 0;
  while (i < pairs.Count()) {
    if (pairs.IsColourChange(i)) {  // a change that opens a block makes none
      ++colourEntry;
      ++i;
      continue;
    }
    std::vector<ThumbPoint> points;
    for (; i < pairs.Count() && !pairs.IsColourChange(i); ++i)
      if (pairs.Apply(i, x, y)) points.push_back({x, -int32_t{y}});
    out.RecordBlock(std::move(points), colours.Entry(colourEntry), out.NextBlockNumber(),
                    kExpKeepAbove);
    if (i < pairs.Count()) {  // the colour change closes the block and is not part of it
      out.CountNeedleChange();
      ++colourEntry;
      ++i;
    }
  }
  return kThumbLoaded;
}

}  // namespace thumb
