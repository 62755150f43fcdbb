// DSZ, T04, T05 and KSM: |Y| and |X| in seven bits each, then the flag byte.
#include "Readers.h"
#include "ThreeByteFamily.h"

namespace thumb {
namespace {

constexpr size_t kDszHeaderBytes = 512;
constexpr size_t kWrapperHeaderBytes = 12;
constexpr uint8_t kDszEnd = 0x90;
constexpr uint8_t kXNegative = 0x40;
constexpr uint8_t kYNegative = 0x20;
constexpr int kKsmColourChange = 0x1B;
constexpr int kKsmFirstControlCode = 28;
constexpr int kKsmStartCode = 7;
constexpr int kKsmEndCode = 8;
constexpr int kKsmJumpOnCode = 23;

ThreeByteRecord DecodeDsz(const uint8_t* r) {
  return SignedRecord(r[1] & 0x7F, r[0] & 0x7F, r[2], kXNegative, kYNegative);
}

int Code(uint8_t f) { return f & 0x1F; }
// Codes 2 to 14, and 0F and 13 for the needles past the sixth.
bool IsDszColourChange(uint8_t f) { return (Code(f) >= 2 && Code(f) <= 15) || Code(f) == 19; }
bool IsDszEnd(uint8_t f) { return f == kDszEnd; }
bool IsDszStitch(uint8_t f) { return f != kDszEnd && (Code(f) == 0 || (Code(f) >= 16 && !IsDszColourChange(f))); }
bool EndsDszBlock(uint8_t f) { return IsDszColourChange(f) || f == kDszEnd; }
// Our 9B and the needle codes of other programs (8B to 92, 9D, 9E).
bool IsKsmColourChange(uint8_t f) {
  int code = Code(f);
  return code == kKsmColourChange || (code >= 11 && code <= 18) || code == 29 || code == 30;
}
// KSM's control records mark modes and colour changes; they draw nothing.
bool IsKsmControl(uint8_t f) { return IsKsmColourChange(f) || Code(f) >= kKsmFirstControlCode; }
// The start record and the first needle chosen before any stitch.
bool LeadsIntoKsm(uint8_t f) { return Code(f) == kKsmStartCode || IsKsmControl(f); }

// The KSM records that may sew: plain moves, 98 and 99 (97 and the start
// record only travel, and the control records move nothing).
bool IsKsmStitch(uint8_t f) {
  int code = Code(f);
  return !IsKsmControl(f) && code != kKsmStartCode && code != kKsmEndCode && code != kKsmJumpOnCode;
}

ThreeByteRules DszRules(size_t header, size_t keepAbove) {
  ThreeByteRules rules = EndMarkedRules({DecodeDsz, IsDszEnd, EndsDszBlock, IsDszColourChange}, header, keepAbove);
  rules.makesStitch = IsDszStitch;
  return rules;
}

}  // namespace

int32_t ReadDsz(const std::string& path, DesignBuilder& out) {
  return ReadThreeByteDesign(path, DszRules(kDszHeaderBytes, 0), out);
}

int32_t ReadT04(const std::string& path, DesignBuilder& out) {
  return ReadThreeByteDesign(path, DszRules(kWrapperHeaderBytes, 1), out);
}

int32_t ReadT05(const std::string& path, DesignBuilder& out) {
  return ReadThreeByteDesign(path, DszRules(kWrapperHeaderBytes, 1), out);
}

int32_t ReadKsm(const std::string& path, DesignBuilder& out) {
  ThreeByteRules rules = DszRules(kDszHeaderBytes, 1);
  rules.isEndMark = nullptr;
  rules.endsBlock = IsKsmColourChange;
  rules.isColourChange = IsKsmColourChange;
  rules.stopsReading = nullptr;
  rules.stepsOverOpening = true;
  rules.makesNoPoint = IsKsmControl;
  rules.leadsIn = LeadsIntoKsm;
  rules.makesStitch = IsKsmStitch;
  return ReadThreeByteDesign(path, rules, out);
}

}  // namespace thumb
