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
