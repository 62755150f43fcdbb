// HUS: the shared HUS/VIP container with HusThreads numbers as its colours.
#include "../ThreadColours.h"
#include "HusVipDesign.h"
#include "Readers.h"

namespace thumb {
namespace {

constexpr size_t kHusHeaderBytes = 42;
constexpr int64_t kColourCountAt = 8;   // 16-bit
constexpr int64_t kThreadNumbersAt = 42;  // 16-bit each, entry less one

}  // namespace

int32_t ReadHus(const std::string& path, DesignBuilder& out) {
  std::string bytes;
  if (int32_t r = ReadDesignBytes(path, kHusHeaderBytes, bytes); r != kThumbLoaded) return r;
  DesignBytes file(bytes);
  HusVipSections sections = ExpandHusVipSections(file);
  out.ResetFigures();
  const int32_t colourCount = file.U16(kColourCountAt);
  auto thread = [&](int32_t k) {
    int64_t at = kThreadNumbersAt + 2 * int64_t{k};
    if (k >= colourCount || !file.Has(at, 2)) return PecThreadColour(k + 1);
    return HusThreadColour(file.U16(at));
  };
  HusVipRules rules;
  rules.draws = [](uint8_t) { return true; };
  rules.openingChangeStitches = 1;
  // The first block takes thread 0; a change met after n blocks takes thread n + 1.
  rules.colour = [&](int32_t changes, int32_t blocks) { return thread(changes == 0 ? 0 : blocks + 1); };
  ReadHusVipBlocks(file, sections, rules, out);
  return kThumbLoaded;
}

}  // namespace thumb
