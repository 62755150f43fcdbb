// KSM: DSZ moves with control records that switch a jump mode on and off.
#include "TajimaRecords.h"
#include "TripleSteps.h"

namespace engine {
namespace {

constexpr uint8_t kKsmKindMask = 0x1F;
constexpr uint8_t kKsmEndKind = 8;
constexpr uint8_t kKsmLastKnownKind = 27;
constexpr uint8_t kKsmColourKind = 27;
constexpr uint8_t kKsmJumpOffBits = 0x18;
constexpr uint8_t kKsmJumpOnBits = 0x03;
constexpr uint8_t kMagnitudeMask = 0x7F;
constexpr uint8_t kKsmXNegative = 0x40;
constexpr uint8_t kKsmYNegative = 0x20;

}  // namespace

DecodedRecord ReadKsmRecord(const TripleRecord& record, bool& jumpMode) {
  DecodedRecord decoded;
  uint8_t kind = record.byte3 & kKsmKindMask;
  if (record.byte3 == kKsmEndRecord.byte3 || kind == kKsmEndKind) {
    decoded.end = true;
    return decoded;
  }
  if (kind > kKsmLastKnownKind) {
    decoded.skip = true;
    return decoded;
  }
  decoded.deltaY = int16_t(record.byte1 & kMagnitudeMask);
  decoded.deltaX = int16_t(record.byte2 & kMagnitudeMask);
  if (record.byte3 & kKsmYNegative) decoded.deltaY = int16_t(-decoded.deltaY);
  if (record.byte3 & kKsmXNegative) decoded.deltaX = int16_t(-decoded.deltaX);
  // The tests run one after another and the last that matches decides, so
  // 98 switches jump mode off and 9B is a colour change that leaves it on.
  if (jumpMode) decoded.recordType = 1;
  if ((kind & kKsmJumpOffBits) == kKsmJumpOffBits) {
    jumpMode = false;
    decoded.recordType = 0;
  }
  if ((kind & kKsmJumpOnBits) == kKsmJumpOnBits) {
    jumpMode = true;
    decoded.recordType = 1;
  }
  if (kind == kKsmColourKind) {
    decoded.recordType = 2;
    decoded.newColour = true;
  }
  return decoded;
}

}  // namespace engine

namespace engine::formats {
namespace {

struct KsmReadState : FormatScratch {
  bool jumpMode = false;
};

struct KsmWriteState : FormatScratch {
  bool jumpMode = true;  // the start record 00 00 87 switches it on
};

class KsmFormat : public FormatSteps {
 public:
  const char* Name() const override { return "KSM"; }

  ReadOutcome ReadRecord(Conversion& c) const override {
    std::optional<TripleRecord> record = ReadTriple(c);
    if (!record) return ReadOutcome::End;
    return TakeDecoded(c, ReadKsmRecord(*record, c.Scratch<KsmReadState>().jumpMode));
  }

  void EncodeRecord(Conversion& c) const override {
    KsmWriteState& s = c.Scratch<KsmWriteState>();
    int16_t type = EncodedType(c);
    bool colourChange = IsColourChangeType(type);
    if (colourChange) WriteTriple(c, kKsmColourRecord);
    if (type == kJump && !s.jumpMode) {
      WriteTriple(c, kKsmJumpOnRecord);
      s.jumpMode = true;
    }
    if (type == kStitch && s.jumpMode) {
      WriteTriple(c, kKsmJumpOffRecord);
      s.jumpMode = false;
    }
    WriteTriple(c, KsmMoveRecord(c.deltaY, c.deltaX));
    // The colour record left jump mode on; the next stitch must not be a jump.
    if (colourChange) {
      WriteTriple(c, kKsmJumpOffRecord);
      s.jumpMode = false;
    }
  }

  void WriteEndRecord(Conversion& c) const override {
    WriteTriple(c, kKsmFirstEndRecord);
    WriteTriple(c, kKsmEndRecord);
  }
};

}  // namespace

const FormatSteps& KsmSteps() {
  static const KsmFormat steps;
  return steps;
}

}  // namespace engine::formats
