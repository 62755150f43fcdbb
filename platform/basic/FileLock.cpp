#include "FileLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "Hooks.h"
#include "PlatformNames.h"
#include "RuntimeError.h"

namespace rt {

namespace {
// Short enough that a waiting caller starts soon after the holder is done.
constexpr auto kPollInterval = std::chrono::milliseconds(5);
}  // namespace

FileLock::~FileLock() {
  if (fd_ >= 0) ::close(fd_);  // closing the file drops the lock
}

bool FileLock::Acquire(const std::string& path, double waitSeconds) {
  int fd = ::open(PlatformPath(path).c_str(), O_RDONLY | O_CREAT | O_CLOEXEC, 0644);
  if (fd < 0) RaiseErrno(errno);
  auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(waitSeconds);
  for (;;) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) break;
    int err = errno;
    if (err != EWOULDBLOCK && err != EINTR) {
      ::close(fd);
      RaiseErrno(err);
    }
    if (std::chrono::steady_clock::now() >= deadline) {
      ::close(fd);
      return false;
    }
    DoEvents();
    std::this_thread::sleep_for(kPollInterval);
  }
  if (fd_ >= 0) ::close(fd_);
  fd_ = fd;
  return true;
}

}  // namespace rt
