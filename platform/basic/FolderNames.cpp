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
#include <string_view>
#include <unordered_map>

namespace rt {
namespace {

// Folded as names are compared without regard to case everywhere else.
std::string FoldedName(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return folded;
}

constexpr uint32_t kFolderChanges =
    IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
constexpr uint32_t kFolderGone = IN_IGNORED | IN_DELETE_SELF | IN_MOVE_SELF | IN_UNMOUNT;
constexpr size_t kFoldersKept = 16;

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

  void Add(const std::string& name) {
    std::vector<std::string>& names = byFolded[FoldedName(name)];
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  void Remove(const std::string& name) {
    auto found = byFolded.find(FoldedName(name));
    if (found == byFolded.end()) return;
    std::erase(found->second, name);
    if (found->second.empty()) byFolded.erase(found);
  }
};

bool ReadFolder(const std::string& folder, KeptFolder& into) {
  DIR* d = ::opendir(folder.c_str());
  if (!d) return false;
  while (dirent* e = ::readdir(d)) into.Add(e->d_name);
  ::closedir(d);
  return true;
}

class FolderNameCache {
 public:
  FolderNameCache() : notices_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {}
  ~FolderNameCache() {
    if (notices_ >= 0) ::close(notices_);
  }
  FolderNameCache(const FolderNameCache&) = delete;
  FolderNameCache& operator=(const FolderNameCache&) = delete;

  // The folder's names, up to date: kept ones, or a fresh reading in
  // `scratch` for a folder that is not kept; null when it cannot be read.
  const KeptFolder* Names(const std::string& folder, KeptFolder& scratch) {
    TakeNotices();
    struct stat st{};
    if (::stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return nullptr;
    if (KeptFolder* kept = Find(folder)) {
      if (kept->device == st.st_dev && kept->inode == st.st_ino) return kept;
      Forget(kept->watch);  // another folder now has this path
    }
    if (KeptFolder* kept = Keep(folder, st)) return kept;
    scratch = KeptFolder{};
    return ReadFolder(folder, scratch) ? &scratch : nullptr;
  }

 private:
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
    if (!ReadFolder(folder, f)) {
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

  int notices_;
  std::list<KeptFolder> kept_;
};

const KeptFolder* NamesOf(const std::string& folder, KeptFolder& scratch) {
  thread_local FolderNameCache cache;
  return cache.Names(folder.empty() ? std::string(".") : folder, scratch);
}

}  // namespace

bool FolderNamesLike(const std::string& folder, const std::string& name, std::vector<std::string>& found) {
  KeptFolder scratch;
  const KeptFolder* names = NamesOf(folder, scratch);
  if (!names) return false;
  auto like = names->byFolded.find(FoldedName(name));
  if (like != names->byFolded.end()) found.insert(found.end(), like->second.begin(), like->second.end());
  return true;
}

bool ForEachFolderName(const std::string& folder, const std::string& prefix,
                       const std::function<void(const std::string&)>& visit) {
  KeptFolder scratch;
  const KeptFolder* names = NamesOf(folder, scratch);
  if (!names) return false;
  // Taken out first: a visit may change the folder, and with it the kept names.
  std::vector<std::string> chosen;
  for (const auto& [folded, spellings] : names->byFolded)
    for (const std::string& name : spellings)
      if (name.compare(0, prefix.size(), prefix) == 0) chosen.push_back(name);
  for (const std::string& name : chosen) visit(name);
  return true;
}

}  // namespace rt
