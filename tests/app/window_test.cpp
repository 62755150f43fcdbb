// The start-up sequence and the main window, driven headless with answered dialogs.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLineEdit>
#include <QGroupBox>
#include <QLabel>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMouseEvent>
#include <filesystem>
#include <fstream>
#include <functional>

#include "AppInfo.h"
#include "BinaryFile.h"
#include "ComboBox.h"
#include "Controls.h"
#include "Dialogs.h"
#include "FileList.h"
#include "EngineObject.h"
#include "FileSystem.h"
#include "FolderView.h"
#include "FormatList.h"
#include "InstanceLock.h"
#include "MainWindowTestSupport.h"
#include "ModuleState.h"
#include "Settings.h"
#include "Strings.h"
#include "TempEnv.h"
#include "frmSplash.h"
#include "frmWinImpExp.h"
#include "modGeneral.h"
#include "modImpExp.h"

namespace hoopview {
namespace {

namespace fs = std::filesystem;

// Runs the real start-up for each test and holds the window it yields. Settings must be stored
// before Start, because start-up reads them. Tests then drive the controls directly and check the
// stored settings, the files on disk, the log and the recorded messages.
class Window : public mainwindowtest::Fixture {
 protected:
  // Confirmations are to be answered Yes. The Delete key test, for one, sets no answer of its own
  // and still expects its file to go.
  Window() : Fixture(forms::vbYes) {}
  void SetUp() override {
    Fixture::SetUp();
    // Set after the base's SetUp so that this handler is the one that stands. It reads typed when
    // the dialog is asked for, so a test can change the answer between two commands.
    forms::Dialogs().input = [this](const forms::InputRequest&) { return typed; };
  }

  // Takes the window out of the result, so callers use the member window, which stays empty when
  // start-up makes none. The instance lock is not released here: a test that starts the program
  // again must release it first, or the next start is refused as a second instance.
  StartUpResult Start(const std::string& commandLine = "") {
    StartUpOptions options;
    options.splashMilliseconds = 0;
    options.showDiagnostics = [this](const std::string& text) { diagnostics = text; };
    StartUpResult result = RunStartUp(commandLine, options);
    if (result.mainWindow) {
      window = std::move(result.mainWindow);
      // Records the exit code in place of ending the process, so that the test can go on and check
      // it.
      window->endProcess = [this](int code) { endedWith = code; };
    }
    return result;
  }

  // The texts of the user log, without their date and time.
  std::vector<std::string> LogTexts() {
    // The file is read anew on each call, so lines written since the last call are included. If
    // the log cannot be opened the list is empty.
    std::vector<std::string> texts;
    std::ifstream in(Program().userDataFolder + "/VXLog.log");
    for (std::string line; std::getline(in, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      // The marker is 9 characters long, hence at + 9. A line without it, such as a separator, is
      // kept whole.
      size_t at = line.find(" VXKivu:>");
      texts.push_back(at == std::string::npos ? line : line.substr(at + 9));
    }
    return texts;
  }
  // The whole text of a line must match, not a part of it.
  bool Logged(const std::string& text) {
    auto texts = LogTexts();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
  }
  // A folder of copies of the real sample designs (and one file that is none).
  std::string SampleCopies() {
    // Tests work on copies, so deleting or renaming leaves the samples alone. Call it once per
    // test: copy_file throws when the target already exists.
    std::string folder = scratch.Make("samples copy");
    for (const auto& entry : fs::directory_iterator(HOOP_SAMPLES_DIR))
      if (entry.is_regular_file()) fs::copy_file(entry.path(), folder + "/" + entry.path().filename().string());
    // Matches no design pattern, so a count that includes it shows that the filter was not
    // applied.
    scratch.Touch("samples copy/readme.txt");
    return folder;
  }
  // The two-digit numbers make the sorted order equal the numeric one, so list index 6 is d06.dst.
  // With 0 the folder is made but stays empty.
  std::string DesignFolder(int designs) {
    std::string folder = scratch.Make("designs");
    for (int i = 0; i < designs; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "d%02d.dst", i);
      scratch.Touch(std::string("designs/") + name, "design");
    }
    return folder;
  }

