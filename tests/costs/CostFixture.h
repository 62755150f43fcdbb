/*
 * Points the program's global state at a temporary folder before each test and puts it back
 * afterwards. Message boxes are recorded and answered with OK, so tests check reports through the
 * list. The database is not opened here: a test calls Open when its files are ready.
 */
#pragma once
// A scratch UserDataFolder with answered message boxes and a British locale,
// shared by the cost and window suites.
#include <gtest/gtest.h>

#include <QLocale>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "CostDatabase.h"
#include "Dialogs.h"
#include "FileSystem.h"
#include "TempEnv.h"
#include "modGeneral.h"

namespace hoopview::testing_costs {

class CostFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::App();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    Program().userDataFolder = scratch.Path() + "/appdata/Vorla";
    forms::Dialogs().message = [this](const forms::MessageRequest& r) {
      messages.push_back(r);
      return forms::vbOK;
    };
  }
  void TearDown() override {
    CloseDatabase();
    CurrencyText().clear();
    // Drops the message handler, which holds this fixture's pointer and must not outlive it.
    forms::Dialogs() = {};
    QLocale::setDefault(QLocale::c());
  }
  std::string Folder() const { return Program().userDataFolder; }
  std::string DbFile() const { return Folder() + "/" + kCostDatabaseName; }
  bool Open() { return openADODB(Folder(), kCostDatabaseName); }
  // Binary mode keeps CR LF pairs as they are; an unreadable file gives an empty string.
  static std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  bool Shown(const std::string& part) const {
    for (const auto& m : messages)
      if (m.text.find(part) != std::string::npos) return true;
    return false;
  }

  testenv::ScratchFolder scratch;
  std::vector<forms::MessageRequest> messages;
};

}  // namespace hoopview::testing_costs
