/*
 * Opens or creates the file and tries an exclusive flock without waiting; the open descriptor
 * carries the lock, so it stays in fd_ until the destructor.
 */
#include "InstanceLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "RuntimeError.h"

namespace forms {

InstanceLock::InstanceLock(std::string lockFile) : path_(std::move(lockFile)) {}

InstanceLock::~InstanceLock() {
  if (fd_ >= 0) ::close(fd_);
}

bool InstanceLock::TryAcquire() {
  if (fd_ >= 0) return true;
  int fd = ::open(path_.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd < 0) rt::RaiseErrno(errno);
  if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  return true;
}

}  // namespace forms
