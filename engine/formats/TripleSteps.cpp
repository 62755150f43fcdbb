/*
 * Moves 3-byte records between the files and the conversion's shared state. On reading, ReadTriple
 * fetches the bytes, GateColourChange may demote a decoded colour change, and TakeDecoded then
 * stores and counts what is left, so the gate must run first. On writing, EncodedType picks the
 * type and WriteTriple puts out the encoded bytes.
 */
#include "TripleSteps.h"

#include "ModuleState.h"
#include "Numbers.h"

namespace engine::formats {

std::optional<TripleRecord> ReadTriple(Conversion& c) {
  const std::string_view bytes = c.source.ReadView(kTripleRecordSize);
  if (bytes.size() < size_t(kTripleRecordSize)) return std::nullopt;
  TripleRecord record{uint8_t(bytes[0]), uint8_t(bytes[1]), uint8_t(bytes[2])};
  c.byte1 = record.byte1;
  c.byte2 = record.byte2;
  c.byte3 = record.byte3;
  return record;
}

ReadOutcome TakeDecoded(Conversion& c, const DecodedRecord& decoded) {
  if (decoded.end) return ReadOutcome::End;
  if (decoded.skip) return ReadOutcome::Dropped;
  c.recordType = decoded.recordType;
  c.deltaX = decoded.deltaX;
  c.deltaY = decoded.deltaY;
  if (decoded.newColour) c.colourCount = rt::CheckInt16(c.colourCount + 1);
  return ReadOutcome::Record;
}

AheadVerdict VerdictOf(const DecodedRecord& decoded) {
  if (decoded.end) return AheadVerdict::End;
  if (decoded.skip) return AheadVerdict::Undecided;
  if (decoded.newColour) return AheadVerdict::Change;
  return decoded.recordType == kStitch ? AheadVerdict::Stitch : AheadVerdict::Undecided;
}

void GateColourChange(Conversion& c, ColourChangeGate& gate, DecodedRecord& decoded, StitchAhead stitchFollows) {
  // The gate restarts when the pass changes, so a stitch of an earlier pass cannot make a leading
  // change open a block.
  if (gate.pass != c.pass) gate = ColourChangeGate{c.pass, false};
  if (decoded.end || decoded.skip) return;
  if (decoded.newColour) {
    bool opensBlock = gate.begun && stitchFollows(c);
    if (opensBlock) return;
    if (!gate.begun && c.pass == 1) c.leadingColourSkips = rt::CheckInt16(c.leadingColourSkips + 1);
    // Cleared so that TakeDecoded does not count it: a change moving (5, 0) becomes a jump of (5,
    // 0), one moving (0, 0) is skipped.
    decoded.newColour = false;
    decoded.recordType = kJump;
    decoded.skip = decoded.deltaX == 0 && decoded.deltaY == 0;
    return;
  }
  if (decoded.recordType == kStitch) gate.begun = true;
}

int16_t EncodedType(const Conversion& c) { return c.splitPending ? int16_t(kJump) : c.recordType; }

void WriteTriple(Conversion& c, const TripleRecord& record) {
  const char bytes[] = {char(record.byte1), char(record.byte2), char(record.byte3)};
  c.dest.Write(std::string_view(bytes, sizeof bytes));
}

}  // namespace engine::formats
