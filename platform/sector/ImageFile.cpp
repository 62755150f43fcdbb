#include "ImageFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

#include "FileSystem.h"
#include "Hooks.h"

namespace sector {

namespace {

constexpr int kMostLinks = 40;  // as the system's own path walk allows
// Short enough that a waiting caller starts soon after the holder is done.
constexpr auto kPollInterval = std::chrono::milliseconds(5);

std::string Joined(const std::string& folder, const std::string& name) {
  if (!name.empty() && name[0] == '/') return name;
  if (folder.empty()) return name;
  return folder == "/" ? "/" + name : folder + "/" + name;
}

bool SameFile(int fd, const std::string& path) {
  struct stat held {}, named {};
  return ::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_dev == named.st_dev &&
         held.st_ino == named.st_ino;
}

bool Exists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0;
}

// What to lock for the image at `target`: the image itself, or its folder
// while there is no image yet; -1 when there is nothing to lock.
int OpenLockable(const std::string& target, bool& isFolder) {
  struct stat st {};
  isFolder = false;
  if (::stat(target.c_str(), &st) == 0) {
    if (!S_ISREG(st.st_mode)) return -1;
    return ::open(target.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  }
  isFolder = true;
  std::string folder = rt::FolderOf(target);
  return ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

// The lock still guards the image: the name names the locked file, or, for
// a folder lock, there is still no image.
bool StillTheImage(int fd, bool isFolder, const std::string& target) {
  return isFolder ? !Exists(target) : SameFile(fd, target);
}

bool WriteAll(int fd, const std::string& bytes) {
  size_t at = 0;
  while (at < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + at, bytes.size() - at);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    at += static_cast<size_t>(n);
  }
  return true;
}

std::string Reason(const std::string& what, const std::string& path, int err) {
  return what + " " + path + ": " + std::strerror(err);
}

using Deadline = std::chrono::steady_clock::time_point;

Deadline DeadlineAfter(double seconds) {
  return std::chrono::steady_clock::now() +
         std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
}

int LockBefore(int fd, Deadline deadline) {
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
    int err = errno;
    if ((err != EWOULDBLOCK && err != EINTR) || std::chrono::steady_clock::now() >= deadline) return err;
    rt::DoEvents();
    std::this_thread::sleep_for(kPollInterval);
  }
}

}  // namespace

int LockWithin(int fd, double waitSeconds) {
  return LockBefore(fd, DeadlineAfter(waitSeconds));
}

std::string LinkTarget(const std::string& path) {
  std::string now = path;
  for (int hop = 0; hop < kMostLinks; ++hop) {
    struct stat st {};
    if (::lstat(now.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return now;
    std::vector<char> text(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 1);
    ssize_t n = ::readlink(now.c_str(), text.data(), text.size());
    if (n <= 0 || static_cast<size_t>(n) >= text.size()) return now;
    now = Joined(rt::FolderOf(now), std::string(text.data(), static_cast<size_t>(n)));
  }
  return now;
}

bool ImageLock::Acquire(const std::string& target, double waitSeconds) {
  Release();
  Deadline deadline = DeadlineAfter(waitSeconds);
  for (;;) {
    bool isFolder = false;
    int fd = OpenLockable(target, isFolder);
    if (fd < 0) return true;
    int err = LockBefore(fd, deadline);
    if (err != 0) {
      ::close(fd);
      // Given up on a holder; a file system without locks has none to wait for.
      return err != EWOULDBLOCK && err != EINTR;
    }
    if (StillTheImage(fd, isFolder, target)) {
      (isFolder ? folderFd_ : fileFd_) = fd;
      return true;
    }
    // The holder saved a new image (or made the first one) meanwhile.
    ::close(fd);
  }
}

void ImageLock::Adopt(int fd) {
  if (fileFd_ >= 0) ::close(fileFd_);
  fileFd_ = fd;
}

void ImageLock::Release() {
  for (int* fd : {&fileFd_, &folderFd_})
    if (*fd >= 0) {
      ::close(*fd);  // closing drops the lock
      *fd = -1;
    }
}

bool SaveImageReplacing(const std::string& target, const std::string& bytes, ImageLock& lock,
                        std::string& failure) {
  std::string temp = rt::TemporaryNameBeside(target);
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
  if (fd < 0) {
    failure = Reason("cannot write a new image beside", target, errno);
    return false;
  }
  auto fail = [&](const std::string& what) {
    int err = errno;
    ::close(fd);
    ::unlink(temp.c_str());
    failure = Reason(what, target, err);
    return false;
  };
  struct stat old {};
  if (::stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 07777);
  if (!WriteAll(fd, bytes)) return fail("cannot write the new image of");
  if (::fsync(fd) != 0) return fail("cannot flush the new image of");
  // Locked before it gets the image's name: nobody may take it in between.
  if (lock.Held() && ::flock(fd, LOCK_EX | LOCK_NB) != 0) return fail("cannot lock the new image of");
  if (::rename(temp.c_str(), target.c_str()) != 0) return fail("cannot replace the image");
  if (lock.Held()) lock.Adopt(fd);
  else ::close(fd);
  try {
    rt::FlushToDisc(rt::FolderOf(target));
  } catch (const std::exception& error) {
    failure = "the image " + target + " was replaced, but its folder could not be flushed: " + error.what();
    return false;
  }
  return true;
}

}  // namespace sector
