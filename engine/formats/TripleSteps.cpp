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

int16_t EncodedType(const Conversion& c) { return c.module->splitPending ? int16_t(kJump) : c.recordType; }

void WriteTriple(Conversion& c, const TripleRecord& record) {
  const char bytes[] = {char(record.byte1), char(record.byte2), char(record.byte3)};
  c.dest.Write(std::string_view(bytes, sizeof bytes));
}

}  // namespace engine::formats
