#include "FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "PlatformNames.h"
#include "RuntimeError.h"
#include "Strings.h"

namespace rt {

bool FileExists(const std::string& givenPath) {
  const std::string path = PlatformPath(givenPath);
  struct stat st{};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool IsRegularFile(const std::string& path) { return FileExists(path); }

bool IsDirectory(const std::string& givenPath) {
  const std::string path = PlatformPath(givenPath);
  struct stat st{};
  return !path.empty() && ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

int64_t FileLen(const std::string& givenPath) {
  const std::string path = PlatformPath(givenPath);
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) RaiseErrno(errno);
  return st.st_size;
}

void CopyFile(const std::string& givenFrom, const std::string& givenTo) {
  const std::string from = PlatformPath(givenFrom), to = PlatformPath(givenTo);
  std::FILE* in = std::fopen(from.c_str(), "rb");
  if (!in) RaiseErrno(errno);
  std::FILE* out = std::fopen(to.c_str(), "wb");
  if (!out && errno == EACCES) {
    ClearAttributes(to);
    out = std::fopen(to.c_str(), "wb");
  }
  if (!out) {
    int err = errno;
    std::fclose(in);
    RaiseErrno(err);
  }
  char buf[1 << 16];
  size_t n;
  int err = 0;
  while ((n = std::fread(buf, 1, sizeof buf, in)) > 0) {
    if (std::fwrite(buf, 1, n, out) != n) {
      err = errno;
      break;
    }
  }
  if (!err && std::ferror(in)) err = EIO;
  std::fclose(in);
  if (std::fclose(out) != 0 && !err) err = errno;
  if (err) RaiseErrno(err);
}

void DeleteFile(const std::string& givenPath) {
  const std::string path = PlatformPath(givenPath);
  if (!FileExists(path)) Raise(kFileNotFound);
  if (::unlink(path.c_str()) != 0) RaiseErrno(errno);
}

bool RemoveIfExists(const std::string& path) { return !path.empty() && ::unlink(PlatformPath(path).c_str()) == 0; }

void ClearAttributes(const std::string& givenPath) {
  const std::string path = PlatformPath(givenPath);
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) RaiseErrno(errno);
  if (::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) != 0) RaiseErrno(errno);
}

void MakeFolder(const std::string& path, unsigned mode) {
  if (path.empty() || IsDirectory(path)) return;
  std::string parent = FolderOf(path);
  if (!parent.empty() && parent != path) MakeFolder(parent, mode);
  if (::mkdir(path.c_str(), mode) != 0 && errno != EEXIST) RaiseErrno(errno);
}

void ReplaceFile(const std::string& from, const std::string& to) {
  if (::rename(PlatformPath(from).c_str(), PlatformPath(to).c_str()) != 0) RaiseErrno(errno);
}

