#pragma once
// The main window as the start-up sequence opens it, for the suites that
// drive it headless, and closing it again so the next test starts afresh.
#include <gtest/gtest.h>

#include <memory>
#include <utility>

#include "frmSplash.h"
#include "frmWinImpExp.h"

namespace mainwindowtest {

// Runs the start-up sequence with no splash into `window`; the window ends
// no process when it closes.
inline void Open(std::unique_ptr<hoopview::frmWinImpExp>& window) {
  hoopview::StartUpOptions options;
  options.splashMilliseconds = 0;
  hoopview::StartUpResult result = hoopview::RunStartUp("", options);
  ASSERT_TRUE(result.mainWindow);
  window = std::move(result.mainWindow);
  window->endProcess = [](int) {};
}

// Closes the window a test opened without ending the process, and frees the
// instance lock the start-up sequence took.
inline void Close(std::unique_ptr<hoopview::frmWinImpExp>& window) {
  if (window) {
    window->endProcess = [](int) {};
    window->hide();
    window.reset();
  }
  hoopview::ReleaseInstanceLock();
}

}  // namespace mainwindowtest
