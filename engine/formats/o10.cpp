// 10O: Toyota's 3-byte records, flags in the first byte and no end record.
#include <cstdlib>

#include "TajimaRecords.h"
#include "TripleSteps.h"

namespace engine {
namespace {

constexpr uint8_t k10oMarker = 0x80;
constexpr uint8_t k10oYNegative = 0x40;
constexpr uint8_t k10oXNegative = 0x20;
constexpr uint8_t k10oJump = 0x10;
constexpr uint8_t k10oColourBit = 0x04;
constexpr uint8_t k10oColourWritten = 0x05;
// 10O files of other programs end with this record; machines expect it.
constexpr TripleRecord k10oEndRecord{0x87, 0x00, 0x00};

}  // namespace

TripleRecord Encode10oRecord(int16_t recordType, int16_t deltaY, int16_t deltaX) {
  TripleRecord record;
  record.byte1 = k10oMarker;
  if (deltaY < 0) record.byte1 |= k10oYNegative;
  if (deltaX < 0) record.byte1 |= k10oXNegative;
  if (recordType == 1) record.byte1 += k10oJump;
  if (recordType == 2) record.byte1 += k10oColourWritten;
  record.byte2 = uint8_t(std::abs(deltaY));
  record.byte3 = uint8_t(std::abs(deltaX));
  return record;
}

DecodedRecord Read10oRecord(const TripleRecord& record) {
  DecodedRecord decoded;
  decoded.deltaY = record.byte2;
  decoded.deltaX = record.byte3;
  if (record.byte1 & k10oYNegative) decoded.deltaY = int16_t(-decoded.deltaY);
  if (record.byte1 & k10oXNegative) decoded.deltaX = int16_t(-decoded.deltaX);
  if (record.byte1 & k10oColourBit) {
    decoded.recordType = 2;
    decoded.newColour = true;
  }
  // A jump bit beside the colour bit makes a jump; the block is still counted.
  if (record.byte1 & k10oJump) decoded.recordType = 1;
  return decoded;
}

}  // namespace engine

namespace engine::formats {
namespace {

class TenOFormat : public FormatSteps {
 public:
  const char* Name() const override { return "10O"; }
  bool GetsColourOverrideFile() const override { return true; }

  ReadOutcome ReadRecord(Conversion& c) const override {
    std::optional<TripleRecord> record = ReadTriple(c);
    if (!record) return ReadOutcome::End;
    // The closing record is not a colour change: read as one, every 10O file
    // would gain an empty colour block at its end.
    if (*record == k10oEndRecord && c.source.Tell() >= c.sourceLength) return ReadOutcome::End;
    return TakeDecoded(c, Read10oRecord(*record));
  }

  void EncodeRecord(Conversion& c) const override {
    WriteTriple(c, Encode10oRecord(EncodedType(c), c.deltaY, c.deltaX));
  }

  void WriteEndRecord(Conversion& c) const override { WriteTriple(c, k10oEndRecord); }
};

}  // namespace

const FormatSteps& TenOSteps() {
  static const TenOFormat steps;
  return steps;
}

}  // namespace engine::formats