  // No value stands for a cancelled input dialog, which differs from an empty text.
  std::optional<std::string> typed;
  std::string diagnostics;
  // -1 means that endProcess has not been called, since a normal end gives 0.
  int endedWith = -1;
};

TEST_F(Window, FirstStartWithoutSettings) {
  StartUpResult r = Start();
  // Stops the test here if start-up failed, because the lines below dereference window.
  ASSERT_TRUE(r.runMainLoop);
  EXPECT_TRUE(window->isVisible());
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(window->WhichButton(), 3);
  EXPECT_EQ(window->ThumbBackColour(), 0xFFFFFFu);
  EXPECT_FALSE(window->Toolbar1->Value(kTbUnit));
  EXPECT_EQ(window->ViewStyle(), 0);
  EXPECT_FALSE(window->frColourLayers->isVisible());
  EXPECT_EQ(window->cbFileTypes->ListCount(), 29);
  EXPECT_EQ(window->cbFileTypes->ListIndex(), 0);
  EXPECT_EQ(window->cbFileTypes->List(0), "All Supported Formats");
  EXPECT_EQ(window->File1.Pattern(), kAllFormatsPattern);
  EXPECT_EQ(window->Toolbar1->ToolTipText(kTbProcess), "Convert Selected Design");
  EXPECT_FALSE(window->Toolbar1->ButtonVisible(kTbNewFolder));
  EXPECT_EQ(window->StatusBar1->PanelText(2), "Version 4.0.8 PW");
  EXPECT_TRUE(fs::is_directory(Program().userDataFolder));
  // The mask leaves the nine read, write and execute bits. They must be those of the owner alone,
  // so other users of the machine cannot read the folder.
  EXPECT_EQ(fs::status(Program().userDataFolder).permissions() & fs::perms::all, fs::perms::owner_all);
  // With no stored folder the tree shows the home folder.
  EXPECT_EQ(window->CurrentFolder(), window->FolderView1->ItemPathFor(""));
}

TEST_F(Window, StartLinesSettingsAndLoadingStepsAreLoggedInOrder) {
  Start();
  std::vector<std::string> log = LogTexts();
  // The fixed indexes below reach up to 19, and the loading steps start at 20. A shorter log ends
  // the test here rather than reading past its end.
  ASSERT_GE(log.size(), 20u);
  EXPECT_EQ(log[0], std::string(78, '-'));
  EXPECT_EQ(log[1], "Starting App Version :4.0.8");
  EXPECT_EQ(log[4], "Viewing Tool: False");
  // Only the start is compared, because the rest of the line depends on the running kernel.
  EXPECT_EQ(log[5].rfind("O/S :Linux, ver. ", 0), 0u);
  EXPECT_EQ(log[6], "Printer Orientation: 1");
  EXPECT_EQ(log[7], "Printer Number: 0");
  EXPECT_EQ(log[11], "Unit of measure: 0");
  EXPECT_EQ(log[19], "Common Folder: ");
  std::vector<std::string> steps(log.begin() + 20, log.end());
  std::vector<std::string> expected = {
      "Loading form started...", "Opening DB connection...",
      "DB string: Driver=QSQLITE;Database=" + Program().userDataFolder + "/vorla.db", "Opening DB...",
      "Opening DB...DONE", "Opening DB connection...DONE", "Placing controls...", "Placing controls...DONE", "Getting last format used...",
      "Getting last format used...DONE", "Setting design view", "Settign design view...DONE",
      "Setting browser width", "Setting browser width...DONE", "Setting folder to last used...",
      "Setting folder to last used...DONE", "Loading designs...", "Loading designs...DONE",
      "Showing main form...", "Showing main form...DONE", "Loading form complete."};
  // The whole remainder is compared, so a step added, dropped or moved fails the test.
  EXPECT_EQ(steps, expected);
}

// Settings are stored as text. WhichFormat holds an index in the sorted list, not a format code,
// so the test fills a list of its own in the same way and looks up the caption there. Writing a
// fixed number would tie the test to the present set of entries.
TEST_F(Window, StoredSettingsAreRestored) {
  std::string folder = SampleCopies();
  Store("ImportExport", "Folder", folder);
  Store("WinImportExport", "FormTN", "2");
  Store("WinImportExport", "unitofmeasure", "1");
  // 7999 is accepted and 8000 is not, as the next test shows.
  Store("WinImportExport", "BrowserPosition", "7999");
  Store("WinImportExport", "ColourLayers", "True");
  Store("WinImportExport", "TNBackGroundColour", "255");
  // The entry "Tajima (DST)" of the sorted list, as a previous run stored it.
  forms::ComboBox sorted(nullptr, true);
  FillFormatList(sorted, false, 1);
  long dst = -1;
  for (long i = 0; i < sorted.ListCount(); ++i)
    if (CaptionOfEntry(sorted.List(i)) == "Tajima (DST)") dst = i;
  Store("ImportExport", "WhichFormat", std::to_string(dst));

  Start();
  EXPECT_EQ(window->CurrentFolder(), folder);
  EXPECT_EQ(window->WhichButton(), 2);
  EXPECT_TRUE(window->Toolbar1->Value(kTbUnit));
  EXPECT_TRUE(window->ColourLayersShown());
  EXPECT_EQ(window->ThumbBackColour(), 255u);
  EXPECT_EQ(window->Picture3->property("leftTwips").toInt(), 7999);
  EXPECT_EQ(window->cbFileTypes->ListIndex(), dst);
  // The grid shows what the restored entry names, not every format.
  EXPECT_EQ(window->File1.Pattern(), "*.DST");
  for (long i = 0; i < window->File1.ListCount(); ++i) EXPECT_TRUE(rt::EndsWithNoCase(window->File1.List(i), ".dst"));
  // The title counts the designs that pass the filter, so it follows the list and not the folder's
  // contents.
  EXPECT_EQ(window->frThumbnails->title().toStdString(), "Designs :" + std::to_string(window->File1.ListCount()));
}

// Each bad value is dropped on its own: grid size 7 leaves the default 3, position 8000 leaves the
// splitter where it was, and format 99 is beyond the 29 entries. The last one raises an error that
// is logged, after which loading runs to its end.
TEST_F(Window, StoredValuesOutsideTheirRangeAreIgnored) {
  Store("WinImportExport", "FormTN", "7");
  Store("WinImportExport", "BrowserPosition", "8000");
  Store("ImportExport", "WhichFormat", "99");
  Store("ImportExport", "Folder", DesignFolder(3));
  Start();
  ASSERT_TRUE(window->isVisible());
  EXPECT_EQ(window->WhichButton(), 3);
  // The property is invalid as long as nothing has set it, which proves that no position was
  // applied.
  EXPECT_FALSE(window->Picture3->property("leftTwips").isValid());
  // The list index beyond the list is skipped and loading goes on.
  EXPECT_TRUE(Logged("Error loading form detected."));
  EXPECT_TRUE(Logged("Error Number: 380"));
  EXPECT_TRUE(Logged("Loading form complete."));
  // The flag must be cleared on the error path too, not only after a smooth start.
  EXPECT_FALSE(window->RestoringSettings());
  // With no entry chosen both the index and the code are -1, yet the three designs are still
  // listed.
  EXPECT_EQ(window->cbFileTypes->ListIndex(), -1);
  EXPECT_EQ(window->SelectedFormatCode(), -1);
  EXPECT_EQ(window->File1.ListCount(), 3);
  // No entry chosen counts as a design format: the Delete key deletes.
  window->SelectCell(0);
  window->DeleteFileFolder();
  EXPECT_FALSE(Shown("Sorry, Function not available"));
  EXPECT_EQ(window->File1.ListCount(), 2);
}

// A switch is matched without regard to case and by its beginning: "/STATUS extra" and
// "/resetfolderx" both work. Other text ends the program without a window, while blanks count as
// no command line at all.
TEST_F(Window, CommandLineSwitchesEndTheProgram) {
  Store("ImportExport", "Folder", "/somewhere");
  Store("WinImportExport", "FormTN", "4");
  StartUpResult status = Start("/STATUS extra");
  EXPECT_FALSE(status.runMainLoop);
  EXPECT_EQ(status.exitCode, 0);
  EXPECT_NE(diagnostics.find("Diagnotics for hoopview\r\n"), std::string::npos);
  EXPECT_NE(diagnostics.find("Last Folder: /somewhere\r\n"), std::string::npos);
  EXPECT_NE(diagnostics.find("View style: 0\r\n"), std::string::npos);
  EXPECT_NE(diagnostics.find("Grid size: 4\r\n"), std::string::npos);
  // Without this the next start would be refused as a second instance, and its runMainLoop would
  // be false for the wrong reason.
  ReleaseInstanceLock();

  StartUpResult reset = Start("/resetfolderx");
  EXPECT_FALSE(reset.runMainLoop);
  EXPECT_EQ(Stored("ImportExport", "Folder"), "<none>");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Folder reset successful");
  EXPECT_EQ(messages[0].title, "Vorla Conversion/Viewer Tool");
  ReleaseInstanceLock();

  EXPECT_FALSE(Start("anything").runMainLoop);
  // None of the starts so far may have made a window.
  EXPECT_FALSE(window);
  ReleaseInstanceLock();
  EXPECT_TRUE(Start("   ").runMainLoop);
}

// The test itself holds the lock, in the same file that start-up uses, until it returns. The
// folder is made first because the lock file lies in it. Passing /status shows the order: the lock
// is checked before the switches, so no diagnostics appear.
TEST_F(Window, ASecondInstanceIsRefused) {
  rt::MakeFolder(rt::VorlaDataFolder());
  forms::InstanceLock running(rt::VorlaDataFolder() + "/hoopview.lock");
  ASSERT_TRUE(running.TryAcquire());
  StartUpResult r = Start("/status");
  EXPECT_FALSE(r.runMainLoop);
  EXPECT_TRUE(diagnostics.empty());
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Vorla");
  EXPECT_EQ(messages[0].text.rfind("This Conversion Tool Application is already running.\r\n\r\n", 0), 0u);
}

// A folder cannot be created below a plain file, so start-up fails early. The user must see
// exactly one box, and the caller gets a non-zero exit code.
TEST_F(Window, AStartUpFailureIsShownAndEndsWithAnError) {
  // The data folder cannot be made: its parent is a plain file.
  std::string blocker = scratch.Touch("blocker");
  setenv("APPDATA", blocker.c_str(), 1);
  StartUpResult r = Start();
  EXPECT_FALSE(r.runMainLoop);
  EXPECT_NE(r.exitCode, 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Error");
  EXPECT_NE(messages[0].text.find("please report to Vorla Support\r\n\r\nProgram will now close."), std::string::npos);
}

TEST_F(Window, AStartUpWhoseLogCannotBeWrittenStillShowsItsBox) {
  // A folder cannot be opened for writing as a file, so each attempt to log fails. Reporting the
  // error must not depend on the log.
  rt::MakeFolder(rt::VorlaDataFolder() + "/VXLog.log");  // a folder where the log should be
  StartUpResult r = Start();
  EXPECT_FALSE(r.runMainLoop);
  EXPECT_NE(r.exitCode, 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Error");
}

TEST_F(Window, SelectingAFolderShowsItsDesigns) {
  Start();
  std::string folder = SampleCopies();
  // Put there so that the later check for an empty box proves it was cleared.
  window->txtFileName->setText("old.dst");
  // Selecting in the tree is enough: the window follows, stores the folder, clears the typed name
  // and renames the menu entry.
  window->FolderView1->SelectPath(folder);
  EXPECT_EQ(window->CurrentFolder(), folder);
  EXPECT_EQ(Stored("ImportExport", "Folder"), folder);
  EXPECT_TRUE(window->txtFileName->text().isEmpty());
  EXPECT_EQ(window->mnuConvrtAllDesigns->text().toStdString(), "Convert all designs in folder 'samples copy'");

  // Counted from the disk with the same pattern, so the list is checked against an independent
  // figure that leaves out readme.txt.
  long designs = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    if (forms::AnyPatternMatches(entry.path().filename().string(), kAllFormatsPattern)) ++designs;
  EXPECT_EQ(window->File1.ListCount(), designs);
  EXPECT_EQ(window->frThumbnails->title().toStdString(), "Designs :" + std::to_string(designs));
  // Each visible cell carries the design's name (and, when drawn, its figures).
  for (int i = 0; i < 9; ++i) {
    // Cells are numbered from 0 here, but CellToolTip counts from 1, hence i + 1 below.
    const auto& cell = window->Cells()[static_cast<size_t>(i)];
    std::string caption = cell.lbDesInfo->text().toStdString();
    std::string name = rt::LCase(window->File1.List(i));
    EXPECT_EQ(caption.rfind(name, 0), 0u) << caption;
    // Not every sample need be drawable. A drawn cell must show its figures and a tooltip, an
    // undrawn one its bare name over the blank picture.
    if (cell.drawn) {
      EXPECT_NE(caption.find(" - Sti:"), std::string::npos);
      const cToolTip* tip = window->CellToolTip(i + 1);
      ASSERT_NE(tip, nullptr);
      EXPECT_EQ(tip->TextOf(cell.VorlaTN->Widget()).rfind("Design: " + rt::LCase(folder + "/" + window->File1.List(i)), 0), 0u);
    } else {
      EXPECT_EQ(caption, name);
      EXPECT_TRUE(cell.PicBlank->isVisibleTo(window.get()));
    }
  }
  // Index 8 is the ninth design, the last on a 3 x 3 page: filling the cells leaves the last one's
  // path in this setting. The sample folder must hold at least nine designs.
  EXPECT_EQ(Stored("ImportExport", "lastfile"), folder + "/" + window->File1.List(8));
}

// With 10 designs in 3 x 3 the last start is 1, so the 5 passed in comes back as 1. Cell 5 then
// shows design 1 + 5 = 6. In 2 x 2 the last start is 10 - 4 = 6, which puts that same design in
// the first cell.
TEST_F(Window, ScrollingAndChangingTheGridSizeKeepTheSelectionInView) {
  Store("ImportExport", "Folder", DesignFolder(10));
  Start();
  long start = 5;
  window->LoadDesigns(start);
  EXPECT_EQ(start, 1);
  EXPECT_EQ(window->VScroll1->Max(), 1);
  window->SelectCell(5);  // the 7th file
  EXPECT_EQ(window->txtFileName->text().toStdString(), "d06.dst");
  window->Toolbar1->Click(7);  // 2 x 2
  EXPECT_EQ(window->WhichButton(), 2);
  EXPECT_EQ(Stored("WinImportExport", "FormTN"), "2");
  EXPECT_EQ(window->VScroll1->Value(), 6);
  EXPECT_EQ(window->Cells().size(), 4u);
  // The selection mark has moved with the design, from cell 5 to cell 0.
  EXPECT_TRUE(window->Cells()[0].Shape1->isVisibleTo(window.get()));
  EXPECT_EQ(window->Cells()[0].lbDesInfo->text().toStdString().rfind("d06.dst", 0), 0u);

  // Every cell of the largest grid has its own tooltip.
  window->Toolbar1->Click(kTbGrid16);
  EXPECT_EQ(window->Cells().size(), 16u);
  EXPECT_EQ(window->VScroll1->Value(), 0);  // 10 designs fit on one page
  // Number 10 is the cell at index 9, where the last design, d09.dst, is shown.
  ASSERT_NE(window->CellToolTip(10), nullptr);
  EXPECT_NE(window->CellToolTip(10)->TextOf(window->Cells()[9].VorlaTN->Widget()).find("d09.dst"), std::string::npos);
}

// Cell 15 is empty with two designs, and the 1 x 1 grid does not have it at all. Switching the
// unit must then leave the width label empty and must not use 15 as an index into the single cell.
TEST_F(Window, UnitSwitchWithNoDesignSelected) {
  Store("ImportExport", "Folder", DesignFolder(2));
  Start();
  // The last click was on a cell that the grid no longer has.
  window->Toolbar1->Click(kTbGrid16);
  window->Cells()[15].VorlaTN->onClick();
  window->Toolbar1->Click(kTbGrid1);
  window->Toolbar1->Click(kTbUnit);
  EXPECT_EQ(Stored("WinImportExport", "unitofmeasure"), "1");
  EXPECT_TRUE(window->lbDesignInfo[2]->text().isEmpty());
  window->Toolbar1->Click(kTbUnit);
  EXPECT_EQ(Stored("WinImportExport", "unitofmeasure"), "0");
  // The toolbar must be usable again once the switch is done.
  EXPECT_TRUE(window->Toolbar1->isEnabled());
}

// Runs through the outcomes in turn: nothing selected, refused, confirmed, and a name outside the
// folder. After the refusal the design is still selected, so the second attempt needs no new
// click.
TEST_F(Window, DeleteGoesToTheTrashAfterConfirmation) {
  std::string folder = DesignFolder(3);
  Store("ImportExport", "Folder", folder);
  Start();
  window->mnuDelete_Click();
  EXPECT_TRUE(Shown("Sorry, you must select design first."));

  window->SelectCell(1);
  answer = forms::vbNo;
  window->mnuDelete_Click();
  EXPECT_TRUE(rt::FileExists(folder + "/d01.dst"));
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().title, "Vorla Consultancy - Operation Aborted");

  answer = forms::vbYes;
  window->mnuDelete_Click();
  EXPECT_FALSE(rt::FileExists(folder + "/d01.dst"));
  // The file must be moved and not destroyed, so that the user can restore it from the desktop's
  // trash.
  EXPECT_TRUE(rt::FileExists(std::string(getenv("XDG_DATA_HOME")) + "/Trash/files/d01.dst"));
  EXPECT_EQ(window->File1.ListCount(), 2);
  EXPECT_EQ(window->frThumbnails->title().toStdString(), "Designs :2");

  // A typed name must be a bare name of the folder.
  window->txtFileName->setText("../outside.dst");
  // The file really exists and the answer is still Yes, so it survives because of the check on its
  // name alone.
  scratch.Touch("outside.dst");
  window->mnuDelete_Click();
  EXPECT_TRUE(rt::FileExists(scratch.Path() + "/outside.dst"));
}

// Once the folder or the filter changes, the design selected before is shown
// no more: no command names it, and Delete (menu or toolbar) removes nothing.
TEST_F(Window, AChangeOfFolderOrFilterForgetsTheSelectedDesign) {
  // The text in what labels a failed check, and change performs the step under test on the running
  // window.
  struct Case {
    const char* what;
    std::function<void(frmWinImpExp&, const std::string& other)> change;
  };
  for (const Case& k : std::vector<Case>{
           {"filter without such designs",
            [](frmWinImpExp& w, const std::string&) {
              for (long i = 0; i < w.cbFileTypes->ListCount(); ++i)
                if (w.cbFileTypes->List(i).rfind("Janome (JEF)", 0) == 0) w.cbFileTypes->SetListIndex(i);
            }},
           {"filter that still shows it",
            [](frmWinImpExp& w, const std::string&) {
              for (long i = 0; i < w.cbFileTypes->ListCount(); ++i)
                if (w.cbFileTypes->List(i).rfind("Tajima (DST)", 0) == 0) w.cbFileTypes->SetListIndex(i);
            }},
           {"another folder", [](frmWinImpExp& w, const std::string& other) { w.FolderSelected(other); }},
       }) {
    std::string folder = DesignFolder(3);
    std::string other = scratch.Make("other");
    // Same name as the selected design: a name left over from the old folder would now delete this
    // file.
    scratch.Touch("other/d01.dst", "same name elsewhere");
    Store("ImportExport", "Folder", folder);
    // Each case begins with the first list entry, whatever filter the case before it chose.
    Store("ImportExport", "WhichFormat", "0");
    Start();
    window->SelectCell(1);
    // Puts the name into the menu captions, so the checks below can see it taken out again.
    window->SetContextMenu("d01.dst");
    ASSERT_EQ(window->txtFileName->text().toStdString(), "d01.dst") << k.what;

    k.change(*window, other);
    EXPECT_TRUE(window->txtFileName->text().isEmpty()) << k.what;
    EXPECT_EQ(window->File1.ListIndex(), -1) << k.what;
    EXPECT_EQ(window->mnuSaveAs->text().toStdString(), "Save Design As") << k.what;
    EXPECT_EQ(window->mnuDelete->text().toStdString(), "Delete Design") << k.what;
    EXPECT_EQ(window->mnuRename->text().toStdString(), "Rename Design") << k.what;
    EXPECT_EQ(window->mnuPrintDesignSheet->text().toStdString(), "Print Design Sheet For ") << k.what;
    // Drops earlier messages, so the one looked for must come from this Delete.
    messages.clear();
    window->mnuDelete_Click();
    EXPECT_TRUE(Shown("Sorry, you must select design first.")) << k.what;
    window->Toolbar1->Click(kTbDelete);
    EXPECT_TRUE(rt::FileExists(folder + "/d01.dst")) << k.what;
    EXPECT_TRUE(rt::FileExists(other + "/d01.dst")) << k.what;

    // The window is taken down before the lock is released, and the folders go last. The next case
    // needs the lock free for its start and makes both folders again.
    window->endProcess = [](int) {};
    window->hide();
    window.reset();
    ReleaseInstanceLock();
    fs::remove_all(folder);
    fs::remove_all(other);
  }
}

// On a disc format the toolbar button refuses to delete, while the menu entry still deletes a file
// named in the text box.
TEST_F(Window, MachineDiscFormatRefusesTheDeleteButton) {
  std::string folder = DesignFolder(0);
  scratch.Touch("designs/a.$$$");
  Store("ImportExport", "Folder", folder);
  // Drive A: holds a ZSK disc with one design.
  std::string image = scratch.Path() + "/zsk.imd";
  // The folder must exist before the ini file can be written into it. The ini points drive A at an
  // image file inside the scratch folder, so no real drive is touched.
  rt::MakeFolder(std::string(getenv("XDG_CONFIG_HOME")) + "/Vorla");
  rt::WriteFileReplacing(std::string(getenv("XDG_CONFIG_HOME")) + "/Vorla/Hoopsector.ini", "[Drives]\nA=" + image + "\n");
  Start();
  // These two are assertions because the rest means nothing without a formatted disc that holds a
  // design.
  ASSERT_EQ(Engine().FormatDisc(2), 0);
  ASSERT_EQ(Engine().WriteToDisc(std::string(HOOP_SAMPLES_DIR) + "/random1-me.dst", "", 2, nullptr), 0);
  for (long i = 0; i < window->cbFileTypes->ListCount(); ++i)
    if (window->cbFileTypes->ItemData(i) == kCodeZsk) window->cbFileTypes->SetListIndex(i);
  ASSERT_EQ(window->File1.ListCount(), 1);
  window->SelectCell(0);
  window->Toolbar1->Click(kTbDelete);
  EXPECT_TRUE(Shown("Sorry, Function not available"));
  EXPECT_TRUE(rt::FileExists(image));
  // The menu entry acts on the typed name whatever the format.
  window->txtFileName->setText("a.$$$");
  window->mnuDelete_Click();
  EXPECT_FALSE(rt::FileExists(folder + "/a.$$$"));
}

// A refused rename must leave both files as they were, so the contents of the other design are
// checked too and not just its presence.
TEST_F(Window, RenameRefusesExistingAndUnsafeNames) {
  std::string folder = DesignFolder(2);
  Store("ImportExport", "Folder", folder);
  Start();
  window->SelectCell(0);
  typed = "d01.dst";
  window->mnuRename_Click();
  EXPECT_TRUE(Shown("already exists"));
  EXPECT_EQ(rt::ReadWholeFile(folder + "/d01.dst"), "design");
  EXPECT_TRUE(rt::FileExists(folder + "/d00.dst"));

  // These would leave the folder or name something other than a file in it. Each must fail with
  // d00.dst still in place.
  for (const char* bad : {"../escape.dst", "..", "sub/x.dst"}) {
    typed = bad;
    window->mnuRename_Click();
    EXPECT_TRUE(rt::FileExists(folder + "/d00.dst")) << bad;
  }
  EXPECT_FALSE(rt::FileExists(scratch.Path() + "/escape.dst"));

  // The name already exists only as the design being renamed, so it is not refused as a duplicate.
  typed = "D00.DST";  // only the case changes
  window->mnuRename_Click();
  EXPECT_TRUE(rt::FileExists(folder + "/D00.DST"));
  // The leading blank is part of the name and must not be trimmed away.
  typed = " Rose.dst";
  window->SelectCell(0);
  window->mnuRename_Click();
  EXPECT_TRUE(rt::FileExists(folder + "/ Rose.dst"));
  EXPECT_EQ(window->File1.FileName(), " Rose.dst");  // still the selected design
  typed = std::nullopt;  // cancelled
  // Cancelling is silent: no further message may appear, so the count is compared before and
  // after.
  size_t before = messages.size();
  window->mnuRename_Click();
  EXPECT_EQ(messages.size(), before);
}

// Names are matched without regard to case, so a name that differs from
// another design's only in case is refused like the same name.
TEST_F(Window, RenameRefusesANameThatDiffersFromAnotherOnlyInCase) {
  struct Case {
    const char* typed;
    bool renamed;
  };
  // The first three collide with scene.dst. The fourth differs from the design's own name only in
  // case, and the last is new.
  const Case cases[] = {
      {"SCENE.DST", false}, {"Scene.dst", false}, {"scene.dst", false},  // another design's name
      {"SPIRALBOX.DST", true},                                           // the same design's own
      {"spiral.dst", true},
  };
  for (const Case& c : cases) {
    std::string folder = scratch.Make("case");
    // Empties the folder first, because a rename in the case before leaves a file under its new
    // name.
    for (const auto& entry : fs::directory_iterator(folder)) fs::remove(entry.path());
    scratch.Touch("case/spiralbox.dst", "spiral");
    scratch.Touch("case/scene.dst", "scene");
    Store("ImportExport", "Folder", folder);
    Start();
    messages.clear();
    // The name in the text box is enough to choose the design; no cell is clicked.
    window->txtFileName->setText("spiralbox.dst");
    typed = c.typed;
    window->mnuRename_Click();
    EXPECT_EQ(rt::FileExists(folder + "/spiralbox.dst"), !c.renamed) << c.typed;
    EXPECT_EQ(Shown("already exists"), !c.renamed) << c.typed;
    // Looked up without regard to case, so the contents are still found if the file's spelling had
    // changed. They must be those of the other design, never overwritten.
    EXPECT_EQ(rt::ReadWholeFile(rt::ResolveNoCase(folder + "/scene.dst")), "scene") << c.typed;
    if (c.renamed) EXPECT_EQ(rt::ReadWholeFile(folder + "/" + c.typed), "spiral") << c.typed;
    // Takes the window down, so that the next round can start the program again.
    mainwindowtest::Close(window);
  }
}

// The shown folder removed from outside: the tree would move to a neighbour
// and show its designs as if the user had picked it.
TEST_F(Window, AShownFolderThatVanishesIsSaidToBeGone) {
  // Two folders with one design each, so a jump to the neighbour would show up as a changed folder
  // and a list of one.
  std::string parent = scratch.Make("parent");
  std::string shown = scratch.Make("parent/b"), neighbour = scratch.Make("parent/a");
  scratch.Touch("parent/b/rose.dst", "design");
  scratch.Touch("parent/a/other.dst", "design");
  Store("ImportExport", "Folder", shown);
  Start();
  ASSERT_EQ(window->CurrentFolder(), shown);
  ASSERT_EQ(window->File1.ListCount(), 1);
  // Events run for 300 ms while the folder still exists, so work left over from start-up is done
  // before it is removed.
  QElapsedTimer waited;
  waited.start();
  while (waited.elapsed() < 300) QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

  fs::remove_all(shown);
  // Notice of the removal comes through the event loop at no fixed time. The loop ends as soon as
  // the status text appears, and after 5 seconds at the latest the check below fails instead of
  // the test hanging.
  waited.restart();
  while (window->StatusBar1->PanelText(1).empty() && waited.elapsed() < 5000)
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
  EXPECT_EQ(window->StatusBar1->PanelText(1), "Folder not found: " + shown);
  EXPECT_EQ(window->CurrentFolder(), shown);  // not the neighbour
  EXPECT_EQ(window->File1.ListCount(), 0);
  // The stored folder is kept too, so the neighbour does not become the folder of the next start.
  EXPECT_EQ(Stored("ImportExport", "Folder"), shown);
}

// Closing this way goes through the closing query, which stores the window's size and position
// before the process ends with code 0.
TEST_F(Window, ClosingWithTheCloseBoxStoresThePlacement) {
  Start();
  window->close();
  EXPECT_EQ(endedWith, 0);
  EXPECT_TRUE(Logged("Query Unloading app"));
  EXPECT_TRUE(Logged("Unloading app by cross"));
  EXPECT_NE(Stored("WinImportExport", "FormWidth"), "<none>");
  EXPECT_NE(Stored("WinImportExport", "FormTop"), "<none>");
}

// Unlike the close box, the menu entry skips the query, so no placement is stored.
TEST_F(Window, ExitFromTheMenuEndsAtOnce) {
  Start();
  window->mnuExit->trigger();
  EXPECT_EQ(endedWith, 0);
  EXPECT_TRUE(Logged("App closing via Menu, close"));
  EXPECT_FALSE(Logged("Query Unloading app"));
  EXPECT_EQ(Stored("WinImportExport", "FormWidth"), "<none>");
}

// Qt takes a single & in a menu text as the mark of a shortcut letter and does not show it.
// Doubling it makes the real name appear.
TEST_F(Window, ContextMenuCaptionsShowNamesLiterally) {
  Store("ImportExport", "Folder", DesignFolder(0));
  scratch.Touch("designs/Rock & Roll.dst");
  Start();
  window->SetContextMenu("Rock & Roll.dst");
  EXPECT_EQ(window->mnuSaveAs->text().toStdString(), "Save Rock && Roll.dst as...");
  EXPECT_EQ(window->mnuDelete->text().toStdString(), "Delete File Rock && Roll.dst");
  EXPECT_EQ(window->mnuPrintDesignSheet->text().toStdString(), "Print Design Sheet For Rock && Roll.dst");
  EXPECT_EQ(window->mnuConvrtAllDesigns->text().toStdString(), "Convert all designs in folder 'designs'");
}

TEST_F(Window, BackgroundColourChooser) {
  Store("ImportExport", "Folder", DesignFolder(1));
  Start();
  // The dialog must open with the colour in use, here the default white.
  forms::Dialogs().colour = [](forms::ColourValue initial) -> std::optional<forms::ColourValue> {
    EXPECT_EQ(initial, 0xFFFFFFu);
    return 0x00FF00u;
  };
  window->ChangeThumbnailBackColour();
  EXPECT_EQ(window->ThumbBackColour(), 0x00FF00u);
  // Stored in decimal: 0x00FF00 becomes 65280.
  EXPECT_EQ(Stored("WinImportExport", "TNBackGroundColour"), std::to_string(0x00FF00));
  // No value means cancelled, and the colour chosen before must stay.
  forms::Dialogs().colour = [](forms::ColourValue) { return std::nullopt; };
  window->ChangeThumbnailBackColour();
  EXPECT_EQ(window->ThumbBackColour(), 0x00FF00u);
}

}  // namespace
}  // namespace hoopview

namespace hoopview {
namespace {

// Sends the event straight to the widget and returns once it has been handled. The position is
// relative to the target. On release the held buttons are none, since Qt reports the state after
// the event.
void Mouse(QWidget* target, QEvent::Type type, int xPixels) {
  QPointF at(xPixels, 5);
  QMouseEvent event(type, at, target->mapToGlobal(at), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(target, &event);
}

// One pixel is 15 twips, and the drag is measured from the starting position 3400. 374 pixels give
// 9010 and are refused outright rather than cut to 9000, so the property stays unset. 373 pixels
// give 8995, and the release stores it.
TEST_F(Window, SplitterDragsUpTo9000AndStoresItsPosition) {
  Start();
  Mouse(window->Picture3, QEvent::MouseButtonPress, 0);
  Mouse(window->Picture3, QEvent::MouseMove, 374);  // 3400 + 5610 is beyond 9000: refused
  EXPECT_FALSE(window->Picture3->property("leftTwips").isValid());
  Mouse(window->Picture3, QEvent::MouseMove, 373);  // 3400 + 5595
  Mouse(window->Picture3, QEvent::MouseButtonRelease, 373);
  EXPECT_EQ(window->Picture3->property("leftTwips").toInt(), 8995);
  EXPECT_EQ(Stored("WinImportExport", "BrowserPosition"), "8995");
  // The frame on the left ends 100 twips before the splitter: 8895 / 15 = 593 pixels.
  EXPECT_EQ(window->frLocation->width(), (8995 - 100) / 15);
}

// The limits apply to the outer size in twips, so 120 for the side borders and 450 for the height
// are added to the inner size. The smallest inner size is 14505 / 15 = 967 pixels by 437, because
// 6550 / 15 = 436.67 is rounded up.
TEST_F(Window, ResizingBelowTheMinimumSnapsBack) {
  Start();
  window->resize(200, 150);
  EXPECT_GE(window->width() * 15 + 120, 14625);
  EXPECT_GE(window->height() * 15 + 450, 7000);
}

TEST_F(Window, TheBottomFrameEndsAboveTheStatusBar) {
  Start();
  // Checked at the size after start-up and at a larger one, since the frames are placed anew on
  // each resize.
  for (QSize size : {window->size(), QSize(1300, 900)}) {
    window->resize(size);
    QCoreApplication::processEvents();
    // The frame is nested in other widgets, so its corner is converted to window coordinates
    // before it is compared with the status bar.
    QRect frame(window->frFiles->mapTo(window.get(), QPoint(0, 0)), window->frFiles->size());
    EXPECT_LE(frame.bottom(), window->StatusBar1->geometry().top()) << size.height();
    EXPECT_GE(frame.top(), window->frThumbnails->mapTo(window.get(), QPoint(0, window->frThumbnails->height())).y());
  }
}

}  // namespace
}  // namespace hoopview

namespace hoopview {
namespace {

// The design and its ini file differ in case on purpose, and the notes must still be found. The
// expected texts are built with the same functions the plain tests check, so this test covers what
// the window feeds into them.
TEST_F(Window, ADrawnDesignShowsItsFiguresTipAndNotes) {
  std::string folder = scratch.Make("one");
  fs::copy_file(fs::path(HOOP_SAMPLES_DIR) / "random1-me.dst", folder + "/Rose.DST");
  scratch.Touch("one/rose.dst.ini", "[data]\r\nnotes=red thread<br>blue bobbin\r\n");
  Store("ImportExport", "Folder", folder);
  Start();
  const auto& cell = window->Cells()[0];
  ASSERT_TRUE(cell.drawn);
  DesignFigures f = window->FiguresOf(0);
  // A count above 0 shows that the figures came from the design file and are not the empty
  // defaults.
  EXPECT_GT(f.stitches, 0);
  EXPECT_EQ(cell.lbDesInfo->text().toStdString(), CellCaption("Rose.DST", true, f));
  std::string tip = window->CellToolTip(1)->TextOf(cell.VorlaTN->Widget());
  EXPECT_EQ(tip, CellTipText(folder + "/Rose.DST", f, Unit::Millimetres, "red thread<br>blue bobbin"));
  EXPECT_NE(tip.find("\r\nDesign Notes: red thread, blue bobbin"), std::string::npos);

  window->Cells()[0].VorlaTN->onClick();
  window->DisplayDesignInfo(0, 0);
  EXPECT_EQ(window->lbDesignInfo[0]->text().toStdString(), std::to_string(f.stitches));
  EXPECT_EQ(window->lbDesignInfo[2]->text().toStdString(), InfoWidthText(f.width, Unit::Millimetres));
  // The line break mark of the notes becomes a comma and a blank here, just as in the tooltip.
  EXPECT_EQ(window->lbDesignInfo[4]->text().toStdString(), "red thread, blue bobbin");
  // One click must rewrite both the panel and the tooltip; the panel is not left until the next
  // selection.
  window->Toolbar1->Click(kTbUnit);
  EXPECT_EQ(window->lbDesignInfo[3]->text().toStdString(), InfoHeightText(f.height, Unit::Inches));
  tip = window->CellToolTip(1)->TextOf(window->Cells()[0].VorlaTN->Widget());
  EXPECT_NE(tip.find(" In\r\n"), std::string::npos);
}

// The panel must find its figures through the selected design, not through the number of the cell
// that was clicked.
TEST_F(Window, UnitSwitchAfterAGridChangeRewritesTheSelectedDesign) {
  Store("ImportExport", "Folder", SampleCopies());
  Start();
  ASSERT_TRUE(window->Cells()[5].drawn);
  window->Cells()[5].VorlaTN->onClick();
  window->DisplayDesignInfo(5, 0);
  // Taken while cell 5 still exists. The figures belong to the design, so they also hold for the
  // single cell later.
  DesignFigures f = window->FiguresOf(5);
  window->Toolbar1->Click(kTbGrid1);  // the selected design is now the one cell; cell 5 is gone
  window->Toolbar1->Click(kTbUnit);
  EXPECT_EQ(window->lbDesignInfo[2]->text().toStdString(), InfoWidthText(f.width, Unit::Inches));
  EXPECT_EQ(window->lbDesignInfo[3]->text().toStdString(), InfoHeightText(f.height, Unit::Inches));
}

}  // namespace
}  // namespace hoopview

namespace hoopview {
namespace {

// Grid sizes have no meaning in this view, so their buttons are disabled until the user switches
// back.
TEST_F(Window, TheStoredGalleryViewDisablesTheGridButtonsAndSettles) {
  Store("WinImportExport", "designstyle", "1");
  Store("ImportExport", "Folder", DesignFolder(2));
  Start();
  EXPECT_EQ(window->ViewStyle(), 1);
  EXPECT_TRUE(window->Toolbar1->Value(kTbViewStyle));
  for (int b = kTbGrid1; b <= kTbGrid16; ++b) EXPECT_FALSE(window->Toolbar1->ButtonEnabled(b));
  // The change of view is completed by a timer, so events must run for a while before visibility
  // is checked.
  QElapsedTimer wait;
  wait.start();
  while (wait.elapsed() < 500) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(window->frmDesigns->isVisible());
  EXPECT_FALSE(window->frThumbnails->isVisible());
  EXPECT_FALSE(window->Timer1.isActive());  // the refresh after the resize ran once and stopped

  // Switching back stores the choice at once, while the frames change after a further wait.
  window->Toolbar1->Click(kTbViewStyle);
  EXPECT_EQ(Stored("WinImportExport", "designstyle"), "0");
  wait.restart();
  while (wait.elapsed() < 400) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
  EXPECT_TRUE(window->frThumbnails->isVisible());
  EXPECT_TRUE(window->Toolbar1->ButtonEnabled(kTbGrid1));
}

}  // namespace
}  // namespace hoopview

namespace hoopview {
namespace {

// Clicking a cell gives the keyboard focus to the scroll bar, so that is where the key arrives and
// the scroll bar must pass it on. A release alone is enough to delete.
TEST_F(Window, TheDeleteKeyAfterAClickDeletesTheSelectedDesign) {
  std::string folder = DesignFolder(2);
  Store("ImportExport", "Folder", folder);
  Start();
  window->Cells()[1].VorlaTN->onClick();  // selects and moves the focus to the scroll bar
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_Delete, Qt::NoModifier);
  QCoreApplication::sendEvent(window->VScroll1, &release);
  EXPECT_FALSE(rt::FileExists(folder + "/d01.dst"));
  // Only the clicked design may go, not the first one in the list.
  EXPECT_TRUE(rt::FileExists(folder + "/d00.dst"));
}

}  // namespace
}  // namespace hoopview

namespace hoopview {
namespace {

// Neither c nor b exists, so the search goes up two levels to a. The window and the tree must then
// name the same folder.
TEST_F(Window, AGoneFolderIsShownAsItsNearestExistingParent) {
  std::string a = scratch.Make("a");
  Store("ImportExport", "Folder", a + "/b/c");
  Start();
  EXPECT_EQ(window->CurrentFolder(), a);
  EXPECT_EQ(window->FolderView1->SelectedPath(), a);
}

}  // namespace
}  // namespace hoopview
