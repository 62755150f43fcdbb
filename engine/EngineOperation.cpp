#include "EngineOperation.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FileSystem.h"
#include "ModuleState.h"
#include "RuntimeError.h"

namespace engine {

namespace {

// A wait longer than any caller means (and than the clock can add up).
constexpr double kLongestWaitSeconds = 7 * 86400.0;

std::string WaitText(double seconds) {
  char text[32];
  if (seconds >= 60 && static_cast<long>(seconds) % 60 == 0 && seconds == static_cast<long>(seconds))
    std::snprintf(text, sizeof text, "%ld minutes", static_cast<long>(seconds) / 60);
  else
    std::snprintf(text, sizeof text, seconds == 1 ? "%g second" : "%g seconds", seconds);
  return text;
}

// Takes the work folder's lock, named as the temporary files are. A missing
// folder is made first, so the first operation on a fresh machine takes turns
// too. A folder that cannot be made, or whose lock file cannot be made, cannot
// take the temporary files either: the operation fails naming the folder. The
// disc members list discs without the folder: for them a folder that cannot
// be made goes without the lock, and their steps fail on their own.
void LockWorkFolder(const std::string& folder, rt::FileLock& lock, WorkFolderErrors errors) {
  try {
    rt::MakeDataFolder(folder);
  } catch (const rt::RuntimeError&) {
    if (errors == WorkFolderErrors::Keep) throw;
    return;
  }
  const std::string lockFile = folder + "/" + kWorkFolderLockName;
  double wait = WorkFolderWaitSeconds();
  bool locked = false;
  try {
    locked = lock.Acquire(lockFile, wait);
  } catch (const rt::RuntimeError& error) {
    rt::Raise(error.number(), error.description() + ": the work folder " + folder + " cannot be written");
  }
  if (locked) return;
  rt::Raise(rt::kPermissionDenied, "The work folder " + folder + " is in use by another conversion; gave up after " +
                                       WaitText(wait));
}

}  // namespace

double WorkFolderWaitSeconds() {
  const char* text = std::getenv("HOOPCONV_LOCK_WAIT");
  if (!text || !*text) return kDefaultWorkFolderWaitSeconds;
  char* end = nullptr;
  errno = 0;
  double seconds = std::strtod(text, &end);
  if (errno != 0 || end == text || *end != '\0' || !(seconds >= 0)) return kDefaultWorkFolderWaitSeconds;
  return seconds < kLongestWaitSeconds ? seconds : kLongestWaitSeconds;
}

EngineOperation::EngineOperation(ModuleState& engine, WorkFolderErrors errors) : engine_(engine) {
  if (engine_.busy)
    rt::Raise(rt::kInvalidArgument, "The conversion engine is busy with another design operation");
  engine_.busy = true;
  try {
    LockWorkFolder(engine_.workFolder, workFolderLock_, errors);
  } catch (const rt::RuntimeError& error) {
    if (errors == WorkFolderErrors::Raise) {
      engine_.busy = false;
      throw;
    }
    errorNumber_ = error.number();
    errorText_ = error.description();
  } catch (...) {
    engine_.busy = false;
    throw;
  }
}

EngineOperation::~EngineOperation() { engine_.busy = false; }

}  // namespace engine
