#pragma once
// The engine's process-wide state: one copy per thread that uses the engine,
// shared by every engine object of that thread. Per-object state (the source
// and destination paths) lives in the class itself.
#include <cstdint>
#include <string>

#include "ConversionResults.h"
#include "KeyedCollection.h"

namespace com {
class IDispatch;
}

namespace engine {

// Whether the PCS and PCM coordinate translations are in use by a live
// engine object of this thread (they are computed, not stored).
struct PcsCoordinateTables {
  bool encodeBuilt = false;
  bool decodeBuilt = false;
};

struct ModuleState {
  std::string errorMessage;       // the diagnostics text, "|"-separated items
  ConversionError lastError;      // the last error a conversion member trapped
  std::string workFolder;         // temporary files of every conversion
  int32_t platformId = 0;         // 1 = the family whose sector layer needs the controller vector
  int16_t maxStitchLen = 0;       // longest move in 0.1 mm
  bool pesAbsolute = false;
  std::string hoopSize;           // the hoop text of the last PES conversion
  bool barudanStartColour = false;
  std::string finalDestination;   // the caller's destination path (name fields)
  std::string sidecarSourcePath;
  std::string sidecarDestPath;
  std::string colDestPath;
  std::string sourcePalette;      // 3 bytes a colour, from a QEP source header
  bool progressOn = false;
  com::IDispatch* progressObject = nullptr;  // not owned; set for the length of a call
  int16_t splitPending = 0;
  std::string vp3ProducerText;    // 56 bytes of big-endian UTF-16
  int16_t driveNumber = 0;        // the floppy drive of the disc members, 0 = the first
  PcsCoordinateTables pcsTables;  // built at object creation, cleared at release
  bool busy = false;              // a design operation is running (not re-entrant)
  int16_t savedVectorFirst = 0;   // the controller vector kept by SaveTheVector
  int16_t savedVectorSecond = 0;
};

// Inline: the record loop and the pipeline reach it for every record.
inline ModuleState& Module() {
  thread_local ModuleState state;
  return state;
}

}  // namespace engine
