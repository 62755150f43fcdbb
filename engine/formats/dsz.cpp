// DSZ: ZSK's 3-byte records, whose colour changes may carry a machine code.
// Also the record coding of T04, T05 and the moves of KSM.
#include <cstdlib>

#include "TajimaRecords.h"
#include "TripleSteps.h"

namespace engine {
namespace {

constexpr uint8_t kDszMarker = 0x80;
constexpr uint8_t kDszXNegative = 0x40;
constexpr uint8_t kDszYNegative = 0x20;
constexpr uint8_t kDszKindMask = 0x1F;
constexpr uint8_t kDszJump = 1;
constexpr uint8_t kDszPlainColour = 3;
constexpr uint8_t kDszLastColour = 14;
// Needles past the sixth: 0F, and 13 (alone, or as the prefix of the code of
// the record after it).
constexpr uint8_t kDszSeventhNeedle = 15;
constexpr uint8_t kDszHighNeedles = 19;
constexpr uint8_t kMagnitudeMask = 0x7F;

// Colour changes with a machine code: record type and its DSZ kind.
struct DszMachineCode {
  int16_t recordType;
  uint8_t kind;
};
constexpr DszMachineCode kDszMachineCodes[] = {
    {23, 2}, {24, 5}, {25, 7}, {26, 9}, {27, 11}, {28, 13},
};

}  // namespace

TripleRecord KsmMoveRecord(int16_t deltaY, int16_t deltaX) {
  TripleRecord record;
  record.byte1 = uint8_t(std::abs(deltaY) & kMagnitudeMask);
  record.byte2 = uint8_t(std::abs(deltaX) & kMagnitudeMask);
  record.byte3 = kDszMarker;
  if (deltaX < 0) record.byte3 |= kDszXNegative;
  if (deltaY < 0) record.byte3 |= kDszYNegative;
  return record;
}

TripleRecord EncodeDszRecord(int16_t recordType, int16_t deltaY, int16_t deltaX) {
  TripleRecord record = KsmMoveRecord(deltaY, deltaX);
  if (recordType == 1) record.byte3 += kDszJump;
  if (recordType == 2) record.byte3 += kDszPlainColour;
  for (const DszMachineCode& code : kDszMachineCodes)
    if (code.recordType == recordType) record.byte3 += code.kind;
  // DSZ has no code for machine colour changes 29 and 30: they are sewn as
  // plain colour changes rather than lost as stitches.
  if (recordType == 29 || recordType == 30) record.byte3 += kDszPlainColour;
  return record;
}

DecodedRecord ReadDszRecord(const TripleRecord& record, bool keepMachineCodes) {
  DecodedRecord decoded;
  if (record.byte3 == kDszEndRecord.byte3) {
    decoded.end = true;
    return decoded;
  }
  decoded.deltaY = int16_t(record.byte1 & kMagnitudeMask);
  decoded.deltaX = int16_t(record.byte2 & kMagnitudeMask);
  if (record.byte3 & kDszYNegative) decoded.deltaY = int16_t(-decoded.deltaY);
  if (record.byte3 & kDszXNegative) decoded.deltaX = int16_t(-decoded.deltaX);
  uint8_t kind = record.byte3 & kDszKindMask;
  if (kind == kDszJump) {
    decoded.recordType = 1;
  } else if ((kind >= 2 && kind <= kDszLastColour) || kind == kDszSeventhNeedle || kind == kDszHighNeedles) {
    decoded.recordType = 2;
    decoded.newColour = true;
    if (keepMachineCodes) {
      for (const DszMachineCode& code : kDszMachineCodes)
        if (code.kind == kind) decoded.recordType = code.recordType;
      // Code 2 carries the first needle's colour on: it opens no new block.
      if (kind == 2) decoded.newColour = false;
    }
  }
  return decoded;
}

}  // namespace engine

namespace engine::formats {
namespace {

constexpr int64_t kWrappedFirstRecordEnd = 12 + 3;

// T04 and T05 begin with the wrapper's start record 81 00 00, which in the DSZ
// layout would read as a stitch of 0.1 mm up and shift the whole design.
bool IsWrapperStartRecord(const Conversion& c, const TripleRecord& record) {
  bool wrapped = c.originalSourceCode == kT04 || c.originalSourceCode == kT05;
  return wrapped && c.source.Tell() == kWrappedFirstRecordEnd && record == kWrapperStartRecord;
}

struct DszReadState : FormatScratch {
  ColourChangeGate gate;
};

bool DszStitchFollows(Conversion& c) {
  bool keep = c.destCode == kQep;
  return StitchBeforeChangeOrEnd(c, [keep](const TripleRecord& r) { return VerdictOf(ReadDszRecord(r, keep)); });
}

class DszFormat : public FormatSteps {
 public:
  const char* Name() const override { return "DSZ"; }
  bool GetsColourOverrideFile() const override { return true; }
  bool HasTextHeader() const override { return true; }

  ReadOutcome ReadRecord(Conversion& c) const override {
    std::optional<TripleRecord> record = ReadTriple(c);
    if (!record) return ReadOutcome::End;
    if (IsWrapperStartRecord(c, *record)) return ReadOutcome::Dropped;
    // Only the pivot keeps the machine codes; every other format takes plain
    // colour changes.
    DecodedRecord decoded = ReadDszRecord(*record, c.destCode == kQep);
    GateColourChange(c, c.Scratch<DszReadState>().gate, decoded, DszStitchFollows);
    return TakeDecoded(c, decoded);
  }

  void EncodeRecord(Conversion& c) const override {
    WriteTriple(c, EncodeDszRecord(EncodedType(c), c.deltaY, c.deltaX));
  }

  void WriteEndRecord(Conversion& c) const override { WriteTriple(c, kDszEndRecord); }
};

}  // namespace

const FormatSteps& DszSteps() {
  static const DszFormat steps;
  return steps;
}

}  // namespace engine::formats
