#include "RunHelper.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <vector>

#include "Hooks.h"
#include "RuntimeError.h"

extern char** environ;

namespace engine {

namespace {

constexpr double kWaitSeconds = 20;
constexpr double kSecondsPerDay = 86400;
constexpr int kPollMilliseconds = 10;

pid_t StartHidden(const std::vector<std::string>& argv) {
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);

  // Hidden: the helper gets no terminal input or output of ours.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  int err = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (err != 0) rt::RaiseErrno(err);
  return pid;
}

// Seconds since `start` on the runtime's clock, which starts again at midnight.
double SecondsSince(double start) {
  double elapsed = rt::Timer() - start;
  return elapsed < 0 ? elapsed + kSecondsPerDay : elapsed;
}

// -1 when there is no file at `path`.
long long FileSize(const std::string& path) {
  struct stat st{};
  return ::stat(path.c_str(), &st) == 0 ? static_cast<long long>(st.st_size) : -1;
}

void LetMessagesRun(pid_t child) {
  ::waitpid(child, nullptr, WNOHANG);  // a helper that has ended is not left behind as a zombie
  rt::DoEvents();
  rt::SleepMs(kPollMilliseconds);
}

}  // namespace

std::string& HelperProgram() {
  static std::string path;
  return path;
}

std::string& HelperResultFile() {
  static std::string path;
  return path;
}

void RunHelper(const std::string& command) {
  if (HelperProgram().empty()) return;
  const std::string result = HelperResultFile();
  pid_t child = StartHidden({HelperProgram(), "/file:" + result, "/cmd:" + command});
  if (result.empty()) return;  // no answer could ever arrive

  double start = rt::Timer();
  while (FileSize(result) < 0) {
    if (SecondsSince(start) > kWaitSeconds) return;
    LetMessagesRun(child);
  }
  start = rt::Timer();
  while (FileSize(result) == 0 && SecondsSince(start) <= kWaitSeconds) LetMessagesRun(child);
  ::waitpid(child, nullptr, WNOHANG);
}

}  // namespace engine
