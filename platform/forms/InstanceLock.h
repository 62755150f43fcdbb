#pragma once
// The program's single-instance test: an advisory lock on a file that the
// running instance holds for its whole life. The system drops the lock when the
// process ends, also after a crash, so a stale lock never blocks a start.
#include <string>

namespace forms {

class InstanceLock {
 public:
  explicit InstanceLock(std::string lockFile);
  ~InstanceLock();
  InstanceLock(const InstanceLock&) = delete;
  InstanceLock& operator=(const InstanceLock&) = delete;
  // True when this process now holds the lock; false when another one does.
  bool TryAcquire();

 private:
  std::string path_;
  int fd_ = -1;
};

}  // namespace forms
