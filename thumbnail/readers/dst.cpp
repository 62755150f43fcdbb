// DST, TAP and T01: records whose displacements are sums of balanced-ternary
// digits spread over the three bytes; the third byte also carries the type.
#include "Readers.h"
#include "ThreeByteFamily.h"

namespace thumb {
namespace {

constexpr size_t kDstHeaderBytes = 512;
constexpr size_t kT01HeaderBytes = 12;
constexpr uint8_t kDstEnd = 0xF3;
constexpr uint8_t kDstColourChangeClass = 0xC0;

struct Digit {
  uint8_t bit;
  int8_t x, y;
};
// The digits of b0; b1 carries the same at three times the value.
constexpr Digit kLowDigits[] = {{0x80, 0, 1},  {0x40, 0, -1}, {0x20, 0, 9}, {0x10, 0, -9},
                                {0x08, -9, 0}, {0x04, 9, 0},  {0x02, -1, 0}, {0x01, 1, 0}};
constexpr Digit kHighDigits[] = {{0x20, 0, 81}, {0x10, 0, -81}, {0x08, -81, 0}, {0x04, 81, 0}};

ThreeByteRecord DecodeDst(const uint8_t* r) {
  int x = 0, y = 0;
  for (const Digit& d : kLowDigits) {
    if (r[0] & d.bit) x += d.x, y += d.y;
    if (r[1] & d.bit) x += 3 * d.x, y += 3 * d.y;
  }
  for (const Digit& d : kHighDigits)
    if (r[2] & d.bit) x += d.x, y += d.y;
  return {static_cast<int16_t>(x), static_cast<int16_t>(y), r[2]};
}

bool IsDstEnd(uint8_t f) { return f == kDstEnd; }
bool EndsDstBlock(uint8_t f) { return f >= kDstColourChangeClass; }
bool IsDstColourChange(uint8_t f) { return f >= kDstColourChangeClass && f != kDstEnd; }

ThreeByteRules DstRules(size_t header, size_t keepAbove) {
  ThreeByteRules rules;
  rules.decode = DecodeDst;
  rules.minimumLength = header;
  rules.firstRecord = header;
  rules.isEndMark = IsDstEnd;
  rules.endsBlock = EndsDstBlock;
  rules.isColourChange = IsDstColourChange;
  rules.stopsReading = IsDstEnd;
  rules.keepAbove = keepAbove;
  return rules;
}

}  // namespace

int32_t ReadDst(const std::string& path, DesignBuilder& out) {
  ThreeByteRules rules = DstRules(kDstHeaderBytes, 0);
  rules.cyclesDefaultColours = true;
  return ReadThreeByteDesign(path, rules, out);
}

int32_t ReadTap(const std::string& path, DesignBuilder& out) {
  return ReadThreeByteDesign(path, DstRules(0, 1), out);
}

int32_t ReadT01(const std::string& path, DesignBuilder& out) {
  return ReadThreeByteDesign(path, DstRules(kT01HeaderBytes, 0), out);
}

}  // namespace thumb
