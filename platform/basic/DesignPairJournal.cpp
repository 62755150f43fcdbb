/*
 * Keeps a design and its sidecars one pair across several renames by means of a journal file.
 * BeginDesignPair digests the finished new file, lists the journal in a set held in memory and
 * only then writes it; EndDesignPair removes it, and AbandonDesignPair delists it and settles it
 * at once. Settling compares the design now in place with the recorded digest and writes the
 * sidecars only on a match. The set keeps this process from settling pairs it is still writing,
 * and the recorded process id does the same for other processes, so a Begin needs its End or
 * Abandon.
 */
#include "DesignPairJournal.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <set>

#include "BinaryFile.h"
#include "FileSystem.h"
#include "FolderNames.h"
#include "PlatformNames.h"
#include "RuntimeError.h"
#include "Strings.h"

namespace rt {

namespace {

// Differs from the ".~hoop-" of temporary files at the seventh character, so the sweep for stale
// temporaries passes journals by.
constexpr char kJournalPrefix[] = ".~hooppair-";
constexpr char kJournalSuffix[] = ".journal";
constexpr char kJournalMark[] = "HOOPPAIR 1";
// A journal holds a few small sidecars; anything larger is not one of ours.
constexpr int64_t kMaxJournalBytes = 1 << 20;

// Held for a lookup or change of the set, not during file work.
std::mutex activeMutex;
std::set<std::string>& ActiveJournals() {
  static std::set<std::string> active;
  return active;
}

// The default length of -1 equals no decoded digest, since Decode refuses negative lengths: a
// design that cannot be read settles as undone.
struct FileDigest {
  int64_t length = -1;
  uint64_t hash = 0;
  bool operator==(const FileDigest&) const = default;
};

// Length and FNV-1a digest of a file's bytes; length -1 when it cannot be read.
FileDigest DigestOf(const std::string& path) {
  FileDigest digest;
  int fd = ::open(PlatformPath(path).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return digest;
  uint64_t hash = 1469598103934665603ull;
  int64_t length = 0;
  char block[1 << 16];
  for (;;) {
    ssize_t n = ::read(fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      ::close(fd);
      return digest;
    }
    if (n == 0) break;
    // The cast keeps bytes above 127 from being sign-extended into the upper bits of the hash.
    for (ssize_t i = 0; i < n; ++i) hash = (hash ^ static_cast<unsigned char>(block[i])) * 1099511628211ull;
    length += n;
  }
  ::close(fd);
  digest.length = length;
  digest.hash = hash;
  return digest;
}

// A name the journal may carry: one entry of the design's own folder.
bool IsPlainName(const std::string& name) {
  // Keeps a journal from naming files outside its own folder when its sidecars are written.
  return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos &&
         name.find('\0') == std::string::npos;
}

std::string InFolder(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : (folder == "/" ? "/" : folder + "/") + name;
}

struct Journal {
  long pid = 0;
  std::string design;  // name in the journal's folder
  FileDigest digest;
  std::vector<PairSidecar> sidecars;  // names in the journal's folder
};

// After the mark, process id, design name and digest come the sidecars, each as name, byte count
// and bytes. Three bytes "xyz" for "a.x" give "a.x\n3\nxyz\n"; the count lets the bytes hold line
// breaks of their own.
std::string Encode(const Journal& j) {
  char digest[64];
  std::snprintf(digest, sizeof digest, "%lld %016llx", static_cast<long long>(j.digest.length),
                static_cast<unsigned long long>(j.digest.hash));
  std::string text = std::string(kJournalMark) + "\n" + std::to_string(j.pid) + "\n" + j.design + "\n" + digest + "\n";
  for (const PairSidecar& s : j.sidecars)
    text += s.path + "\n" + std::to_string(s.bytes.size()) + "\n" + s.bytes + "\n";
  return text;
}

// Reads one line from `pos`; false when the text ends first.
bool NextLine(const std::string& text, size_t& pos, std::string& line) {
  size_t end = text.find('\n', pos);
  if (end == std::string::npos) return false;
  line = text.substr(pos, end - pos);
  pos = end + 1;
  return true;
}

// The whole text must be a number that fits: "12x" fails on the leftover character, and an
// overflow shows in errno.
bool ToNumber(const std::string& text, long long& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  errno = 0;
  value = std::strtoll(text.c_str(), &end, 10);
  return errno == 0 && *end == '\0';
}

// False for a journal cut short or not written by us: it settles as undone.
bool Decode(const std::string& text, Journal& j) {
  size_t pos = 0;
  std::string line, pid, digest;
  if (!NextLine(text, pos, line) || line != kJournalMark) return false;
  long long number = 0;
  if (!NextLine(text, pos, pid) || !ToNumber(pid, number)) return false;
  j.pid = static_cast<long>(number);
  if (!NextLine(text, pos, j.design) || !IsPlainName(j.design)) return false;
  if (!NextLine(text, pos, digest)) return false;
  size_t space = digest.find(' ');
  long long length = 0;
  if (space == std::string::npos || !ToNumber(digest.substr(0, space), length) || length < 0) return false;
  std::string hashText = digest.substr(space + 1);
  char* end = nullptr;
  uint64_t hash = std::strtoull(hashText.c_str(), &end, 16);
  if (hashText.empty() || *end != '\0') return false;
  j.digest = {length, hash};
  while (pos < text.size()) {
    PairSidecar s;
    std::string size;
    if (!NextLine(text, pos, s.path) || !IsPlainName(s.path)) return false;
    if (!NextLine(text, pos, size) || !ToNumber(size, number) || number < 0) return false;
    // The extra one is the line break after the bytes: a count of 3 needs 4 characters left. This
    // check also keeps the read of text[pos] below in range.
    if (static_cast<size_t>(number) + 1 > text.size() - pos) return false;
    s.bytes = text.substr(pos, static_cast<size_t>(number));
    pos += static_cast<size_t>(number);
    if (text[pos++] != '\n') return false;
    j.sidecars.push_back(std::move(s));
  }
  return true;
}

bool WriterStillRuns(long pid) {
  // A journal with our own id that is not in the active set was left by an earlier process that
  // had the same id, so it may be settled.
  if (pid <= 0 || pid == ::getpid()) return false;
  // Signal 0 sends nothing and only tests for the process; EPERM means that it exists but belongs
  // to another user.
  return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// The new sidecar under the journal's spelling; other case variants of its
// name belonged to the old design.
void WriteSidecar(const std::string& path, const std::string& bytes) {
  for (const std::string& variant : CaseVariants(path))
    if (variant != path) RemoveIfExists(variant);
  WriteFileReplacing(path, bytes);
}

void Settle(const std::string& journalPath) {
  {
    std::lock_guard<std::mutex> lock(activeMutex);
    if (ActiveJournals().count(journalPath)) return;
  }
  if (!IsRegularFile(journalPath)) return;
  std::string text = ReadWholeFile(journalPath, kMaxJournalBytes);
  Journal j;
  bool whole = Decode(text, j);
  if (whole && WriterStillRuns(j.pid)) return;
  std::string folder = FolderOf(journalPath);
  // A match means the rename of the design took place, so the sidecars are all that may be
  // lacking. Writing them again when they are already there does no harm.
  if (whole && DigestOf(InFolder(folder, j.design)) == j.digest) {
    for (const PairSidecar& s : j.sidecars) WriteSidecar(InFolder(folder, s.path), s.bytes);
    // Flushed while the journal still exists, so the renamed entries are on their way to disc
    // before their record goes.
    FlushToDisc(folder.empty() ? "." : folder);
  }
  // Not reached when a sidecar fails to be written: the exception leaves the journal for a later
  // try.
  RemoveIfExists(journalPath);
}

}  // namespace

// For "a/b.pes" this gives "a/.~hooppair-b.pes.journal" when PlatformPath leaves the name as it
// is.
std::string DesignPairJournalPath(const std::string& designPath) {
  return InFolder(FolderOf(designPath), kJournalPrefix + NameOf(PlatformPath(designPath)) + kJournalSuffix);
}

bool IsDesignPairJournalName(const std::string& name) {
  const std::string prefix = kJournalPrefix, suffix = kJournalSuffix;
  // The length test comes first so that prefix and suffix cannot overlap and at least one
  // character lies between them.
  return name.size() > prefix.size() + suffix.size() && name.compare(0, prefix.size(), prefix) == 0 &&
         name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

void BeginDesignPair(const std::string& designPath, const std::string& newDesignFile,
                     const std::vector<PairSidecar>& sidecars) {
  Journal j;
  j.pid = static_cast<long>(::getpid());
  j.design = NameOf(PlatformPath(designPath));
  // The new file must be complete by now: a byte changed later would make the pair settle as
  // undone.
  j.digest = DigestOf(newDesignFile);
  if (j.digest.length < 0) Raise(kFileNotFound);
  for (const PairSidecar& s : sidecars) {
    // The journal stores bare names, so a sidecar in another folder could not be found again.
    if (FolderOf(s.path) != FolderOf(designPath)) Raise(kPathFileAccessError);
    j.sidecars.push_back({NameOf(s.path), s.bytes});
  }
  std::string journal = DesignPairJournalPath(designPath);
  {
    std::lock_guard<std::mutex> lock(activeMutex);
    // Listed before the file exists, so another thread that scans the folder cannot settle it half
    // written.
    ActiveJournals().insert(journal);
  }
  try {
    BinaryFile file(journal, BinaryFile::Mode::Create);
    file.Write(Encode(j));
    file.Close();
    // First the contents, then the folder entry that leads to them; both are asked for before the
    // caller renames anything.
    FlushToDisc(journal);
    std::string folder = FolderOf(journal);
    FlushToDisc(folder.empty() ? "." : folder);
  } catch (...) {
    // Removed before it is delisted, so no other thread finds it unlisted in between.
    RemoveIfExists(journal);
    std::lock_guard<std::mutex> lock(activeMutex);
    ActiveJournals().erase(journal);
    throw;
  }
}

void EndDesignPair(const std::string& designPath) {
  std::string journal = DesignPairJournalPath(designPath);
  RemoveIfExists(journal);
  std::lock_guard<std::mutex> lock(activeMutex);
  ActiveJournals().erase(journal);
}

void AbandonDesignPair(const std::string& designPath) {
  std::string journal = DesignPairJournalPath(designPath);
  {
    std::lock_guard<std::mutex> lock(activeMutex);
    // Delisted first, because Settle skips a journal that is still in the set.
    ActiveJournals().erase(journal);
  }
  SettleDesignPairJournal(journal);
}

void SettleDesignPairJournal(const std::string& journalPath) {
  try {
    Settle(journalPath);
  } catch (...) {
  }
}

void SettleDesignPairOf(const std::string& designPath) {
  std::string journal = DesignPairJournalPath(designPath);
  if (::access(PlatformPath(journal).c_str(), F_OK) == 0) SettleDesignPairJournal(journal);
}

void SettleDesignPairsIn(const std::string& folder) {
  // Every design of a batch settles its folder first: only the names of the
  // journal prefix are looked at, so a full folder costs each design no more
  // than an empty one.
  std::vector<std::string> journals;
  // Names are gathered before any is settled, since settling writes and removes files in the very
  // folder being listed.
  ForEachFolderName(folder, kJournalPrefix, [&](const std::string& name) {
    if (IsDesignPairJournalName(name)) journals.push_back(InFolder(folder, name));
  });
  for (const std::string& journal : journals) SettleDesignPairJournal(journal);
}

}  // namespace rt
