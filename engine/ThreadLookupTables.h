#pragma once
// The engine's keyed thread tables (DefaultThreadPalettes): filled from the
// constant tables when an engine object is created, emptied when it is
// released. Keys are thread numbers as decimal text ("1", "94"; PCM from
// "0"), values nine digits, three a channel ("014031124"). One set per thread
// that uses the engine, like the rest of its module state.
#include <string>

#include "KeyedCollection.h"

namespace engine {

struct DefaultThreadPalettes {
  rt::KeyedCollection<std::string> pec, jef, hus, pcm, shv;
};

DefaultThreadPalettes& ThreadPalettes();

// One fill and one clear per table, for the engine's list of lookup tables.
// Filling a table that is already full raises 457 at its first key.
void FillPecThreads();
void FillJefThreads();
void FillHusThreads();
void FillPcmThreads();
void FillShvThreads();
void ClearPecThreads();
void ClearJefThreads();
void ClearHusThreads();
void ClearPcmThreads();
void ClearShvThreads();

}  // namespace engine
