#pragma once
// The source side that JEF and SEW share: two-byte records read through the
// converter's source file into its shared state.
#include "Conversion.h"
#include "FormatSteps.h"
#include "Numbers.h"
#include "TwoByteRecords.h"

namespace engine::formats {

// Reads one record into the shared state.
inline ReadOutcome ReadTwoByteRecord(Conversion& c) {
  jef::Record r;
  if (!jef::ReadRecord([&c] { return c.source.ReadByte(); }, r)) return ReadOutcome::End;
  c.recordType = r.type;
  c.deltaX = r.deltaX;
  c.deltaY = r.deltaY;
  if (r.colourChanges) c.colourCount = rt::CheckInt16(c.colourCount + r.colourChanges);
  return ReadOutcome::Record;
}

// Positions the source at `offset`, or at its end when the offset lies outside it.
inline void SeekWithin(Conversion& c, int64_t offset) {
  const int64_t length = c.source.Length();
  c.source.Seek(offset < 0 || offset > length ? length : offset);
}

}  // namespace engine::formats
