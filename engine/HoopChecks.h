#pragma once
// The hoop checks of the PES, SEW and JEF header steps. Each works on the
// design size read by ReadHeaderExtents (headerWidth, headerHeight and the
// four extents, 0.1 mm) and either lets the design through, choosing a hoop,
// or refuses it through the error path.
#include "Conversion.h"
#include "ConversionResults.h"

namespace engine {

// PES, called by the PES header step of the first pass after
// ReadHeaderExtents: hoopCode 4, 5 or 6 and hoopRotated.
void ChoosePesHoop(Conversion& c);
// PES, called by the frame right after the PES header step: refuses a design too big for every hoop
// (-100, "PES Design to big for hoops: H: ..."), else sets the module's HoopSize.
void CheckPesHoop(Conversion& c);
// SEW: refuses (-100) with one of its two texts, or sets sewRotated for a tall design.
void CheckSewHoop(Conversion& c);
// JEF: sets result -101 and "Design to big for hoops" for a design too big,
// and hoopCode to the last hoop row the design fits (29 when none).
void CheckJefHoop(Conversion& c);

}  // namespace engine
