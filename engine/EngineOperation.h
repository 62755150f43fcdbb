#pragma once
// Marks an engine operation as running for its lifetime. The operations share
// fixed temporary names in WorkFolder and module state, so one started from a
// message handler while another runs (the block copies and waits let messages
// run) would corrupt it: such a call raises instead.
//
// Other callers that use the same WorkFolder (another process, another thread,
// each with its own engine) are kept apart by an exclusive lock on a lock file
// in the folder, held for the whole operation: a second caller waits until the
// first is done and then works on its own files.
#include <cstdint>
#include <string>

#include "FileLock.h"

namespace engine {

struct ModuleState;

// The lock file in WorkFolder.
inline constexpr char kWorkFolderLockName[] = "hoopconv.lock";
// How long a caller waits for the work folder when HOOPCONV_LOCK_WAIT (seconds)
// does not say otherwise: longer than any one conversion takes.
inline constexpr double kDefaultWorkFolderWaitSeconds = 600;

// Seconds to wait for the work folder's lock: HOOPCONV_LOCK_WAIT when it holds
// a number of 0 or more, else the default.
double WorkFolderWaitSeconds();

// How an operation learns that it cannot have its work folder.
enum class WorkFolderErrors { Raise, Keep };

class EngineOperation {
 public:
  // Raises 5 when another operation of this thread is running. A work folder
  // that cannot be made or written, or that another caller keeps longer than
  // WorkFolderWaitSeconds, is error 70 (or the error of the failed making),
  // its text naming the folder: raised, or kept for WorkFolderError.
  explicit EngineOperation(ModuleState& engine, WorkFolderErrors errors = WorkFolderErrors::Raise);
  ~EngineOperation();
  EngineOperation(const EngineOperation&) = delete;
  EngineOperation& operator=(const EngineOperation&) = delete;

  // The kept work folder error; number 0 when the folder is the operation's.
  int32_t WorkFolderErrorNumber() const { return errorNumber_; }
  const std::string& WorkFolderErrorText() const { return errorText_; }

 private:
  ModuleState& engine_;
  rt::FileLock workFolderLock_;
  int32_t errorNumber_ = 0;
  std::string errorText_;
};

}  // namespace engine
