// The batch conversion window over a small folder of real designs, with the
// real engine.
#include <QCheckBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <functional>

#include "BinaryFile.h"
#include "ComboBox.h"
#include "CommandsTestSupport.h"
#include "Controls.h"
#include "FolderView.h"
#include "Hooks.h"
#include "frmSubFolderOptions.h"

namespace hoopview {
namespace {

namespace fs = std::filesystem;

// Each test drives a window of its own over the fixture's folder, by clicking widgets or calling
// the click handlers, and judges it by its captions, the stored settings, the collected messages,
// the written files and the log.
class BatchDialog : public commandstest::WindowTest {
 protected:
  // Both folders are set before Load, and a test that wants stored values restored must save them
  // before this call. The caller owns the window and can end its life with a block.
  std::unique_ptr<frmSubFolderOptions> OpenDialog() {
    auto dialog = std::make_unique<frmSubFolderOptions>();
    dialog->SetSourceFolder(folder);
    dialog->SetCurrentFolder(folder);
    dialog->Load();
    return dialog;
  }
  // Compares only the start of each entry, so "Vorla Quick Expanded" finds its entry whatever
  // follows it, and the first match wins. No match gives -1, the value ListIndex has when nothing
  // is selected.
  static long EntryOf(const frmSubFolderOptions& d, const std::string& caption) {
    for (long i = 0; i < d.cbFileTypes->ListCount(); ++i)
      if (d.cbFileTypes->List(i).rfind(caption, 0) == 0) return i;
    return -1;
  }
  std::string Stored(const char* key) { return forms::GetSetting("hoopview", "FolderConvert", key, "<none>"); }
  std::string Log(const frmSubFolderOptions& d) { return rt::ReadWholeFile(d.Conversion().LogFilePath()); }
};

TEST_F(BatchDialog, ChoicesAreStoredAndRestored) {
  std::string chosen = folder + "/out";
  fs::create_directories(chosen);
  {
    auto d = OpenDialog();
    EXPECT_EQ(d->cbFileTypes->ListCount(), 25);
    EXPECT_EQ(d->TextSourceFolder->text().toStdString(), folder);
    EXPECT_TRUE(d->FolderViewDestinationFolder->isHidden());
    d->cbFileTypes->SetListIndex(EntryOf(*d, "Tajima (DST)"));
    d->CheckIncludeSubFolders->click();
    d->OptionDestination[1]->click();
    d->FolderViewDestinationFolder->SelectPath(chosen);
  }
  // The first window is destroyed by now, so the second one can get these choices only from the
  // settings.
  EXPECT_EQ(Stored("DesignFormat"), "10");
  EXPECT_EQ(Stored("IncludeSubFolders"), "1");
  EXPECT_EQ(Stored("Location"), "1");
  EXPECT_EQ(Stored("Folder"), chosen);

  auto d = OpenDialog();
  EXPECT_EQ(d->cbFileTypes->ListIndex(), EntryOf(*d, "Tajima (DST)"));
  EXPECT_TRUE(d->CheckIncludeSubFolders->isChecked());
  EXPECT_TRUE(d->OptionDestination[1]->isChecked());
  EXPECT_FALSE(d->FolderViewDestinationFolder->isHidden());
  EXPECT_FALSE(d->CommandRefresh->isHidden());
  EXPECT_EQ(d->DestinationFolder(), chosen);
}

// The two settings fall back differently: a format that fits no entry leaves the list without a
// selection, while a location that fits no option leaves the first one checked.
TEST_F(BatchDialog, StoredValuesThatDoNotFitAreLeftOut) {
  forms::SaveSetting("hoopview", "FolderConvert", "DesignFormat", "27");
  forms::SaveSetting("hoopview", "FolderConvert", "Location", "7");
  auto d = OpenDialog();
  EXPECT_EQ(d->cbFileTypes->ListIndex(), -1);
  EXPECT_TRUE(d->OptionDestination[0]->isChecked());
}

TEST_F(BatchDialog, RefusesToStartWithoutAFormatOrAChosenFolder) {
  // With a design present, the refusals cannot come from a lack of files. The missing folder is
  // stored before the window opens, so that the window meets it while loading.
  CopySample("random1-me.dst", "rose.dst");
  forms::SaveSetting("hoopview", "FolderConvert", "Folder", folder + "/gone");
  auto d = OpenDialog();
  d->CommandConvertFiles_Click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Choose Destination Format");

  d->cbFileTypes->SetListIndex(EntryOf(*d, "Tajima (DSB)"));
  d->OptionDestination[1]->click();
  EXPECT_EQ(d->DestinationFolder(), "");  // the stored folder is gone
  // Counting needs the chosen folder as much as converting does, so both handlers run through the
  // same checks by member pointer. Clearing the messages in each round keeps the expected count at
  // one.
  for (auto click : {&frmSubFolderOptions::CommandConvertFiles_Click, &frmSubFolderOptions::commandCountFiles_Click}) {
    messages.clear();
    ((*d).*click)();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "Choose Destination Folder");
  }
  EXPECT_FALSE(fs::exists(d->Conversion().LogFilePath()));
  EXPECT_FALSE(fs::exists(folder + "/rose.DSB"));
  EXPECT_EQ(d->CommandExit->text(), "Exit");
}

// Lets the folder tree hear of changes on disc, until `done` or a few seconds.
bool WaitFor(const std::function<bool()>& done, int milliseconds = 5000) {
  QElapsedTimer waited;
  waited.start();
  // The condition is asked before the clock, so one already met returns at once, and again after
  // the loop, so a change seen in the last round still counts. A condition that is never true
  // turns the call into a pause that keeps events running.
  while (!done() && waited.elapsed() < milliseconds) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QThread::msleep(10);
  }
  return done();
}