namespace {

constexpr char kTemporaryPrefix[] = ".~hoop-";
constexpr char kTemporarySuffix[] = ".part";

bool AllDigits(const std::string& text) {
  return !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
}

// The process id in a name of the form ".~hoop-PID-N.part", or 0.
pid_t WriterOfTemporary(const std::string& name) {
  const std::string prefix = kTemporaryPrefix, suffix = kTemporarySuffix;
  if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
      name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
    return 0;
  std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
  size_t dash = middle.find('-');
  if (dash == std::string::npos || dash > 9) return 0;
  std::string pid = middle.substr(0, dash);
  if (!AllDigits(pid) || !AllDigits(middle.substr(dash + 1))) return 0;
  return static_cast<pid_t>(std::stol(pid));
}

bool ProcessRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

std::string TemporaryNameBeside(const std::string& path) {
  static std::atomic<unsigned> counter{0};
  std::string folder = FolderOf(path);
  std::string prefix = folder.empty() ? std::string() : folder + "/";
  return prefix + kTemporaryPrefix + std::to_string(::getpid()) + "-" + std::to_string(counter++) +
         kTemporarySuffix;
}

void RemoveStaleTemporaries(const std::string& givenFolder) {
  const std::string folder = givenFolder.empty() ? std::string(".") : PlatformPath(givenFolder);
  int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirFd < 0) return;
  DIR* d = ::fdopendir(dirFd);
  if (!d) {
    ::close(dirFd);
    return;
  }
  while (dirent* e = ::readdir(d)) {
    pid_t writer = WriterOfTemporary(e->d_name);
    if (writer <= 0 || writer == ::getpid() || ProcessRuns(writer)) continue;
    struct stat st{};
    if (::fstatat(dirFd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      ::unlinkat(dirFd, e->d_name, 0);
  }
  ::closedir(d);
}

void FlushToDisc(const std::string& givenPath) {
  const std::string path = givenPath.empty() ? std::string(".") : PlatformPath(givenPath);
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) RaiseErrno(errno);
  int err = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  // Some file systems cannot flush a folder; their entries are as safe as they get.
  if (err != 0 && err != EINVAL && err != EROFS) RaiseErrno(err);
}

void ReplaceFileDurably(const std::string& from, const std::string& to) {
  FlushToDisc(from);
  ReplaceFile(from, to);
  FlushToDisc(FolderOf(to));
}

std::string FolderOf(const std::string& path) {
  size_t p = path.rfind('/');
  if (p == std::string::npos) return {};
  return p == 0 ? std::string("/") : path.substr(0, p);
}

std::string NameOf(const std::string& path) {
  size_t p = path.rfind('/');
  return p == std::string::npos ? path : path.substr(p + 1);
}

std::vector<std::string> CaseVariants(const std::string& givenPath) {
  const std::string path = PlatformPath(givenPath);
  std::vector<std::string> found;
  std::string folder = FolderOf(path);
  std::string name = NameOf(path);
  DIR* d = ::opendir(folder.empty() ? "." : folder.c_str());
  if (!d) return found;
  while (dirent* e = ::readdir(d)) {
    std::string entry = e->d_name;
    if (EqualsNoCase(entry, name)) found.push_back(folder.empty() ? entry : (folder == "/" ? "/" : folder + "/") + entry);
  }
  ::closedir(d);
  return found;
}

std::string ResolveNoCase(const std::string& givenPath) {
  const std::string path = PlatformPath(givenPath);
  struct stat st{};
  if (::lstat(path.c_str(), &st) == 0) return path;
  std::vector<std::string> v = CaseVariants(path);
  return v.empty() ? path : v.front();
}

std::map<std::string, std::string>& NoCaseResolver::NamesOf(const std::string& folder) {
  auto found = folders_.find(folder);
  if (found != folders_.end()) return found->second;
  std::map<std::string, std::string>& names = folders_[folder];
  if (DIR* d = ::opendir(folder.empty() ? "." : folder.c_str())) {
    while (dirent* e = ::readdir(d)) names.emplace(LCase(e->d_name), e->d_name);
    ::closedir(d);
  }
  return names;
}

std::string NoCaseResolver::Resolve(const std::string& givenPath) {
  const std::string path = PlatformPath(givenPath);
  struct stat st{};
  if (::lstat(path.c_str(), &st) == 0) return path;
  std::string folder = FolderOf(path);
  const std::map<std::string, std::string>& names = NamesOf(folder);
  auto found = names.find(LCase(NameOf(path)));
  if (found == names.end()) return path;
  return folder.empty() ? found->second : (folder == "/" ? "/" : folder + "/") + found->second;
}

void NoCaseResolver::Remember(const std::string& givenPath) {
  const std::string path = PlatformPath(givenPath);
  auto found = folders_.find(FolderOf(path));
  if (found != folders_.end()) found->second.emplace(LCase(NameOf(path)), NameOf(path));
}

std::string AppDataFolder() {
  if (const char* a = std::getenv("APPDATA"); a && *a) return a;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return x;
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.local/share";
}

std::string VorlaDataFolder() { return AppDataFolder() + "/Vorla"; }

void MakeDataFolder(const std::string& path) {
  try {
    MakeFolder(path, 0700);
  } catch (const RuntimeError& error) {
    Raise(error.number(), error.description() + ": " + path);
  }
  // A file of that name is no folder to keep files in.
  if (!path.empty() && !IsDirectory(path)) Raise(kPathNotFound, ErrorText(kPathNotFound) + ": " + path);
}

}  // namespace rt
