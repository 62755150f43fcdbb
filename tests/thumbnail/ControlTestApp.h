#pragma once
// One widget application for the control tests (headless: the test runner
// sets QT_QPA_PLATFORM=offscreen).
#include <QApplication>

namespace thumbtest {

inline void EnsureApplication() {
  static int argc = 1;
  static char name[] = "thumbnail_control_tests";
  static char* argv[] = {name, nullptr};
  if (!qApp) new QApplication(argc, argv);
}

}  // namespace thumbtest
