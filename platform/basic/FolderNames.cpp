#include "FolderNames.h"

#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <list>
#include <set>
#include <string_view>
#include <unordered_map>

namespace rt {
namespace {

// Folded as names are compared without regard to case everywhere else.
char Folded(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

std::string FoldedName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = Folded(c);
  return folded;
}

bool EqualFolded(std::string_view name, std::string_view folded) {
  if (name.size() != folded.size()) return false;
  for (size_t i = 0; i < name.size(); ++i)
    if (Folded(name[i]) != folded[i]) return false;
  return true;
}

bool BeginsWith(std::string_view name, std::string_view prefix) { return name.substr(0, prefix.size()) == prefix; }

constexpr uint32_t kFolderChanges =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
constexpr uint32_t kFolderGone = IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;
constexpr size_t kFoldersKept = 16;
// A folder is read afresh at its first readings and kept (and followed by the
// kernel's notices) from this one on. Converting one design reads each of its
// folders only a few times, so a process that converts one design and ends
// never sets the notices up: they cost more than the readings, and closing
// them can hold the end of the process for tens of milliseconds. A batch or
// the desktop comes back to the same folder again and again and keeps it.
constexpr int kReadingsBeforeKeeping = 4;
constexpr size_t kFoldersCounted = 64;

// Network and user-space file systems change without the kernel's notice.
bool ChangesAreNoticed(const std::string& folder) {
  struct statfs fs{};
  if (::statfs(folder.c_str(), &fs) != 0) return false;
  switch (static_cast<unsigned long>(fs.f_type)) {
    case 0x6969UL:      // NFS
    case 0x517BUL:      // SMB
    case 0xFF534D42UL:  // CIFS
    case 0xFE534D42UL:  // SMB2
    case 0x65735546UL:  // FUSE
    case 0x01021997UL:  // 9P
    case 0x73757245UL:  // Coda
    case 0x5346414FUL:  // AFS
    case 0x00C36400UL:  // Ceph
      return false;
    default:
      return true;
  }
}

struct KeptFolder {
  std::string path;
  int watch = -1;
  dev_t device = 0;
  ino_t inode = 0;
  std::unordered_map<std::string, std::vector<std::string>> byFolded;
  std::set<std::string> spelt;  // in order, so the names of one prefix lie together

  void Add(const std::string& name) {
    std::vector<std::string>& names = byFolded[FoldedName(name)];
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    spelt.insert(name);
  }
  void Remove(const std::string& name) {
    spelt.erase(name);
    auto found = byFolded.find(FoldedName(name));
    if (found == byFolded.end()) return;
    std::erase(found->second, name);
    if (found->second.empty()) byFolded.erase(found);
  }
};

// Calls `visit` with every entry name of the folder; false when it cannot be read.
template <typename Visit>
bool ReadFolder(const std::string& folder, Visit&& visit) {
  DIR* d = ::opendir(folder.c_str());
  if (!d) return false;
  while (dirent* e = ::readdir(d)) visit(std::string_view(e->d_name));
  ::closedir(d);
  return true;
}

// How often a folder that is not kept has been read.
struct Readings {
  std::string path;
  int count = 0;
};

class FolderNameCache {
 public:
  FolderNameCache() = default;
  ~FolderNameCache() {
    if (notices_ >= 0) ::close(notices_);
  }
  FolderNameCache(const FolderNameCache&) = delete;
  FolderNameCache& operator=(const FolderNameCache&) = delete;

  enum class Answer { Kept, ReadAfresh, Unreadable };

  // The folder's kept names, up to date, in `kept`; or ReadAfresh when the
  // caller is to read the folder itself (a folder not kept).
  Answer Names(const std::string& folder, const KeptFolder*& kept) {
    TakeNotices();
    struct stat st{};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return Answer::Unreadable;
    if (KeptFolder* f = Find(folder)) {
      if (f->device == st.st_dev && f->inode == st.st_ino) {
        kept = f;
        return Answer::Kept;
      }
      Forget(f->watch);  // another folder now has this path
    }
    if (!ReadOftenEnough(folder)) return Answer::ReadAfresh;
    kept = Keep(folder, st);
    return kept ? Answer::Kept : Answer::ReadAfresh;
  }

 private:
  // Counts this reading of a folder that is not kept; true once it has been
  // read often enough to be kept.
  bool ReadOftenEnough(const std::string& folder) {
    auto it = std::find_if(readings_.begin(), readings_.end(), [&](const Readings& r) { return r.path == folder; });
    if (it == readings_.end()) {
      readings_.push_front({folder, 0});
      if (readings_.size() > kFoldersCounted) readings_.pop_back();
      it = readings_.begin();
    }
    return ++it->count >= kReadingsBeforeKeeping;
  }

  KeptFolder* Find(const std::string& folder) {
    for (auto it = kept_.begin(); it != kept_.end(); ++it)
      if (it->path == folder) {
        kept_.splice(kept_.begin(), kept_, it);  // most recently used first
        return &kept_.front();
      }
    return nullptr;
  }

