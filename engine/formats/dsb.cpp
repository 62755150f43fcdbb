// DSB: Barudan's 3-byte records. Also the record coding of T03 and U??.
#include <cstdlib>

#include "ModuleState.h"
#include "Numbers.h"
#include "TajimaRecords.h"
#include "TripleSteps.h"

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

// Builds a sign and magnitude record: a stitch with dy = -5 and dx = 3 gives C0 05 03. Magnitudes
// are masked to seven bits, so a longer move must have been split before it gets here.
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
  // The first byte alone decides. This test must precede the kind: F8 has kind 24, which would
  // otherwise pass for a stitch.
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
  // The needle is not kept, as each of these kinds becomes type 2. A kind that is neither 1 nor in
  // this range stays a stitch.
  if (kind >= kDsbFirstColour && kind <= kDsbLastColour) {
    decoded.recordType = 2;
    decoded.newColour = true;
  }
  return decoded;
}

}  // namespace engine

namespace engine::formats {
namespace {

struct DsbReadState : FormatScratch {
  int offsetPass = 0;  // the pass whose first record has taken the pass offsets
  ColourChangeGate gate;
};

// The look-ahead GateColourChange calls; decoding here needs no state, so reading on leaves
// nothing to undo but the file position.
bool DsbStitchFollows(Conversion& c) {
  return StitchBeforeChangeOrEnd(c, [](const TripleRecord& r) { return VerdictOf(ReadDsbRecord(r)); });
}

struct DsbWriteState : FormatScratch {
  bool firstRecordSeen = false;
};

class DsbFormat : public FormatSteps {
 public:
  const char* Name() const override { return "DSB"; }
  bool GetsColourOverrideFile() const override { return true; }
  bool HasTextHeader() const override { return true; }
  ReadOutcome ReadRecord(Conversion& c) const override { return ReadDsbLayoutRecord(c); }
  void EncodeRecord(Conversion& c) const override { EncodeDsbLayoutRecord(c); }
  void WriteEndRecord(Conversion& c) const override { WriteTriple(c, kDsbEndRecord); }
  void WriteTrailer(Conversion& c) const override {
    if (c.wrapperOutput) PadWrapper(c);
  }
};

}  // namespace

ReadOutcome ReadDsbLayoutRecord(Conversion& c) {
  std::optional<TripleRecord> record = ReadTriple(c);
  if (!record) return ReadOutcome::End;
  DsbReadState& s = c.Scratch<DsbReadState>();
  DecodedRecord decoded = ReadDsbRecord(*record);
  // The gate comes before TakeDecoded, which would otherwise count a change that opens no block.
  GateColourChange(c, s.gate, decoded, DsbStitchFollows);
  ReadOutcome outcome = TakeDecoded(c, decoded);
  // The offsets go into the first record of each pass that is neither dropped nor the end, and
  // just once. Y is subtracted while X is added: a move of (10, 10) with offsets (4, 4) becomes
  // (14, 6).
  if (outcome == ReadOutcome::Record && s.offsetPass != c.pass) {
    s.offsetPass = c.pass;
    c.deltaX = rt::CheckInt16(c.deltaX + c.passOffsetX);
    c.deltaY = rt::CheckInt16(c.deltaY - c.passOffsetY);
  }
  return outcome;
}

void EncodeDsbLayoutRecord(Conversion& c) {
  int16_t type = EncodedType(c);
  DsbWriteState& s = c.Scratch<DsbWriteState>();
  if (!s.firstRecordSeen) {
    // Set whether or not a start record follows, so that one can only come before the very first
    // record.
    s.firstRecordSeen = true;
    // Barudan machines start on no needle: an empty first block selects one.
    if (c.module->barudanStartColour && !IsColourChangeType(type)) {
      WriteTriple(c, kDsbStartColourRecord);
      c.startColourWritten = true;
    }
  }
  // Uses the type from EncodedType, so pieces of a split colour change go out as jumps and do not
  // each select a needle.
  WriteTriple(c, EncodeDsbRecord(type, c.deltaY, c.deltaX));
}

const FormatSteps& DsbSteps() {
  static const DsbFormat steps;
  return steps;
}

}  // namespace engine::formats
