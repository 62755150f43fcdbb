/*
 * Routes the clock, the sleeper and the running of pending events through replaceable functions
 * held per thread, so a replacement on one thread leaves the others on their defaults.
 */
#include "Hooks.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace rt {

static double SystemSecondsSinceMidnight() {
  auto now = std::chrono::system_clock::now();
  std::time_t t = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&t, &local);
  // The broken-down time stops at whole seconds, so the fraction comes from the same instant's
  // count since the epoch.
  auto micros = std::chrono::duration_cast<std::chrono::microseconds>(now.time_since_epoch()).count() % 1000000;
  return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + micros / 1e6;
}

Hooks& CurrentHooks() {
  thread_local Hooks hooks{
      nullptr, SystemSecondsSinceMidnight,
      [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }};
  return hooks;
}

void DoEvents() {
  if (CurrentHooks().doEvents) CurrentHooks().doEvents();
}

double Timer() { return CurrentHooks().secondsSinceMidnight(); }

void SleepMs(int milliseconds) {
  if (milliseconds > 0) CurrentHooks().sleep(milliseconds);
}

}  // namespace rt
