// DSB: Barudan's 3-byte records. Also the record coding of T03 and U??.
#include <cstdlib>

#include "TajimaRecords.h"

namespace engine {
namespace {

constexpr uint8_t kDsbMarker = 0x80;
constexpr uint8_t kDsbYNegative = 0x40;
constexpr uint8_t kDsbXNegative = 0x20;
constexpr uint8_t kDsbKindMask = 0x1F;
constexpr uint8_t kDsbJump = 0x01;
constexpr uint8_t kDsbFirstColour = 8;   // colour changes are 8 to 17
constexpr uint8_t kDsbLastColour = 17;
constexpr uint8_t kMagnitudeMask = 0x7F;

}  // namespace

TripleRecord EncodeDsbRecord(int16_t recordType, int16_t deltaY, int16_t deltaX) {
  TripleRecord record;
  record.byte1 = kDsbMarker;
  if (deltaY < 0) record.byte1 |= kDsbYNegative;
  if (deltaX < 0) record.byte1 |= kDsbXNegative;
  if (recordType == 1) record.byte1 += kDsbJump;
  // The machine code of a colour change picks the needle: 23..30 give 8..15.
  if (recordType == 2) record.byte1 += kDsbFirstColour;
  if (recordType >= 23 && recordType <= 30) record.byte1 += uint8_t(recordType - 15);
  record.byte2 = uint8_t(std::abs(deltaY) & kMagnitudeMask);
  record.byte3 = uint8_t(std::abs(deltaX) & kMagnitudeMask);
  return record;
}

DecodedRecord ReadDsbRecord(const TripleRecord& record) {
  DecodedRecord decoded;
  if (record.byte1 == kDsbEndRecord.byte1) {
    decoded.end = true;
    return decoded;
  }
  decoded.deltaY = int16_t(record.byte2 & kMagnitudeMask);
  decoded.deltaX = int16_t(record.byte3 & kMagnitudeMask);
  if (record.byte1 & kDsbYNegative) decoded.deltaY = int16_t(-decoded.deltaY);
  if (record.byte1 & kDsbXNegative) decoded.deltaX = int16_t(-decoded.deltaX);
  uint8_t kind = record.byte1 & kDsbKindMask;
  if (kind == kDsbJump) decoded.recordType = 1;
  if (kind >= kDsbFirstColour && kind <= kDsbLastColour) {
    decoded.recordType = 2;
    decoded.newColour = true;
  }
  return decoded;
}

}  // namespace engine
