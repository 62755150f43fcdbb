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

ThreeByteRecord DecodeDsz(const uint8_t* r) {
  return SignedRecord(r[1] & 0x7F, r[0] & 0x7F, r[2], kXNegative, kYNegative);
}

int Code(uint8_t f) { return f & 0x1F; }
bool IsDszColourChange(uint8_t f) { return Code(f) >= 2 && Code(f) <= 14; }
bool IsDszEnd(uint8_t f) { return f == kDszEnd; }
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

ThreeByteRules DszRules(size_t header, size_t keepAbove) {
  return EndMarkedRules({DecodeDsz, IsDszEnd, EndsDszBlock, IsDszColourChange}, header, keepAbove);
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
  return ReadThreeByteDesign(path, rules, out);
}

}  // namespace thumb
