#pragma once
// Hooks that the program binds and tests replace: letting pending window
// messages run, the clock and the sleeper.
#include <functional>

namespace rt {

struct Hooks {
  std::function<void()> doEvents;                 // empty: nothing to run
  std::function<double()> secondsSinceMidnight;   // the runtime's Timer
  std::function<void(int milliseconds)> sleep;
};

Hooks& CurrentHooks();  // per thread; the defaults use the system clock and sleep
void DoEvents();
double Timer();
void SleepMs(int milliseconds);

// Restores the hooks it replaced when it goes out of scope (tests).
class ScopedHooks {
 public:
  explicit ScopedHooks(Hooks replacement) : saved_(CurrentHooks()) { CurrentHooks() = std::move(replacement); }
  ~ScopedHooks() { CurrentHooks() = saved_; }
  ScopedHooks(const ScopedHooks&) = delete;
  ScopedHooks& operator=(const ScopedHooks&) = delete;

 private:
  Hooks saved_;
};

}  // namespace rt
