#pragma once
// What the record readers of this folder hand back before the converter takes
// it over: the record type, the move in 0.1 mm with +Y up, and how many colour
// blocks the record starts (the converter counts them). Keeping the readers on
// this small value lets them be tested and fuzzed without a conversion.
#include <cstdint>

#include "Conversion.h"
#include "FormatSteps.h"

namespace engine::formats {

inline constexpr int16_t kCode23Change = 23;  // colour change with machine code 23

struct ReadMove {
  int16_t type = kStitch;
  int32_t dx = 0;
  int32_t dy = 0;
  int16_t newBlocks = 0;
};

// A reader either fills a record or meets the end of the design (its end mark,
// or the end of the file in the middle of a record).
enum class ReadResult { Record, End };

// Type 2 and the colour changes with a machine code, 23 to 30.
inline bool IsColourChangeType(int type) { return type == kColourChange || (type >= 23 && type <= 30); }

// Hands a read record to the converter: type, move and the blocks it opens.
void TakeMove(Conversion& c, const ReadMove& move);
inline ReadOutcome TakeRead(Conversion& c, ReadResult result, const ReadMove& move) {
  if (result == ReadResult::End) return ReadOutcome::End;
  TakeMove(c, move);
  return ReadOutcome::Record;
}

}  // namespace engine::formats
