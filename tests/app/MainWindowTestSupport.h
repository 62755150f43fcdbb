#pragma once
// The main window as the start-up sequence opens it, for the suites that
// drive it headless, and closing it again so the next test starts afresh;
// and the fixture the app suites share around it.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "AppInfo.h"
#include "Dialogs.h"
#include "Settings.h"
#include "TempEnv.h"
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

// A scratch folder, the program named as Hoopview, message boxes recorded and
// answered with `answer`, and the window closed again after each test.
class Fixture : public ::testing::Test {
 protected:
  explicit Fixture(int defaultAnswer = forms::vbOK) : answer(defaultAnswer) {}
  void SetUp() override {
    testenv::App();
    forms::App().exeName = "hoopview";
    forms::Dialogs().message = [this](const forms::MessageRequest& r) {
      messages.push_back(r);
      return answer;
    };
  }
  void TearDown() override {
    Close(window);
    forms::Dialogs() = {};
  }

  void Store(const char* section, const char* key, const std::string& value) {
    forms::SaveSetting("hoopview", section, key, value);
  }
  std::string Stored(const char* section, const char* key) { return forms::GetSetting("hoopview", section, key, "<none>"); }
  bool Shown(const std::string& textPart) const {
    for (const auto& m : messages)
      if (m.text.find(textPart) != std::string::npos) return true;
    return false;
  }

  testenv::ScratchFolder scratch;
  std::unique_ptr<hoopview::frmWinImpExp> window;
  std::vector<forms::MessageRequest> messages;
  int answer;
};

}  // namespace mainwindowtest
