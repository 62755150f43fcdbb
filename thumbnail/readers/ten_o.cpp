// 10O: the flag byte first, then |Y| and |X| in full bytes.
#include "Readers.h"
#include "ThreeByteFamily.h"

namespace thumb {
namespace {

// Describes a format of headerless 3-byte records as a rule set; ReadThreeByteDesign does the
// reading and its result is returned unchanged.
constexpr size_t kTenOMinimumBytes = 3;
constexpr uint8_t kXNegative = 0x20;
constexpr uint8_t kYNegative = 0x40;
constexpr uint8_t kColourChange = 0x04;

ThreeByteRecord Decode10o(const uint8_t* r) {
  return SignedRecord(r[2], r[1], r[0], kXNegative, kYNegative);
}

bool Is10oColourChange(uint8_t f) { return (f & kColourChange) != 0; }

}  // namespace

int32_t Read10o(const std::string& path, DesignBuilder& out) {
  ThreeByteRules rules;
  rules.decode = Decode10o;
  rules.minimumLength = kTenOMinimumBytes;
  rules.firstRecord = 0;
  // One test fills both roles, so the record that ends a block also counts as a colour change.
  rules.endsBlock = Is10oColourChange;
  rules.isColourChange = Is10oColourChange;
  rules.keepAbove = 1;
  rules.stepsOverOpening = true;
  return ReadThreeByteDesign(path, rules, out);
}

}  // namespace thumb
