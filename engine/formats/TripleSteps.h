#pragma once
// What the source and destination steps of the 3-byte family share: reading
// one record into the conversion and taking a decoded record over.
#include <optional>

#include "Conversion.h"
#include "FormatSteps.h"
#include "TajimaRecords.h"

namespace engine::formats {

inline constexpr int kTripleRecordSize = 3;

// Reads the next three bytes into Byte1..Byte3; nothing when the file ends
// before a whole record.
std::optional<TripleRecord> ReadTriple(Conversion& c);

// Takes a decoded record into the shared state and says what the frame does
// with it: the end, a dropped record, or a record for the pipeline.
ReadOutcome TakeDecoded(Conversion& c, const DecodedRecord& decoded);

// A colour change opens a block only between stitches: one read before the
// design's first stitch selects the first needle, and one with no stitch
// after it before the next change or the end selects a needle nothing is
// sewn with. Such a change keeps its move as a jump (a change without move
// is dropped). `stitchFollows` reads on from the source's position and says
// whether a stitch comes before the next colour change or the end; the
// source is put back where it was.
struct ColourChangeGate {
  int pass = 0;  // the pass `begun` belongs to
  bool begun = false;
};
using StitchAhead = bool (*)(Conversion& c);
void GateColourChange(Conversion& c, ColourChangeGate& gate, DecodedRecord& decoded, StitchAhead stitchFollows);

// Runs `decode` over the records after the source's position until one
// decides; the position is restored. Used by the StitchAhead tests.
enum class AheadVerdict { Stitch, Change, End, Undecided };
template <typename Decode>
bool StitchBeforeChangeOrEnd(Conversion& c, Decode decode) {
  const int64_t at = c.source.Tell();
  bool stitch = false;
  for (;;) {
    const std::string_view bytes = c.source.ReadView(kTripleRecordSize);
    if (bytes.size() < size_t(kTripleRecordSize)) break;
    AheadVerdict verdict = decode(TripleRecord{uint8_t(bytes[0]), uint8_t(bytes[1]), uint8_t(bytes[2])});
    if (verdict == AheadVerdict::Undecided) continue;
    stitch = verdict == AheadVerdict::Stitch;
    break;
  }
  c.source.Seek(at);
  return stitch;
}

// The verdict of a record decoded without state (DSB and DSZ layouts).
AheadVerdict VerdictOf(const DecodedRecord& decoded);

// The record type an encoder writes: every piece of a long move still being
// split is a jump.
int16_t EncodedType(const Conversion& c);

void WriteTriple(Conversion& c, const TripleRecord& record);

// The DSB-layout steps that DSB, T03 and U?? share.
ReadOutcome ReadDsbLayoutRecord(Conversion& c);
void EncodeDsbLayoutRecord(Conversion& c);

// T01 and T03 output: NUL bytes up to the next whole 12-byte block (a whole
// block when the length is already one), and the count of blocks at offset 0.
void PadWrapper(Conversion& c);

// The steps functions of the family, named in FormatTable.cpp.
const FormatSteps& DstSteps();
const FormatSteps& DsbSteps();
const FormatSteps& DszSteps();
const FormatSteps& KsmSteps();
const FormatSteps& TenOSteps();
const FormatSteps& UxxSteps();
const FormatSteps& TapSteps();
const FormatSteps& T01Steps();
const FormatSteps& T03Steps();
const FormatSteps& T04Steps();
const FormatSteps& T05Steps();

}  // namespace engine::formats
