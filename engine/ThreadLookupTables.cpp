#include "ThreadLookupTables.h"

#include "ThreadTables.h"

namespace engine {
namespace {

void Fill(rt::KeyedCollection<std::string>& keyed, std::span<const threads::ThreadColour> table) {
  for (const threads::ThreadColour& thread : table) keyed.Add(threads::ThreadKeyText(thread), threads::ThreadValueText(thread));
}

// Emptied the way the engine always has: first entry after first entry.
void Clear(rt::KeyedCollection<std::string>& keyed) {
  while (keyed.Count() > 0) keyed.RemoveFirst();
}

}  // namespace

DefaultThreadPalettes& ThreadPalettes() {
  thread_local DefaultThreadPalettes palettes;
  return palettes;
}

void FillPecThreads() { Fill(ThreadPalettes().pec, threads::PecThreads); }
void FillJefThreads() { Fill(ThreadPalettes().jef, threads::JefThreads); }
void FillHusThreads() { Fill(ThreadPalettes().hus, threads::HusThreads); }
void FillPcmThreads() { Fill(ThreadPalettes().pcm, threads::PcmThreads); }
void FillShvThreads() { Fill(ThreadPalettes().shv, threads::ShvThreads); }
void ClearPecThreads() { Clear(ThreadPalettes().pec); }
void ClearJefThreads() { Clear(ThreadPalettes().jef); }
void ClearHusThreads() { Clear(ThreadPalettes().hus); }
void ClearPcmThreads() { Clear(ThreadPalettes().pcm); }
void ClearShvThreads() { Clear(ThreadPalettes().shv); }

}  // namespace engine