// The chosen folder removed or renamed from outside while the window is open:
// the tree's selection would move to a neighbour that holds a design of the
// same name. The choice is dropped instead, and Convert asks for a folder.
TEST_F(BatchDialog, AChosenFolderThatVanishesIsNoLongerChosen) {
  // The label `what` only marks failures; `change` alters the disc from outside the window, given
  // the full path of the chosen folder.
  struct Case {
    const char* what;
    std::function<void(const std::string& chosen)> change;
  };
  const std::vector<Case> cases = {
      {"removed", [](const std::string& chosen) { fs::remove_all(chosen); }},
      {"renamed", [](const std::string& chosen) { fs::rename(chosen, chosen + "-renamed"); }},
      {"its parent renamed",
       [](const std::string& chosen) { fs::rename(fs::path(chosen).parent_path(), fs::path(chosen).parent_path().string() + "2"); }},
  };
  CopySample("random1-me.dst", "rose.dst");
  for (const Case& c : cases) {
    std::string chosen = folder + "/out/b", neighbour = folder + "/out/a";
    // The renames leave out/b-renamed and out2 behind. Clearing both trees gives each case just
    // out/a and out/b, and keeps the rename of the parent from meeting a filled folder.
    fs::remove_all(folder + "/out");
    fs::remove_all(folder + "/out2");
    fs::create_directories(chosen);
    fs::create_directories(neighbour);
    rt::WriteFileReplacing(neighbour + "/rose.DSB", "the user's own design");
    auto d = OpenDialog();
    d->cbFileTypes->SetListIndex(EntryOf(*d, "Tajima (DSB)"));
    d->OptionDestination[1]->click();
    d->FolderViewDestinationFolder->SelectPath(chosen);
    ASSERT_EQ(d->DestinationFolder(), chosen) << c.what;
    // The tree reads the chosen folder's parent before it can see it go.
    WaitFor([] { return false; }, 300);

    c.change(chosen);
    // The tree learns of the change while events run, so the test polls instead of checking right
    // after the change.
    EXPECT_TRUE(WaitFor([&] { return d->DestinationFolder().empty(); })) << c.what << ": " << d->DestinationFolder();
    // The setting is emptied too, so a window opened later does not start from the lost folder.
    EXPECT_EQ(Stored("Folder"), "") << c.what;
    messages.clear();
    d->CommandConvertFiles_Click();
    ASSERT_EQ(messages.size(), 1u) << c.what;
    EXPECT_EQ(messages[0].title, "Choose Destination Folder") << c.what;
    EXPECT_FALSE(fs::exists(d->Conversion().LogFilePath())) << c.what << ": nothing was converted";
  }
}

TEST_F(BatchDialog, ConvertsAFolderTreeOfRealDesignsAndWritesTheLog) {
  CopySample("random1-me.dst", "rose.dst");
  CopySample("random1-me.dsz", "lily.dsz");
  CopySample("random1-me.ksm", "sub/tulip.ksm");
  CopySample("random1-me.U01", "sub/deeper/daisy.U01");
  rt::WriteFileReplacing(folder + "/notes.txt", "not a design");
  auto d = OpenDialog();
  d->cbFileTypes->SetListIndex(EntryOf(*d, "Vorla Quick Expanded"));
  d->CheckIncludeSubFolders->click();

  // The count covers the start folder, sub and sub/deeper, which makes 3 folders on 3 levels. Two
  // designs lie at the top and one in each lower folder, so 4 in all; notes.txt is no design and
  // is left out.
  d->commandCountFiles_Click();
  EXPECT_EQ(d->TextFileCount->text(), "4");
  EXPECT_EQ(d->TextFolderCount->text(), "3");
  EXPECT_EQ(d->LabelFolderLevels->text(), "Folder levels depth: 3");
  EXPECT_EQ(d->FrameFileDetails->title(), "Files to be converted: 4");
  EXPECT_FALSE(fs::exists(d->Conversion().LogFilePath()));

  d->CommandConvertFiles_Click();
  EXPECT_TRUE(messages.empty());
  EXPECT_EQ(d->StatusBar1->PanelText(1), "Conversions completed, Ready.");
  EXPECT_EQ(d->StatusBar1->PanelText(2), "");
  EXPECT_EQ(d->ProgressBarConvertEntireFolders->value(), 4);
  EXPECT_EQ(d->CommandExit->text(), "Exit");
  EXPECT_TRUE(d->CommandConvertFiles->isEnabled());
  // No destination was chosen, so each result lies beside its source, in the sub folders too.
  for (const char* made : {"rose.QEP", "lily.QEP", "sub/tulip.QEP", "sub/deeper/daisy.QEP"})
    EXPECT_TRUE(fs::exists(folder + "/" + made)) << made;
  std::string log = Log(*d);
  EXPECT_NE(log.find("Vorla folder conversion Log\r\n"), std::string::npos);
  EXPECT_NE(log.find("User chose destination format: Vorla Quick Expanded (*.QEP)\r\n"), std::string::npos);
  EXPECT_NE(log.find("User chose to include all sub folders\r\n"), std::string::npos);
  EXPECT_NE(log.find("Converted file OK: " + folder + "/rose.dst --> " + folder + "/rose.QEP\r\n"), std::string::npos);
  EXPECT_NE(log.find("Total designs converted: 4\r\nTotal designs with errors: 0\r\n"), std::string::npos);

  d->CommandOpenLogFile_Click();
  EXPECT_EQ(opened, std::vector<std::string>{d->Conversion().LogFilePath()});
}

