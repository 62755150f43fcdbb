/*
 * Gives the rest of the program file operations by path: tests, copies, removal, renames, flushes
 * and lookup of names without regard to case. Failures mostly raise a runtime error made from
 * errno, while the tests and clean-up calls report or ignore them. A file is replaced by writing
 * under TemporaryNameBeside and renaming with ReplaceFile or ReplaceFileDurably;
 * RemoveStaleTemporaries later clears what ended processes left. ResolveNoCase looks a name up
 * afresh, whereas NoCaseResolver keeps folder listings for repeated lookups and must be told of
 * new files through Remember.
 */
#include "FileSystem.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <ctime>
#include <map>
#include <string_view>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "FolderNames.h"
#include "PlatformNames.h"
#include "RuntimeError.h"
#include "Strings.h"

namespace rt {

bool FileExists(const std::string& givenPath) {
  const std::string path = PlatformPath(givenPath);
  struct stat st{};
  // stat follows symbolic links, so a link to a regular file counts and a dangling one does not.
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

namespace {

// Returns -1 with errno set instead of raising, so that CopyFile can react to a refused target.
// The mode matters only when a file is created.
int OpenForCopy(const std::string& path, int flags) {
  int fd;
  do fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  while (fd < 0 && errno == EINTR);
  return fd;
}

// The bytes of `in` from its start into `out`: the kernel copies them where
// it can (no trip through this process's memory), else they are read and
// written in large blocks. Returns 0 or the errno of the failure.
int CopyContents(int in, int out) {
  bool kernelCopies = true;
  for (;;) {
    if (kernelCopies) {
      // Null offsets make the call move both files' own positions, so the plain copy can take over
      // where the kernel stopped. A file above 1 GiB simply takes more rounds until 0 marks the
      // end.
      const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t{1} << 30, 0);
      if (n > 0) continue;
      if (n == 0) return 0;
      if (errno == EINTR) continue;
      // Not offered between these files (another file system, an old kernel):
      // nothing was copied by this call, so the plain copy goes on from here.
      if (errno != EXDEV && errno != EINVAL && errno != ENOSYS && errno != EOPNOTSUPP) return errno;
      kernelCopies = false;
    }
    char buf[1 << 16];
    const ssize_t n = ::read(in, buf, sizeof buf);
    if (n == 0) return 0;
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    // A write may take only part: of 65536 bytes, 40000 may go first and the other 25536 follow
    // from there.
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out, buf + done, static_cast<size_t>(n - done));
      if (w < 0 && errno == EINTR) continue;
      // A write of nothing counts as an I/O error, else the loop would not end.
      if (w <= 0) return w < 0 ? errno : EIO;
      done += w;
    }
  }
}

}  // namespace

void CopyFile(const std::string& givenFrom, const std::string& givenTo) {
  const std::string from = PlatformPath(givenFrom), to = PlatformPath(givenTo);
  // The source is opened first, so a missing one raises before the target is truncated.
  const int in = OpenForCopy(from, O_RDONLY);
  if (in < 0) RaiseErrno(errno);
  constexpr int kOutFlags = O_WRONLY | O_CREAT | O_TRUNC;
  int out = OpenForCopy(to, kOutFlags);
  // The target may be a read-only file: it is made writable and tried once more.
  if (out < 0 && errno == EACCES) {
    ClearAttributes(to);
    out = OpenForCopy(to, kOutFlags);
  }
  if (out < 0) {
    // Saved because close may change errno.
    const int err = errno;
    ::close(in);
    RaiseErrno(err);
  }
  int err = CopyContents(in, out);
  ::close(in);
  // Closing can report a write that failed late; an earlier error takes precedence.
  if (::close(out) != 0 && !err) err = errno;
  if (err) RaiseErrno(err);
}

void DeleteFile(const std::string& givenPath) {
  const std::string path = PlatformPath(givenPath);
  // A folder or a missing file raises "not found" here, before unlink is tried.
  if (!FileExists(path)) Raise(kFileNotFound);
  if (::unlink(path.c_str()) != 0) RaiseErrno(errno);
}

// False covers both a missing file and one that could not be removed, so clean-up code can call it
// without a handler.
bool RemoveIfExists(const std::string& path) { return !path.empty() && ::unlink(PlatformPath(path).c_str()) == 0; }

void ClearAttributes(const std::string& givenPath) {
  const std::string path = PlatformPath(givenPath);
  struct stat st{};
  if (::stat(path.c_str(), &st) != 0) RaiseErrno(errno);
  // The mask drops the file type and keeps the permission bits: 0444 becomes 0644.
  if (::chmod(path.c_str(), (st.st_mode & 07777) | S_IWUSR) != 0) RaiseErrno(errno);
}

