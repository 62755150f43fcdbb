#pragma once
// A design and the sidecars written with it must stay one pair: a design left
// with the sidecar of the design it replaced is coloured from another design's
// table, for good. The two cannot be renamed in one step, so before the first
// rename a small journal is left beside the design: which file the new design
// is (its length and digest) and the bytes of every sidecar that goes with it.
// Whoever next converts, lists or reads a design in that folder settles a
// journal it finds: when the design in place is the new one, its sidecars are
// written from the journal (the pair is completed); otherwise the old pair
// still stands and the journal is dropped (the pair is undone). Either way the
// journal is gone afterwards.
//
// Safe to call from several threads; journals of other running processes and
// the ones this process is still writing are left alone.
#include <string>
#include <utility>
#include <vector>

namespace rt {

struct PairSidecar {
  std::string path;   // in the design's folder
  std::string bytes;
};

// Writes (and flushes to disc) the journal for `designPath`, whose new content
// is the file `newDesignFile` (still under another name), going with
// `sidecars`. Raises the runtime error of a write that fails.
void BeginDesignPair(const std::string& designPath, const std::string& newDesignFile,
                     const std::vector<PairSidecar>& sidecars);
// Removes the journal once the design and every sidecar are in place.
void EndDesignPair(const std::string& designPath);
// After a failure between Begin and End: settles the journal at once (the
// pair completed when the design was renamed, else undone).
void AbandonDesignPair(const std::string& designPath);

// The journal's name beside `designPath`, and whether a folder entry is one.
std::string DesignPairJournalPath(const std::string& designPath);
bool IsDesignPairJournalName(const std::string& name);

// Settles the journal at `journalPath`, of the design beside `designPath`, or
// every journal in `folder`. Nothing raises: a journal that cannot be settled
// now stays for the next caller.
void SettleDesignPairJournal(const std::string& journalPath);
void SettleDesignPairOf(const std::string& designPath);
void SettleDesignPairsIn(const std::string& folder);

}  // namespace rt