  KeptFolder* FindWatch(int watch) {
    for (KeptFolder& f : kept_)
      if (f.watch == watch) return &f;
    return nullptr;
  }

  // Watches the folder, then reads it: a change made while it is read is in
  // the notices, and is applied after the reading.
  KeptFolder* Keep(const std::string& folder, const struct stat& st) {
    if (notices_ < 0 && !noticesFailed_) {
      notices_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
      noticesFailed_ = notices_ < 0;
    }
    if (notices_ < 0 || !ChangesAreNoticed(folder)) return nullptr;
    const int watch = ::inotify_add_watch(notices_, folder.c_str(), kFolderChanges);
    if (watch < 0) return nullptr;
    if (FindWatch(watch)) return nullptr;  // the same folder by another path: its watch is shared
    kept_.emplace_front();
    KeptFolder& f = kept_.front();
    f.path = folder;
    f.watch = watch;
    f.device = st.st_dev;
    f.inode = st.st_ino;
    if (!ReadFolder(folder, [&f](std::string_view name) { f.Add(std::string(name)); })) {
      Forget(watch);
      return nullptr;
    }
    while (kept_.size() > kFoldersKept) Forget(kept_.back().watch);
    TakeNotices();
    return Find(folder);
  }

  void Forget(int watch) {
    for (auto it = kept_.begin(); it != kept_.end(); ++it)
      if (it->watch == watch) {
        ::inotify_rm_watch(notices_, watch);
        kept_.erase(it);
        return;
      }
  }

  void ForgetAll() {
    while (!kept_.empty()) Forget(kept_.front().watch);
  }

  void TakeNotices() {
    if (notices_ < 0) return;
    alignas(inotify_event) char buffer[16384];
    for (;;) {
      const ssize_t n = ::read(notices_, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return;
      for (ssize_t at = 0; at < n;) {
        const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
        at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
        Apply(*e);
      }
    }
  }

  void Apply(const inotify_event& e) {
    if (e.mask & IN_Q_OVERFLOW) {  // notices were lost: nothing kept can be trusted
      ForgetAll();
      return;
    }
    KeptFolder* f = FindWatch(e.wd);
    if (!f) return;
    if (e.mask & kFolderGone) {
      Forget(e.wd);
      return;
    }
    if (e.len == 0) return;
    const std::string name(e.name);  // padded with NULs
    if (e.mask & (IN_CREATE | IN_MOVED_TO)) f->Add(name);
    if (e.mask & (IN_DELETE | IN_MOVED_FROM)) f->Remove(name);
  }

  int notices_ = -1;  // made when the first folder is kept
  bool noticesFailed_ = false;
  std::list<KeptFolder> kept_;
  std::list<Readings> readings_;
};

FolderNameCache& Cache() {
  thread_local FolderNameCache cache;
  return cache;
}

std::string FolderPath(const std::string& folder) { return folder.empty() ? std::string(".") : folder; }

}  // namespace

bool FolderNamesLike(const std::string& givenFolder, const std::string& name, std::vector<std::string>& found) {
  const std::string folder = FolderPath(givenFolder);
  const std::string folded = FoldedName(name);
  const KeptFolder* kept = nullptr;
  switch (Cache().Names(folder, kept)) {
    case FolderNameCache::Answer::Unreadable:
      return false;
    case FolderNameCache::Answer::Kept: {
      auto like = kept->byFolded.find(folded);
      if (like != kept->byFolded.end()) found.insert(found.end(), like->second.begin(), like->second.end());
      return true;
    }
    case FolderNameCache::Answer::ReadAfresh:
      break;
  }
  return ReadFolder(folder, [&](std::string_view entry) {
    if (EqualFolded(entry, folded)) found.emplace_back(entry);
  });
}

bool ForEachFolderName(const std::string& givenFolder, const std::string& prefix,
                       const std::function<void(const std::string&)>& visit) {
  const std::string folder = FolderPath(givenFolder);
  // Taken out first: a visit may change the folder, and with it the kept names.
  std::vector<std::string> chosen;
  const KeptFolder* kept = nullptr;
  switch (Cache().Names(folder, kept)) {
    case FolderNameCache::Answer::Unreadable:
      return false;
    case FolderNameCache::Answer::Kept:
      // Only the names of the prefix are looked at, however full the folder.
      for (auto it = kept->spelt.lower_bound(prefix); it != kept->spelt.end() && BeginsWith(*it, prefix); ++it)
        chosen.push_back(*it);
      break;
    case FolderNameCache::Answer::ReadAfresh:
      if (!ReadFolder(folder, [&](std::string_view entry) {
            if (BeginsWith(entry, prefix)) chosen.emplace_back(entry);
          }))
        return false;
      break;
  }
  for (const std::string& name : chosen) visit(name);
  return true;
}

}  // namespace rt
