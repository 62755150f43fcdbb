// Loading a design: the one place that knows both the design and the readers
// that fill it, so the design itself stays below its readers.
#include <iterator>
#include <new>

#include "BinaryFile.h"
#include "DesignPairJournal.h"
#include "DesignSourceCheck.h"
#include "FileSystem.h"
#include "ThumbDesign.h"
#include "ThumbFormat.h"
#include "readers/Readers.h"

namespace thumb {
namespace {

// The engine's DesignFormatCode of each reader index, by which the damaged
// file rules the engine refuses a source with are found.
int16_t EngineFormatCode(ThumbFormatIndex index) {
  using namespace sourcecheck;
  // In ThumbFormatIndex order, from kThumbVst to kThumbVp3.
  static constexpr int16_t kCodes[] = {kVst, kQep, kExp, kDst, kXxx, kJef, kSew, kEmd, kUxx,
                                       k10o, kPcm, kPcs, kPes, kShv, kTap, kKsm, kDsb, kDsz,
                                       kT01, kT03, kT04, kT05, kHus, kVip, kVp3};
  static_assert(std::size(kCodes) == kThumbVp3 + 1, "one code for every reader index");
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

}  // namespace thumb
