/*
 * Moves a file into a trash folder by renaming it, after writing the info file that lets it be
 * restored. MoveToTrash makes the path absolute, tries the home trash and, only when that rename
 * fails because the two lie on different file systems, turns to a trash at the top of the file's
 * own mount. MoveInto reports a failed rename as an empty string with errno set, so its caller
 * must look at errno before another call can change it.
 */
#include "Trash.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "FileSystem.h"
#include "RuntimeError.h"

namespace forms {
namespace {

// The path is joined as text: links are not followed and ".." is not removed.
std::string AbsolutePath(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  char buffer[4096];
  if (!::getcwd(buffer, sizeof buffer)) rt::RaiseErrno(errno);
  return std::string(buffer) + "/" + path;
}

std::string DeletionDateText() {
  std::time_t now = std::time(nullptr);
  std::tm local {};
  ::localtime_r(&now, &local);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%S", &local);
  return text;
}

// The mount point holding `path`: the highest folder with the same device.
std::string TopDirOf(const std::string& folder) {
  struct stat st {};
  if (::stat(folder.c_str(), &st) != 0) rt::RaiseErrno(errno);
  std::string top = folder;
  // Climbs while the parent is on the same device. For /mnt/usb/docs with a mount at /mnt/usb,
  // /mnt has another device, so the result is /mnt/usb.
  while (top != "/") {
    std::string parent = rt::FolderOf(top);
    if (parent.empty()) parent = "/";
    struct stat pst {};
    if (::stat(parent.c_str(), &pst) != 0 || pst.st_dev != st.st_dev) break;
    top = parent;
  }
  return top;
}

// Writes the .trashinfo first with O_EXCL: the info name reserves the name in
// files/, so two programs trashing the same name never overwrite each other.
std::string ReserveTrashName(const std::string& trash, const std::string& name, const std::string& infoText) {
  rt::MakeFolder(trash + "/files", 0700);
  rt::MakeFolder(trash + "/info", 0700);
  for (int attempt = 1; attempt < 10000; ++attempt) {
    std::string candidate = attempt == 1 ? name : name + "." + std::to_string(attempt);
    std::string info = trash + "/info/" + candidate + ".trashinfo";
    int fd = ::open(info.c_str(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      rt::RaiseErrno(errno);
    }
    bool written = ::write(fd, infoText.data(), infoText.size()) == static_cast<ssize_t>(infoText.size());
    bool closed = ::close(fd) == 0;
    // A file can sit in files/ without an info file. The rename would silently replace it, so such
    // a name is given up and the next one tried.
    if (!written || !closed || rt::FileExists(trash + "/files/" + candidate)) {
      ::unlink(info.c_str());
      if (!written || !closed) rt::Raise(rt::kPathFileAccessError);
      continue;
    }
    return candidate;
  }
  rt::Raise(rt::kFileAlreadyExists);
}

std::string MoveInto(const std::string& trash, const std::string& absolute, const std::string& infoPath) {
  std::string infoText = "[Trash Info]\nPath=" + TrashInfoPathText(infoPath) + "\nDeletionDate=" + DeletionDateText() + "\n";
  std::string name = ReserveTrashName(trash, rt::NameOf(absolute), infoText);
  std::string target = trash + "/files/" + name;
  if (::rename(absolute.c_str(), target.c_str()) != 0) {
    // unlink may change errno, and MoveToTrash decides by the rename's own error whether to try
    // the other trash.
    int err = errno;
    ::unlink((trash + "/info/" + name + ".trashinfo").c_str());
    errno = err;
    return {};
  }
  return target;
}

}  // namespace

std::string HomeTrashFolder() {
  if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/Trash";
  const char* home = std::getenv("HOME");
  return std::string(home ? home : "") + "/.local/share/Trash";
}

std::string TrashInfoPathText(const std::string& absolutePath) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  // Works byte by byte: a space becomes %20 and a two-byte UTF-8 character two escapes. The
  // unsigned type keeps isalnum and the hex index in range for bytes above 0x7F.
  for (unsigned char c : absolutePath) {
    bool plain = std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~';
    if (plain) {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}

std::string MoveToTrash(const std::string& path) {
  std::string absolute = AbsolutePath(path);
  struct stat st {};
  // lstat looks at a link itself, so a link whose target is gone can still be moved.
  if (::lstat(absolute.c_str(), &st) != 0) rt::RaiseErrno(errno);

  std::string home = HomeTrashFolder();
  std::string target = MoveInto(home, absolute, absolute);
  if (!target.empty()) return target;
  if (errno != EXDEV) rt::RaiseErrno(errno);

  // Another file system: its own per-user trash at the top of the mount, where
  // the info file names the path relative to that top.
  std::string folder = rt::FolderOf(absolute);
  std::string top = TopDirOf(folder.empty() ? "/" : folder);
  std::string trash = (top == "/" ? std::string() : top) + "/.Trash-" + std::to_string(::getuid());
  // With top /mnt/usb, /mnt/usb/docs/a.txt becomes docs/a.txt; with top / only the leading slash
  // goes.
  std::string relative = absolute.substr(top == "/" ? 1 : top.size() + 1);
  target = MoveInto(trash, absolute, relative);
  if (target.empty()) rt::RaiseErrno(errno);
  return target;
}

}  // namespace forms
