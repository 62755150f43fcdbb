#pragma once
// The program's one engine object, created at first use and kept until the
// process ends (the engine refuses a second live object).
#include "Unknown.h"
#include "clsTrackset.h"

namespace hoopview {

engine::_clsTrackset& Engine();
// Releases the object at the end of the program, while the engine's state still exists.
void ReleaseEngine();

}  // namespace hoopview
