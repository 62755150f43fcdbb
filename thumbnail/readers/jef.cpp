// JEF: the stitch offset at 0, thread numbers in 32-bit entries from 116, and
// the stitches as pairs from that offset.
#include "DesignBytes.h"
#include "JanomePairs.h"
#include "Readers.h"

namespace thumb {
namespace {

constexpr size_t kJefMinimumBytes = 4;
constexpr int64_t kStitchOffsetOffset = 0;  // 32-bit
constexpr int64_t kThreadTableOffset = 116;
constexpr int64_t kThreadEntryBytes = 4;  // the low byte holds the number

}  // namespace

int32_t ReadJef(const std::string& path, DesignBuilder& out) {
  std::string bytes;
  if (int32_t r = ReadDesignBytes(path, kJefMinimumBytes, bytes); r != kThumbLoaded) return r;
  DesignBytes file(bytes);
  int64_t start = file.U32(kStitchOffsetOffset);
  if (start > file.Size() || (file.Size() - start) % 2 != 0) return kThumbUnreadable;
  out.ResetFigures();
  auto threadNumber = [&](int32_t k) -> int32_t {
    int64_t at = kThreadTableOffset + kThreadEntryBytes * k;
    return file.Has(at, 1) ? file.S8(at) : k + 1;
  };
  ReadJanomePairs(StitchPairs(file, start), threadNumber, out);
  return kThumbLoaded;
}

}  // namespace thumb
