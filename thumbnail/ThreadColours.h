#pragma once
// The thread tables as the readers use them: colours by entry number.
#include <cstdint>

#include "ThumbCanvas.h"

namespace thumb {

// PecThreads entry `entry` (from 1), the default colours of designs without
// colours of their own. Numbers past the table start over at entry 1, so a
// design of many blocks still gets a colour for each.
ThumbColour PecThreadColour(int32_t entry);

}  // namespace thumb
