#pragma once
// The engine's process-wide state: one copy per thread that uses the engine,
// shared by every engine object of that thread. The object's members find it
// once and hand it down to the code that acts for them; what belongs to one
// conversion travels in its request and its Conversion. Per-object state (the
// source and destination paths) lives in the class itself.
#include <cstdint>
#include <string>

#include "ConversionResults.h"

namespace com {
class IDispatch;
}

namespace engine {

struct ModuleState {
  std::string errorMessage;       // the diagnostics text, "|"-separated items
  ConversionError lastError;      // the last error a conversion member trapped
  std::string workFolder;         // temporary files of every conversion
  int32_t platformId = 0;         // 1 = the family whose sector layer needs the controller vector
  int16_t maxStitchLen = 0;       // longest move in 0.1 mm
  std::string hoopSize;           // the hoop text of the last PES conversion
  bool barudanStartColour = false;
  bool progressOn = false;
  com::IDispatch* progressObject = nullptr;  // not owned; set for the length of a call
  std::string vp3ProducerText;    // 56 bytes of big-endian UTF-16
  int16_t driveNumber = 0;        // the floppy drive of the disc members, 0 = the first
  bool busy = false;              // a design operation is running (not re-entrant)
  int16_t savedVectorFirst = 0;   // the controller vector kept by SaveTheVector
  int16_t savedVectorSecond = 0;
};

inline ModuleState& Module() {
  thread_local ModuleState state;
  return state;
}

}  // namespace engine
