/*
 * Keeps class registrations as text on disk and as three maps in memory. Reading splits the text
 * into lines and tab-separated fields and drops lines that fail the checks; formatting writes the
 * maps back in the same field order. Changes go through UpdateRegistry, which loads, edits and
 * replaces the user's file under a lock on a neighbouring file. The shared registry is located
 * from the running program's own path and is only read here.
 */
#include "Registry.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "BinaryFile.h"
#include "FileSystem.h"
#include "RuntimeError.h"
#include "Strings.h"

namespace com {

namespace {

constexpr char kRegistryName[] = "/hoopview/com-registry";

// Empty fields are kept: two tabs in a row yield an empty field between them, and an empty line
// yields one empty field, so ParseLine can test exact counts.
std::vector<std::string> SplitFields(const std::string& line) {
  std::vector<std::string> fields;
  size_t start = 0;
  for (;;) {
    size_t tab = line.find('\t', start);
    fields.push_back(line.substr(start, tab - start));
    if (tab == std::string::npos) return fields;
    start = tab + 1;
  }
}

void ParseLine(const std::vector<std::string>& f, Registry& r) {
  if (f.empty()) return;
  if (f[0] == "progid" && f.size() == 3 && IsCleanField(f[1])) {
    if (auto id = Guid::Parse(f[2])) r.progIds[f[1]] = *id;
  } else if (f[0] == "class" && f.size() == 3 && IsCleanLibraryPath(f[2])) {
    if (auto id = Guid::Parse(f[1])) r.classes[*id] = f[2];
  } else if (f[0] == "typelib" && f.size() == 4 && IsCleanField(f[2]) && IsCleanLibraryPath(f[3])) {
    if (auto id = Guid::Parse(f[1])) r.typeLibraries[*id] = {f[2], f[3]};
  }
}

// An exclusive lock on a file beside the registry for as long as it lives.
class RegistryLock {
 public:
  explicit RegistryLock(const std::string& lockPath) {
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd_ < 0) rt::RaiseErrno(errno);
    // A signal can interrupt the wait, so EINTR tries again. On other errors the descriptor is
    // closed here, because a constructor that throws never runs its destructor; errno is saved
    // first since close may change it.
    while (::flock(fd_, LOCK_EX) != 0) {
      if (errno != EINTR) {
        int err = errno;
        ::close(fd_);
        rt::RaiseErrno(err);
      }
    }
  }
  ~RegistryLock() { ::close(fd_); }
  RegistryLock(const RegistryLock&) = delete;
  RegistryLock& operator=(const RegistryLock&) = delete;

 private:
  int fd_ = -1;
};

Registry LoadRegistryFile(const std::string& path) {
  if (path.empty() || !rt::FileExists(path)) return {};
  constexpr int64_t kLargestRegistry = 4 << 20;
  return ParseRegistry(rt::ReadWholeFile(path, kLargestRegistry));
}

}  // namespace

bool NoCaseLess::operator()(const std::string& a, const std::string& b) const { return rt::LCase(a) < rt::LCase(b); }

bool IsCleanField(const std::string& text) {
  // The explicit length 4 puts the zero byte into the search set; without it the literal would end
  // there.
  return !text.empty() && text.find_first_of(std::string("\t\r\n\0", 4)) == std::string::npos;
}

bool IsCleanLibraryPath(const std::string& path) { return IsCleanField(path) && path[0] == '/'; }

std::string RegistryFilePath() {
  // A relative XDG_DATA_HOME is to be ignored, as the base-directory rules say.
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && x[0] == '/') return x + std::string(kRegistryName);
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.local/share" + kRegistryName;
}

Registry ParseRegistry(const std::string& text) {
  Registry r;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    // A last line without a newline still counts; start then becomes size + 1 and ends the loop.
    if (end == std::string::npos) end = text.size();
    ParseLine(SplitFields(text.substr(start, end - start)), r);
    start = end + 1;
  }
  return r;
}

std::string FormatRegistry(const Registry& r) {
  std::string out;
  for (const auto& [progId, clsid] : r.progIds) out += "progid\t" + progId + "\t" + clsid.Text() + "\n";
  for (const auto& [clsid, path] : r.classes) out += "class\t" + clsid.Text() + "\t" + path + "\n";
  for (const auto& [libid, e] : r.typeLibraries)
    out += "typelib\t" + libid.Text() + "\t" + e.version + "\t" + e.library + "\n";
  return out;
}

Registry LoadRegistry() { return LoadRegistryFile(RegistryFilePath()); }

std::string SharedRegistryFilePath() {
  char program[PATH_MAX];
  // readlink adds no terminator, so one byte is held back for it.
  ssize_t length = ::readlink("/proc/self/exe", program, sizeof program - 1);
  if (length <= 0) return {};
  program[length] = '\0';
  return rt::FolderOf(program) + "/" + HOOP_LIBDIR_FROM_BINDIR + kRegistryName;
}

Registry LoadSharedRegistry() {
  try {
    return LoadRegistryFile(SharedRegistryFilePath());
  } catch (const rt::RuntimeError&) {
    return {};  // one this user may not read serves them nothing
  }
}

void UpdateRegistry(const std::function<void(Registry&)>& change) {
  std::string path = RegistryFilePath();
  rt::MakeFolder(rt::FolderOf(path));
  // The lock must precede the load, or another process could write in between and lose its
  // entries. If change throws, nothing is written and the lock is released.
  RegistryLock lock(path + ".lock");
  Registry registry = LoadRegistry();
  change(registry);
  rt::WriteFileReplacing(path, FormatRegistry(registry));
}

}  // namespace com