void MakeFolder(const std::string& path, unsigned mode) {
  if (path.empty() || IsDirectory(path)) return;
  std::string parent = FolderOf(path);
  // Parents come first: "a/b/c" makes "a", then "a/b", then itself. The recursion ends at a folder
  // that exists or a path without a parent.
  if (!parent.empty() && parent != path) MakeFolder(parent, mode);
  // Another process may have made the folder since the test. A plain file of that name passes here
  // too, which is why MakeDataFolder tests again.
  if (::mkdir(path.c_str(), mode) != 0 && errno != EEXIST) RaiseErrno(errno);
}

void ReplaceFile(const std::string& from, const std::string& to) {
  // rename swaps the target in one step but works only within one file system.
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
  // At most nine digits, so the id fits a 32-bit pid_t and stol cannot overflow. For
  // ".~hoop-412-7.part" the middle is "412-7", the dash is at 3 and the id is 412.
  if (dash == std::string::npos || dash > 9) return 0;
  std::string pid = middle.substr(0, dash);
  if (!AllDigits(pid) || !AllDigits(middle.substr(dash + 1))) return 0;
  return static_cast<pid_t>(std::stol(pid));
}

// EPERM also means running, under another user.
bool ProcessRuns(pid_t pid) { return ::kill(pid, 0) == 0 || errno == EPERM; }

}  // namespace

std::string TemporaryNameBeside(const std::string& path) {
  // The counter tells the threads of this process apart and the process id tells processes apart.
  // Staying in the target's folder keeps the later rename within one file system.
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
  ForEachFolderName(folder, kTemporaryPrefix, [dirFd](const std::string& name) {
    pid_t writer = WriterOfTemporary(name);
    // Spares names of another form, our own files and those of a writer that still runs.
    if (writer <= 0 || writer == ::getpid() || ProcessRuns(writer)) return;
    struct stat st{};
    // Links are not followed, so a symbolic link with such a name is left alone.
    if (::fstatat(dirFd, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode))
      ::unlinkat(dirFd, name.c_str(), 0);
  });
  ::close(dirFd);
}

void FlushToDisc(const std::string& givenPath) {
  const std::string path = givenPath.empty() ? std::string(".") : PlatformPath(givenPath);
  // Opened for reading only, which also works for a folder; fsync does not need write access here.
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) RaiseErrno(errno);
  int err = ::fsync(fd) == 0 ? 0 : errno;
  ::close(fd);
  // Some file systems cannot flush a folder; their entries are as safe as they get.
  if (err != 0 && err != EINVAL && err != EROFS) RaiseErrno(err);
}

void ReplaceFileDurably(const std::string& from, const std::string& to) {
  // Contents before the rename, and the folder after it: otherwise a power cut could leave the new
  // name on a file whose bytes never reached the disc.
  FlushToDisc(from);
  ReplaceFile(from, to);
  FlushToDisc(FolderOf(to));
}

// "a/b" gives "a", "/b" gives "/" and "b" gives an empty string, which callers take as the current
// folder.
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
  std::vector<std::string> names;
  if (!FolderNamesLike(folder, NameOf(path), names)) return found;
  for (const std::string& entry : names) found.push_back(folder.empty() ? entry : (folder == "/" ? "/" : folder + "/") + entry);
  return found;
}

std::string ResolveNoCase(const std::string& givenPath) {
  const std::string path = PlatformPath(givenPath);
  struct stat st{};
  // The exact spelling wins; lstat accepts even a link whose target is missing.
  if (::lstat(path.c_str(), &st) == 0) return path;
  std::vector<std::string> v = CaseVariants(path);
  return v.empty() ? path : v.front();
}

std::map<std::string, std::string>& NoCaseResolver::NamesOf(const std::string& folder) {
  auto found = folders_.find(folder);
  if (found != folders_.end()) return found->second;
  // The entry is made before the folder is opened, so one that cannot be read stays as an empty
  // list and is not tried again. References into the map stay valid as more folders are added.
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
  // The exact name is tested on disc each time; only other spellings come from the kept listing,
  // which is not read again.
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
  // A folder not listed yet needs no entry, since its first listing will find the file. emplace
  // keeps a spelling that is already there.
  if (found != folders_.end()) found->second.emplace(LCase(NameOf(path)), NameOf(path));
}

// A variable that is set but empty counts as unset. Without HOME the result is "/.local/share".
std::string AppDataFolder() {
  if (const char* a = std::getenv("APPDATA"); a && *a) return a;
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return x;
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.local/share";
}

std::string VorlaDataFolder() { return AppDataFolder() + "/Vorla"; }

void MakeDataFolder(const std::string& path) {
  try {
    // Mode 0700 keeps the folder, and any parents made on the way, to the user alone.
    MakeFolder(path, 0700);
  } catch (const RuntimeError& error) {
    // Raised again under the same number, with the path added to the text.
    Raise(error.number(), error.description() + ": " + path);
  }
  // A file of that name is no folder to keep files in.
  if (!path.empty() && !IsDirectory(path)) Raise(kPathNotFound, ErrorText(kPathNotFound) + ": " + path);
}

}  // namespace rt
