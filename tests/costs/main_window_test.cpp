// The main window's entries for properties, notes and costs, over a real
// cost database, and what the program does when that database is damaged.
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>
#include <filesystem>

#include "AppInfo.h"
#include "Controls.h"
#include "CostFixture.h"
#include "DesignInfo.h"
#include "FormCosts.h"
#include "FormDesignNotes.h"
#include "MainWindowTestSupport.h"
#include "Settings.h"
#include "frmDesignProperties.h"
#include "frmSplash.h"
#include "frmWinImpExp.h"

namespace hoopview::testing_costs {
namespace {

namespace fs = std::filesystem;

class MainWindowEntries : public CostFixture {
 protected:
  void SetUp() override {
    // The base goes first because it sets the data folder and the message handler that the window
    // relies on.
    CostFixture::SetUp();
    forms::App().exeName = "hoopview";
    folder = scratch.Make("designs");
    fs::copy_file(std::string(HOOP_SAMPLES_DIR) + "/random1-me.dst", folder + "/Rose.dst");
    // Stored before Start, so that the window opens on this folder and Rose.dst is its first
    // design.
    forms::SaveSetting("hoopview", "ImportExport", "Folder", folder);
  }
  void TearDown() override {
    // The window is closed while the database and the message handler are still in place.
    mainwindowtest::Close(window);
    CostFixture::TearDown();
  }
  // Kept out of SetUp so that a test can put a damaged database in place first.
  void Start() { mainwindowtest::Open(window); }
  QAction* Entry(const char* text) {
    // Looks one level down, in the menus of the menu bar, and compares the exact text. Callers use
    // the result unchecked, so a renamed entry gives a null pointer there.
    for (QAction* menu : window->menuBar()->actions())
      for (QAction* a : menu->menu()->actions())
        if (a->text() == text) return a;
    return nullptr;
  }
  // Runs `command` and tells which modal window it opened (closing it again).
  template <typename Window>
  bool Opens(const std::function<void()>& command, const std::function<void(Window&)>& look = {}) {
    // The command blocks while its modal window runs, so the timer does the looking from inside
    // that window's event loop. If no window appears, the command returns and the result stays
    // false.
    bool opened = false;
    // A window may let events run while it loads: wait until it is shown.
    QTimer poll;
    poll.setInterval(5);
    QObject::connect(&poll, &QTimer::timeout, [&] {
      QWidget* modal = QApplication::activeModalWidget();
      if (!modal) return;
      // Stopped before `look` runs, since a callback that lets events through would otherwise
      // start a second round.
      poll.stop();
      if (auto* w = dynamic_cast<Window*>(modal)) {
        opened = true;
        if (look) look(*w);
      }
      // A modal window of another type is closed as well, or the command would never return; the
      // result is then false. The cast needs every modal window to be a QDialog.
      static_cast<QDialog*>(modal)->reject();
    });
    poll.start();
    command();
    return opened;
  }

  std::string folder;
  std::unique_ptr<frmWinImpExp> window;
};

TEST_F(MainWindowEntries, EachEntryOpensItsWindowForTheSelectedDesign) {
  Start();
  ASSERT_TRUE(DatabaseIsOpen());
  EXPECT_EQ(CurrencyText(), "\xC2\xA3");
  EXPECT_TRUE(Opens<FormCosts>([&] { Entry("Costs Maintenance")->trigger(); }));
  // Without a selected design the design windows ask for one.
  EXPECT_FALSE(Opens<frmDesignProperties>([&] { window->mnuDesignProperties->trigger(); }));
  EXPECT_TRUE(Shown("Sorry, you must select design first."));

  window->SelectCell(0);
  ASSERT_EQ(window->txtFileName->text(), "Rose.dst");
  std::string title;
  EXPECT_TRUE(Opens<frmDesignProperties>([&] { window->mnuDesignProperties->trigger(); },
                                         [&](frmDesignProperties& w) { title = w.Text1[0]->text().toStdString(); }));
  EXPECT_EQ(title, "Rose.dst");
  // The toolbar button and the design sheet entry lead to the same properties window as the menu.
  EXPECT_TRUE(Opens<frmDesignProperties>([&] { window->Toolbar1->Click(kTbPropertySheet); }));
  EXPECT_TRUE(Opens<frmDesignProperties>([&] { window->mnuPrintDesignSheet->trigger(); }));
  EXPECT_TRUE(Opens<FormDesignNotes>([&] { Entry("Edit Design Notes")->trigger(); }, [&](FormDesignNotes& w) {
    w.TextDesignNotes->setPlainText("red\nblue");
    w.CommandSave_Click();
  }));
  EXPECT_EQ(ReadDesignNotes(folder + "/Rose.dst"), "red<br>blue");
  // One stored text, two forms: the break mark in the file becomes a comma and a blank in the main
  // window.
  EXPECT_EQ(window->lbDesignInfo[4]->text().toStdString(), "red, blue");
  EXPECT_FALSE(Shown("not available yet"));
}

TEST_F(MainWindowEntries, ADamagedDatabaseIsReportedAndOnlyItsWindowsStayClosed) {
  rt::MakeFolder(Folder(), 0700);
  // Starts like a real SQLite file, but the sixteenth byte is 0x7F where the format has a NUL, so
  // the start alone must not be enough to accept it.
  const std::string damaged = "SQLite format 3" + std::string(200, '\x7f');
  std::ofstream(DbFile(), std::ios::binary) << damaged;
  Start();
  EXPECT_TRUE(window->isVisible());
  // The start reports the problem once and still shows the window. The list is emptied below so
  // that the next count belongs to the costs entry alone.
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find("Error OpenDB:"), std::string::npos);
  EXPECT_NE(messages[0].text.find(DbFile()), std::string::npos);
  messages.clear();

  EXPECT_FALSE(Opens<FormCosts>([&] { Entry("Costs Maintenance")->trigger(); }));
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0].text.find(DbFile()), std::string::npos);
  window->SelectCell(0);
  EXPECT_FALSE(Opens<frmDesignProperties>([&] { window->mnuDesignProperties->trigger(); }));
  // Notes live in the design's information file, so they need no database.
  EXPECT_TRUE(Opens<FormDesignNotes>([&] { Entry("Edit Design Notes")->trigger(); }));
  EXPECT_EQ(Bytes(DbFile()), damaged);
}

}  // namespace
}  // namespace hoopview::testing_costs
