#pragma once
// The engine's default thread palettes (DefaultThreadPalettes): the constant
// thread tables, in use while an engine object of this thread is alive. The
// colours are read from the constant tables themselves; what is kept per
// thread is only whether each palette is in use, so that a second live object
// fails as it always has.
namespace engine {

struct DefaultThreadPalettes {
  bool pec = false, jef = false, hus = false, pcm = false, shv = false;
};

DefaultThreadPalettes& ThreadPalettes();

// One fill and one clear per palette, for the engine's list of lookup tables.
// Filling a palette that is already in use raises 457, the duplicate-key error.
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
