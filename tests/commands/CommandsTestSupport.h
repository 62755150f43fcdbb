#pragma once
// The program's windows driven headless: one scratch home for settings, user
// data and the engine's work files for the whole test program, a fresh design
// folder for each test, and the dialogs answered by the test.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <QApplication>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "AppInfo.h"
#include "Dialogs.h"
#include "FileSystem.h"
#include "Settings.h"
#include "Shell.h"
#include "modGeneral.h"

namespace commandstest {

namespace fs = std::filesystem;

// Set once, before the engine object is made: it keeps its work folder.
inline const std::string& ScratchHome() {
  static const std::string home = [] {
    char pattern[] = "/tmp/hoop-commands-XXXXXX";
    std::string root = ::mkdtemp(pattern);
    ::setenv("APPDATA", (root + "/appdata").c_str(), 1);
    ::setenv("XDG_DATA_HOME", (root + "/data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    rt::MakeFolder(rt::VorlaDataFolder());
    return root;
  }();
  static const struct Cleanup {
    ~Cleanup() { fs::remove_all(home); }
  } cleanup;
  return home;
}

inline QApplication& App() {
  ScratchHome();
  static int argc = 1;
  static char name[] = "hoopview";
  static char* argv[] = {name, nullptr};
  static QApplication* app = new QApplication(argc, argv);
  return *app;
}

class WindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    forms::App().exeName = "hoopview";
    hoopview::Program().userDataFolder = rt::VorlaDataFolder();
    fs::remove(forms::SettingsFileOf("hoopview"));
    // The user data folder starts empty: no log or list of an earlier test.
    fs::remove_all(rt::VorlaDataFolder());
    rt::MakeFolder(rt::VorlaDataFolder());
    folder = ScratchHome() + "/designs-" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder);
    fs::create_directories(folder);
    forms::Dialogs().message = [this](const forms::MessageRequest& r) {
      messages.push_back(r);
      return forms::vbOK;
    };
    forms::Dialogs().saveAs = [this](const forms::SaveAsRequest& r) {
      saveAsRequests.push_back(r);
      return saveAsAnswer;
    };
    forms::ShellOpener() = [this](const std::string& target) {
      opened.push_back(target);
      return true;
    };
  }
  void TearDown() override {
    forms::Dialogs() = {};
    forms::ShellOpener() = nullptr;
    fs::remove_all(folder);
  }

  std::string CopySample(const std::string& sample, const std::string& as) {
    std::string to = folder + "/" + as;
    fs::create_directories(fs::path(to).parent_path());
    fs::copy_file(std::string(HOOP_SAMPLES_DIR) + "/" + sample, to, fs::copy_options::overwrite_existing);
    return to;
  }
  bool Shown(const std::string& textPart) const {
    for (const auto& m : messages)
      if (m.text.find(textPart) != std::string::npos) return true;
    return false;
  }

  std::string folder;
  std::vector<forms::MessageRequest> messages;
  std::vector<forms::SaveAsRequest> saveAsRequests;
  std::optional<forms::SaveAsAnswer> saveAsAnswer;
  std::vector<std::string> opened;
};

}  // namespace commandstest
