// KSM: DSZ moves with control records that switch a jump mode on and off.
#include "TajimaRecords.h"
#include "TripleSteps.h"

namespace engine {
namespace {

constexpr uint8_t kKsmKindMask = 0x1F;
constexpr uint8_t kKsmEndKind = 8;
constexpr uint8_t kKsmLastKnownKind = 27;
constexpr uint8_t kKsmColourKind = 27;
constexpr uint8_t kKsmJumpOnKind = 23;   // 97
constexpr uint8_t kKsmJumpOffKind = 24;  // 98
constexpr uint8_t kKsmTravelStartKind = 25;  // 99
constexpr uint8_t kKsmJumpOffBits = 0x18;
constexpr uint8_t kKsmJumpOnBits = 0x03;
constexpr uint8_t kMagnitudeMask = 0x7F;
constexpr uint8_t kKsmXNegative = 0x40;
constexpr uint8_t kKsmYNegative = 0x20;

// The codes with which other programs select needles 1 to 8 (and further
// needles): each is a colour change, as is our own 9B.
bool IsNeedleCode(uint8_t kind) {
  return (kind >= 11 && kind <= 18) || kind == 29 || kind == 30 || kind == kKsmColourKind;
}

DecodedRecord MoveOf(const TripleRecord& record, bool jumpMode) {
  DecodedRecord decoded;
  decoded.deltaY = int16_t(record.byte1 & kMagnitudeMask);
  decoded.deltaX = int16_t(record.byte2 & kMagnitudeMask);
  if (record.byte3 & kKsmYNegative) decoded.deltaY = int16_t(-decoded.deltaY);
  if (record.byte3 & kKsmXNegative) decoded.deltaX = int16_t(-decoded.deltaX);
  decoded.recordType = jumpMode ? 1 : 0;
  return decoded;
}

bool Moves(const DecodedRecord& d) { return d.deltaX != 0 || d.deltaY != 0; }

}  // namespace

DecodedRecord KsmColourChange(KsmReaderState& state) {
  DecodedRecord change;
  change.recordType = 2;
  change.newColour = true;
  state.changeFollows = false;
  return change;
}

DecodedRecord ReadKsmRecord(const TripleRecord& record, KsmReaderState& state) {
  DecodedRecord decoded;
  uint8_t kind = record.byte3 & kKsmKindMask;
  if (record.byte3 == kKsmEndRecord.byte3 || kind == kKsmEndKind) {
    decoded.end = true;
    return decoded;
  }
  if (IsNeedleCode(kind)) {
    // The record's move comes first, then the change; the needle then travels
    // in jump mode to the next block. A needle chosen before the first stitch
    // is the first colour, not a change.
    decoded = MoveOf(record, state.jumpMode);
    bool change = state.begun;
    state.jumpMode = true;
    if (!change) {
      decoded.recordType = 1;
      decoded.skip = !Moves(decoded);
      return decoded;
    }
    if (Moves(decoded)) {
      state.changeFollows = true;
      return decoded;
    }
    return KsmColourChange(state);
  }
  decoded = MoveOf(record, state.jumpMode);
  // A code we do not know still moves the needle.
  if (kind > kKsmLastKnownKind) {
    decoded.skip = !Moves(decoded);
    if (decoded.recordType == 0 && !decoded.skip) state.begun = true;
    return decoded;
  }
  if ((kind & kKsmJumpOffBits) == kKsmJumpOffBits) {
    state.jumpMode = false;
    decoded.recordType = 0;
  }
  if ((kind & kKsmJumpOnBits) == kKsmJumpOnBits) {
    state.jumpMode = true;
    decoded.recordType = 1;
  }
  // A 99 that moves starts a travel: other programs move the needle up to the
  // records that follow (97, 80 ... 98) without sewing, and the same designs'
  // DST files have a jump there. One of no move is where the needle comes down.
  if (kind == kKsmTravelStartKind && Moves(decoded)) decoded.recordType = 1;
  // 97 and 98 without a move only switch the mode; other programs bring the
  // needle down with a 99 of no move.
  if ((kind == kKsmJumpOnKind || kind == kKsmJumpOffKind) && !Moves(decoded)) decoded.skip = true;
  // A plain record of no move at the end of a run of jumps is where other
  // programs bring the needle down; a jump of no move would be no record at all.
  if (kind == 0 && !Moves(decoded)) decoded.recordType = 0;
  if (decoded.recordType == 0 && !decoded.skip) state.begun = true;
  return decoded;
}

}  // namespace engine

namespace engine::formats {
namespace {

struct KsmReadState : FormatScratch {
  KsmReaderState reader;
};

// Whether a stitch comes after the colour change just read (the reader's state
// as it left that record) before the next change or the end.
bool KsmStitchFollows(Conversion& c, KsmReaderState after) {
  after.changeFollows = false;
  return StitchBeforeChangeOrEnd(c, [&after](const TripleRecord& r) {
    DecodedRecord d = ReadKsmRecord(r, after);
    if (d.end) return AheadVerdict::End;
    if (d.newColour || after.changeFollows) return AheadVerdict::Change;
    if (d.skip || d.recordType != 0) return AheadVerdict::Undecided;
    return AheadVerdict::Stitch;
  });
}

// A colour change with no stitch after it (before the end, say, as one
// program writes 9B right before its end records) selects a needle nothing is
// sewn with: it opens no block. Its move stays, as a jump.
DecodedRecord DropChangeWithoutStitches(Conversion& c, KsmReaderState& reader, DecodedRecord decoded) {
  bool change = decoded.newColour || reader.changeFollows;
  if (!change || KsmStitchFollows(c, reader)) return decoded;
  reader.changeFollows = false;
  if (decoded.newColour) {
    decoded.newColour = false;
    decoded.skip = true;
  }
  return decoded;
}

struct KsmWriteState : FormatScratch {
  bool jumpMode = true;  // the start record 00 00 87 switches it on
};

class KsmFormat : public FormatSteps {
 public:
  const char* Name() const override { return "KSM"; }
  bool GetsColourOverrideFile() const override { return true; }
  bool HasTextHeader() const override { return true; }
  std::string_view StartRecord() const override { return std::string_view("\x00\x00\x87", 3); }

  // Every pass reads the records from the start again.
  void ReadSourceHeader(Conversion& c) const override { c.Scratch<KsmReadState>().reader = KsmReaderState{}; }

  ReadOutcome ReadRecord(Conversion& c) const override {
    KsmReaderState& reader = c.Scratch<KsmReadState>().reader;
    if (reader.changeFollows) return TakeDecoded(c, KsmColourChange(reader));
    std::optional<TripleRecord> record = ReadTriple(c);
    if (!record) return ReadOutcome::End;
    return TakeDecoded(c, DropChangeWithoutStitches(c, reader, ReadKsmRecord(*record, reader)));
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
    // After 9B jump mode is on: a colour change's own move travels there. One
    // of no move writes no record, which other programs (and our reader)
    // would take for the needle coming down.
    if (!colourChange || c.deltaX != 0 || c.deltaY != 0) WriteTriple(c, KsmMoveRecord(c.deltaY, c.deltaX));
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
