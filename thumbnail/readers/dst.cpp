// DST, TAP and T01: records whose displacements are sums of balanced-ternary
// digits spread over the three bytes; the third byte also carries the type.
#include <array>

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

struct ByteMove {
  int8_t x = 0, y = 0;
};
using ByteMoves = std::array<ByteMove, 256>;

// What each value of one record byte adds; a large design is decoded several
// times over, so the digits are summed once here rather than per record.
template <size_t N>
constexpr ByteMoves MovesOf(const Digit (&digits)[N], int scale) {
  ByteMoves moves{};
  for (int value = 0; value < 256; ++value)
    for (const Digit& d : digits)
      if (value & d.bit) {
        moves[value].x = static_cast<int8_t>(moves[value].x + scale * d.x);
        moves[value].y = static_cast<int8_t>(moves[value].y + scale * d.y);
      }
  return moves;
}
constexpr ByteMoves kFirstByteMoves = MovesOf(kLowDigits, 1);
constexpr ByteMoves kSecondByteMoves = MovesOf(kLowDigits, 3);
constexpr ByteMoves kThirdByteMoves = MovesOf(kHighDigits, 1);

ThreeByteRecord DecodeDst(const uint8_t* r) {
  const ByteMove &a = kFirstByteMoves[r[0]], &b = kSecondByteMoves[r[1]], &c = kThirdByteMoves[r[2]];
  return {static_cast<int16_t>(a.x + b.x + c.x), static_cast<int16_t>(a.y + b.y + c.y), r[2]};
}

bool IsDstEnd(uint8_t f) { return f == kDstEnd; }
bool EndsDstBlock(uint8_t f) { return f >= kDstColourChangeClass; }
bool IsDstColourChange(uint8_t f) { return f >= kDstColourChangeClass && f != kDstEnd; }

ThreeByteRules DstRules(size_t header, size_t keepAbove) {
  return EndMarkedRules({DecodeDst, IsDstEnd, EndsDstBlock, IsDstColourChange}, header, keepAbove);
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
