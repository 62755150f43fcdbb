#pragma once
// The thread tables as the readers use them: colours by entry number.
#include <cstdint>

#include "ThumbCanvas.h"

namespace thumb {

// PecThreads entry `entry` (from 1), the default colours of designs without
// colours of their own. Numbers past the table start over at entry 1, so a
// design of many blocks still gets a colour for each.
ThumbColour PecThreadColour(int32_t entry);
// A PES thread number; one outside the table shows as thread 20, as the engine
// converts it.
ThumbColour PesThreadColour(int32_t number);
// JefThreads entry `entry` (from 1): JEF and SEW thread numbers; a number
// outside the table gives entry 1, as the engine reads it.
ThumbColour JefThreadColour(int32_t entry);
// A PCM thread number (0 to 15); numbers from 16 on take number 14, as the
// machines' own software shows them.
ThumbColour PcmThreadColour(int32_t number);
// HUS and SHV files store the entry less one: file number n selects entry n + 1.
ThumbColour HusThreadColour(int32_t fileNumber);
ThumbColour ShvThreadColour(int32_t fileNumber);

}  // namespace thumb
