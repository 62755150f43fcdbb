/*
 * Turns a byte triple into one coordinate: a signed whole byte times 427, a middle part in steps
 * of 5, less the origin of the axis, plus a correction of 0 to 4. PCM keeps the whole byte first
 * and the fraction last, PCS the other way round, and the whole byte doubles as the kind.
 */
#include "PfaffCoordinates.h"

namespace thumb {
namespace {

constexpr int32_t kWholeStep = 427;  // of the signed whole byte
constexpr int32_t kThirdStep = 5;    // of the middle byte, in thirds
constexpr int32_t kOriginX = 600, kOriginY = 575;
constexpr size_t kYTripleAt = 4;

constexpr uint8_t kFractions[] = {0, 51, 102, 153, 204};
// Row: kind 0 to 2; column: the fraction of kFractions.
constexpr int32_t kCorrections[3][5] = {{0, 2, 4, 1, 3}, {3, 0, 2, 4, 1}, {1, 3, 0, 2, 4}};

struct PcsFractionFix {
  uint8_t written, meant;
};
constexpr PcsFractionFix kPcsFractionFixes[] = {{205, 204}, {154, 153}};

uint8_t ByteAt(const std::string& buffer, size_t at) { return static_cast<uint8_t>(buffer[at]); }

int32_t Decode(std::string& buffer, size_t triple, int32_t mode, int32_t origin) {
  uint8_t b0 = ByteAt(buffer, triple), b1 = ByteAt(buffer, triple + 1), b2 = ByteAt(buffer, triple + 2);
  // The division drops the remainder: a middle byte of 100 gives 33 steps, 165.
  int32_t thirds = kThirdStep * (b1 / 3);
  // For X, the bytes 1, 100, 102 give 427 + 165 - 600 = -8, and row 1, column 2 adds 2, so -6.
  if (mode == kPfaffModePcm)
    return PfaffFraction(b0, b2, kWholeStep * static_cast<int8_t>(b0) + thirds - origin);
  if (mode != kPfaffModePcs) return PfaffFraction(b2, b0, 0);
  for (const PcsFractionFix& fix : kPcsFractionFixes)
    if (b0 == fix.written) {
      b0 = fix.meant;
      buffer[triple] = static_cast<char>(fix.meant);
    }
  return PfaffFraction(b2, b0, kWholeStep * static_cast<int8_t>(b2) + thirds - origin);
}

}  // namespace

int32_t PfaffFraction(uint8_t kind, uint8_t fraction, int32_t value) {
  // Only whole bytes 0 to 2 have a row; the others, negative ones included, stay uncorrected.
  if (kind > 2) return value;
  for (size_t column = 0; column < sizeof kFractions; ++column)
    if (fraction == kFractions[column]) return value + kCorrections[kind][column];
  return value;
}

int32_t DecodePfaffX(std::string& buffer, size_t record, int32_t mode) {
  return Decode(buffer, record, mode, kOriginX);
}

int32_t DecodePfaffY(std::string& buffer, size_t record, int32_t mode) {
  return Decode(buffer, record + kYTripleAt, mode, kOriginY);
}

}  // namespace thumb