TEST_F(BatchDialog, CancelStopsAfterTheCurrentDesign) {
  for (const char* name : {"a.dst", "b.dst", "c.dst"}) CopySample("random1-me.dst", name);
  auto d = OpenDialog();
  d->cbFileTypes->SetListIndex(EntryOf(*d, "Tajima (DSB)"));
  // The click on Cancel arrives while the conversion lets messages run.
  rt::ScopedHooks hooks({[&d] { if (d->CommandExit->text() == "Cancel") d->CommandExit_Click(); }, nullptr, nullptr});
  // The hook presses the button only while its caption is Cancel, because the same button means
  // Exit outside a run. The request comes early, yet a.dst is still finished and b.dst is not
  // begun.
  d->CommandConvertFiles_Click();
  EXPECT_EQ(d->StatusBar1->PanelText(1), "Cancelled by user - Ready.");
  EXPECT_TRUE(fs::exists(folder + "/a.DSB"));
  EXPECT_FALSE(fs::exists(folder + "/b.DSB"));
  EXPECT_NE(Log(*d).find("Conversion cancelled by user: "), std::string::npos);
  // The request is cleared at the end, so it cannot stop a later run of the same window.
  EXPECT_FALSE(d->Conversion().CancelRequested());
}

// One design in three formats converted to PES beside them: the PES design is
// converted onto itself, and neither other design replaces it.
TEST_F(BatchDialog, DesignsOfOneNameNeverReplaceEachOther) {
  CopySample("random1-me.dst", "rose.dst");
  CopySample("random1-me.exp", "rose.exp");
  std::string pes = CopySample("random1-me.pes", "rose.pes");
  auto d = OpenDialog();
  d->cbFileTypes->SetListIndex(EntryOf(*d, "Bernina/Brother/Babylock/Simplicity (PES)"));
  d->CommandConvertFiles_Click();

  EXPECT_EQ(d->StatusBar1->PanelText(1), "Conversions completed, 2 Error(s) found (See log) - Ready.");
  EXPECT_EQ(d->Conversion().ConvertedCount(), 1);
  EXPECT_FALSE(fs::exists(folder + "/rose.PES"));  // no second design beside the user's own
  std::string log = Log(*d);
  // The expected lines use the path of the existing rose.pes in its own case, not rose.PES as the
  // format alone would give. The two refused sources count as errors, so 1 converted and 2 errors
  // make up the 3 designs.
  struct Line {
    const char* source;
    std::string text;
  };
  for (const Line& k : std::vector<Line>{
           {"rose.dst", "*** ERROR: Error: target " + pes + " is another design of this folder: --> " + folder +
                            "/rose.dst --> " + pes + "\r\n"},
           {"rose.exp", "*** ERROR: Error: target " + pes + " is another design of this folder: --> " + folder +
                            "/rose.exp --> " + pes + "\r\n"},
           {"rose.pes", "Converted file OK: " + pes + " --> " + pes + "\r\n"},
       }) {
    EXPECT_NE(log.find(k.text), std::string::npos) << k.source << "\n" << log;
  }
  EXPECT_NE(log.find("Total designs converted: 1\r\nTotal designs with errors: 2\r\n"), std::string::npos);
}

TEST_F(BatchDialog, EmptyFolderHasNothingToConvert) {
  auto d = OpenDialog();
  // Any entry will do here: it only gets the click past the check for a format.
  d->cbFileTypes->SetListIndex(0);
  d->CommandConvertFiles_Click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Error, No files found to convert");
  EXPECT_EQ(messages[0].title, "Error !");
  EXPECT_EQ(d->TextFileCount->text(), "0");
  EXPECT_FALSE(fs::exists(d->Conversion().LogFilePath()));

  messages.clear();
  // As the empty run left no log, the button reports that with a message.
  d->CommandOpenLogFile_Click();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Log file not found");
}

}  // namespace
}  // namespace hoopview
