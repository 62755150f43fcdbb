#include "TripleSteps.h"

#include "ModuleState.h"
#include "Numbers.h"

namespace engine::formats {

std::optional<TripleRecord> ReadTriple(Conversion& c) {
  std::string bytes = c.source.Read(kTripleRecordSize);
  if (bytes.size() < size_t(kTripleRecordSize)) return std::nullopt;
  TripleRecord record = TripleRecord::FromBytes(bytes);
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

int16_t EncodedType(const Conversion& c) { return Module().splitPending ? int16_t(kJump) : c.recordType; }

void WriteTriple(Conversion& c, const TripleRecord& record) { c.dest.Write(record.Bytes()); }

}  // namespace engine::formats
