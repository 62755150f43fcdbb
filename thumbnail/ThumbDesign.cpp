#include "ThumbDesign.h"

#include <iterator>
#include <limits>
#include <new>

#include "BinaryFile.h"
#include "DesignPairJournal.h"
#include "DesignSourceCheck.h"
#include "FileSystem.h"
#include "DrawMapping.h"
#include "ThumbFormat.h"
#include "readers/Readers.h"

namespace thumb {
namespace {

constexpr int32_t kClearedSize = 100;

int16_t Saturate16(int32_t v) {
  if (v > std::numeric_limits<int16_t>::max()) return std::numeric_limits<int16_t>::max();
  if (v < std::numeric_limits<int16_t>::min()) return std::numeric_limits<int16_t>::min();
  return static_cast<int16_t>(v);
}

// The engine's DesignFormatCode of each reader index, by which the damaged
// file rules the engine refuses a source with are found.
int16_t EngineFormatCode(ThumbFormatIndex index) {
  static constexpr int16_t kCodes[] = {12, 4, 7, 0, 13, 15, 16, 14, 17, 10, 19, 20, 18,
                                       23, 24, 3, 1, 2, 5, 9, 25, 26, 21, 22, 27};
  if (index < 0 || static_cast<size_t>(index) >= std::size(kCodes)) return -1;
  return kCodes[index];
}

// Why the file is plainly no design of its format, as the engine would refuse
// to convert it; "" when it may be one or cannot be opened (the reader then
// says so itself).
std::string DamageOfFile(const std::string& path, ThumbFormatIndex index) {
  try {
    if (!rt::IsRegularFile(path)) return "";  // never opens a pipe or a device
    rt::BinaryFile file(path, rt::BinaryFile::Mode::Read);
    return sourcecheck::DamageOf(EngineFormatCode(index), file.Length(), [&file](int64_t offset, size_t count) {
      return file.ReadAt(offset, count);
    });
  } catch (...) {
    return "";
  }
}

// Whether the points drawn, and the size the reader found, fit the largest
// hoop by far: points spread wider are damage read as a design.
bool SpreadIsPlausible(const std::vector<StitchBlock>& blocks, int32_t width, int32_t height) {
  if (!sourcecheck::SizeIsPlausible(width, height)) return false;
  int64_t minX = 0, maxX = 0, minY = 0, maxY = 0;
  bool first = true;
  for (const StitchBlock& block : blocks)
    for (const ThumbPoint& p : block.points) {
      if (first || p.x < minX) minX = p.x;
      if (first || p.x > maxX) maxX = p.x;
      if (first || p.y < minY) minY = p.y;
      if (first || p.y > maxY) maxY = p.y;
      first = false;
    }
  return sourcecheck::SizeIsPlausible(static_cast<double>(maxX - minX), static_cast<double>(maxY - minY));
}

}  // namespace

int32_t CThumbDesign::LoadThumbDesign(const std::string& path) {
  ClearDesign();
  const ThumbFormatIndex index = GetThumbFormat(path);
  const ReaderEntry* reader = FindReader(index);
  if (!reader) return kThumbNoReader;
  // The design's sidecars colour it: a pair a killed conversion left
  // unfinished is settled first.
  rt::SettleDesignPairOf(path);
  // A file the engine refuses as damaged is no design to draw either.
  if (!DamageOfFile(path, index).empty()) return kThumbUnreadable;
  DesignBuilder builder(*this);
  try {
    int32_t result = reader->read(path, builder);
    if (result == kThumbLoaded && !SpreadIsPlausible(blocks_, width_, height_)) {
      ClearDesign();
      return kThumbUnreadable;
    }
    return result;
  } catch (const std::bad_alloc&) {
    return reader->noMemoryResult;
  } catch (...) {
    return kThumbUnreadable;
  }
}

void CThumbDesign::ClearDesign() {
  blocks_.clear();
  blocks_.shrink_to_fit();
  width_ = kClearedSize;
  height_ = kClearedSize;
}

int32_t CThumbDesign::BlockPointCount(int32_t n) const {
  if (n < 1 || n > colours_ || static_cast<size_t>(n) > pointCounts_.size()) return -1;
  return pointCounts_[static_cast<size_t>(n) - 1];
}

int16_t CThumbDesign::Colours() const { return Saturate16(colours_); }
int16_t CThumbDesign::NeedleChanges() const { return Saturate16(needleChanges_); }

const CThumbDesign::PaletteSlot* CThumbDesign::SelectedSlot() const {
  if (colourNumber_ < 1 || static_cast<size_t>(colourNumber_) > palette_.size()) return nullptr;
  return &palette_[static_cast<size_t>(colourNumber_) - 1];
}

int16_t CThumbDesign::PaletteByte(int component) const {
  const PaletteSlot* slot = SelectedSlot();
  return slot ? static_cast<int16_t>((slot->colour >> (8 * component)) & 0xFF) : 0;
}

int16_t CThumbDesign::PaletteColour() const {
  const PaletteSlot* slot = SelectedSlot();
  return slot ? Saturate16(slot->number) : 0;
}

int CThumbDesign::DrawDesign(ThumbCanvas& canvas, const ThumbRect& rect) {
  canvas.Fill(rect, backColor_);
  if (rect.Width() <= 0 || rect.Height() <= 0) return 1;
  MappingRequest request;
  request.width = rect.Width();
  request.height = rect.Height();
  request.designWidth = width_;
  request.designHeight = height_;
  request.drawMode = drawMode_;
  request.borderSize = borderSize_;
  request.pixelOffsetX = offsetX_;
  request.pixelOffsetY = offsetY_;
  request.printerRatioX = ratioX_;
  request.printerRatioY = ratioY_;
  ThumbMapping mapping = ComputeMapping(request);
  borderSize_ = request.borderSize;
  canvas.SetMapping(mapping);
  DrawBlocks(canvas);
  return 1;
}

// Every block with a colour of its own changes the pen, drawn or not, so a
// following block that keeps the pen draws in the colour before it.
void CThumbDesign::DrawBlocks(ThumbCanvas& canvas) const {
  ThumbColour original = canvas.Pen();
  for (const StitchBlock& block : blocks_) {
    if (block.colour != kKeepPen) canvas.SelectPen(block.colour);
    if (drawNeedle_ == 0 || drawNeedle_ == block.number)
      canvas.Polyline(block.points.data(), block.points.size());
  }
  canvas.SelectPen(original);
}

}  // namespace thumb
