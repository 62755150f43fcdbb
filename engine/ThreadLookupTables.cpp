/*
 * Keeps one in-use flag per palette and thread: a fill raises when its flag is already set, a
 * clear resets it unconditionally. Each fill therefore needs a clear before the same palette is
 * filled again on that thread.
 */
#include "ThreadLookupTables.h"

#include "RuntimeError.h"

namespace engine {
namespace {

void Fill(bool& inUse) {
  if (inUse) rt::Raise(rt::kDuplicateKey);
  inUse = true;
}

}  // namespace

DefaultThreadPalettes& ThreadPalettes() {
  // Being per thread, fills on different threads never collide.
  thread_local DefaultThreadPalettes palettes;
  return palettes;
}

void FillPecThreads() { Fill(ThreadPalettes().pec); }
void FillJefThreads() { Fill(ThreadPalettes().jef); }
void FillHusThreads() { Fill(ThreadPalettes().hus); }
void FillPcmThreads() { Fill(ThreadPalettes().pcm); }
void FillShvThreads() { Fill(ThreadPalettes().shv); }
void ClearPecThreads() { ThreadPalettes().pec = false; }
void ClearJefThreads() { ThreadPalettes().jef = false; }
void ClearHusThreads() { ThreadPalettes().hus = false; }
void ClearPcmThreads() { ThreadPalettes().pcm = false; }
void ClearShvThreads() { ThreadPalettes().shv = false; }

}  // namespace engine
