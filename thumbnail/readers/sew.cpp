// SEW: thread numbers in 16-bit entries from 2, embedded images, and the
// stitches as pairs from 7544.
#include "DesignBytes.h"
#include "JanomePairs.h"
#include "Readers.h"

namespace thumb {
namespace {

constexpr size_t kSewStitchOffset = 7544;
constexpr int64_t kThreadTableOffset = 2;
constexpr int64_t kThreadEntryBytes = 2;  // the low byte holds the number

}  // namespace

int32_t ReadSew(const std::string& path, DesignBuilder& out) {
  std::string bytes;
  if (int32_t r = ReadDesignBytes(path, kSewStitchOffset + 1, bytes); r != kThumbLoaded) return r;
  if ((bytes.size() - kSewStitchOffset) % 2 != 0) return kThumbUnreadable;
  DesignBytes file(bytes);
  out.ResetFigures();
  auto threadNumber = [&](int32_t k) -> int32_t {
    int64_t at = kThreadTableOffset + kThreadEntryBytes * k;
    return file.Has(at, 1) ? file.S8(at) : k + 1;
  };
  ReadJanomePairs(StitchPairs(file, static_cast<int64_t>(kSewStitchOffset)), threadNumber, out, true);
  return kThumbLoaded;
}

}  // namespace thumb
