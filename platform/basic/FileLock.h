#pragma once
// An exclusive advisory lock on a lock file, held for the life of the object.
// The lock belongs to the open file, not to the process: two threads of one
// process exclude each other just as two processes do, and the system drops
// the lock when its holder ends, however it ends.
#include <string>

namespace rt {

class FileLock {
 public:
  FileLock() = default;
  ~FileLock();  // releases the lock
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Opens `path` for reading (creating it, mode 0644, so that everyone who
  // shares the folder can take the lock) and takes the lock, waiting at most
  // `waitSeconds` and letting pending messages run meanwhile. False when
  // another holder kept it all that time; raises the errno's runtime error when
  // the file cannot be opened.
  bool Acquire(const std::string& path, double waitSeconds);
  bool Held() const { return fd_ >= 0; }

 private:
  int fd_ = -1;
};

}  // namespace rt
