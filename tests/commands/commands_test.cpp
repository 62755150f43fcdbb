// "Save Design As", the machine-disc read and the transforms through the main
// window, with the real engine and answered dialogs.
#include <QGroupBox>
#include <QLineEdit>
#include <QTimer>
#include <functional>

#include "BinaryFile.h"
#include "ComboBox.h"
#include "CommandsTestSupport.h"
#include "ConversionCommands.h"
#include "Controls.h"
#include "EngineTestSupport.h"
#include "EngineObject.h"
#include "FileList.h"
#include "FormatList.h"
#include "frmSubFolderOptions.h"
#include "GridLayout.h"
#include "frmWinImpExp.h"

namespace hoopview {
namespace {

namespace fs = std::filesystem;

// Runs the commands on a real main window whose Save As dialog answers with saveAsAnswer; an empty
// answer stands for Cancel. Results are read from the status line, the file list, the messages and
// the folder.
class Commands : public commandstest::WindowTest {
 protected:
  // The base set-up comes first because it deletes the settings file and creates the folder; a
  // setting saved before it would be lost, and the path would still be empty.
  void SetUp() override {
    WindowTest::SetUp();
    forms::SaveSetting("hoopview", "ImportExport", "Folder", folder);
  }
  // The window goes first, while the dialog handlers and the design folder still exist. It is null
  // in a test that ended before Open. osKind lives in the program-wide object and would otherwise
  // reach the next test.
  void TearDown() override {
    if (window) {
      window->hide();
      window.reset();
    }
    Program().osKind = 0;
    WindowTest::TearDown();
  }
  // endProcess is replaced before Load, so that the window cannot end the test program through it.
  // Calling Open again replaces the earlier window. Files that a test wants listed at the start
  // have to be in the folder by then.
  void Open() {
    window = std::make_unique<frmWinImpExp>();
    window->endProcess = [](int) {};
    window->Load();
    window->FolderSelected(folder);
  }
  // Sets the list and the name box separately, as commands differ in what they look at: Process
  // refuses an empty box, the double-click ignores it. A name that is not listed leaves the list
  // as it was and changes only the box.
  void Select(const std::string& name) {
    for (long i = 0; i < window->File1.ListCount(); ++i)
      if (window->File1.List(i) == name) window->File1.SetListIndex(i);
    window->txtFileName->setText(QString::fromStdString(name));
  }
  bool Listed(const std::string& name) const {
    for (long i = 0; i < window->File1.ListCount(); ++i)
      if (window->File1.List(i) == name) return true;
    return false;
  }
  std::string Status() const { return window->StatusBar1->PanelText(1); }
  // Holds after failures as well as successes: a command must give back the three frames and the
  // pointer on each way out.
  void ExpectIdle() const {
    EXPECT_TRUE(window->frFiles->isEnabled());
    EXPECT_TRUE(window->frThumbnails->isEnabled());
    EXPECT_TRUE(window->frLocation->isEnabled());
    EXPECT_FALSE(forms::BusyPointer());
  }
  // A square design of 400 x 400 mm: too big for every hoop.
  std::string WriteHugeDesign(const std::string& name) {
    // Coordinates are tenths of a millimetre, so -2000 to 2000 spans 400 mm. Two sides of the
    // square suffice to reach all four extents; each loop adds 4000 / 40 + 1 = 101 stitches, 4 mm
    // apart.
    enginetest::QepBuilder b;
    b.Extents(2000, 2000, 2000, 2000);
    for (int x = -2000; x <= 2000; x += 40) b.Stitch(x, -2000);
    for (int y = -2000; y <= 2000; y += 40) b.Stitch(2000, y);
    std::string path = folder + "/" + name;
    b.WriteTo(path);
    return path;
  }

  std::unique_ptr<frmWinImpExp> window;
};

TEST_F(Commands, DstToQepConvertsShowsTheNewDesignAndTakesItsInformationFile) {
  CopySample("random1-me.dst", "rose.dst");
  // Written in another case than the design's name: still found.
  rt::WriteFileReplacing(folder + "/ROSE.DST.ini", "[Design]\r\nnotes=for Anna\r\n");
  Open();
  Select("rose.dst");
  saveAsAnswer = folder + "/rose.QEP";
  window->Process();

  EXPECT_EQ(Status(), "Design rose.dst Converted. Ready.");
  EXPECT_TRUE(messages.empty());
  EXPECT_TRUE(Listed("rose.QEP"));
  EXPECT_EQ(rt::ReadWholeFile(folder + "/rose.QEP.ini"), "[Design]\r\nnotes=for Anna\r\n");
  // 512 leaves a remainder of 2 when divided by 5 and whole records add none, so any other
  // remainder means a cut or stray record.
  EXPECT_EQ(rt::ReadWholeFile(folder + "/rose.QEP").size() % 5, 2u);  // 512-byte header and 5-byte records
  ExpectIdle();
  ASSERT_EQ(saveAsRequests.size(), 1u);
  EXPECT_EQ(saveAsRequests[0].title, "Save rose.dst As");
  EXPECT_EQ(saveAsRequests[0].fileName, "rose");
  EXPECT_EQ(saveAsRequests[0].initialFolder, folder);
  EXPECT_EQ(forms::GetSetting("hoopview", "ImportExportCommonDialog", "Folder"), folder + "/");

  // An old information file beside the target, in another case, is replaced.
  rt::WriteFileReplacing(folder + "/again.dsb.ini", "[Design]\r\nnotes=old\r\n");
  Select("rose.dst");
  saveAsAnswer = folder + "/again.DSB";
  window->Process();
  // The first run has stored a folder for the dialog by now, yet the dialog still opens at the
  // design's own folder.
  EXPECT_EQ(saveAsRequests.back().initialFolder, folder);
  EXPECT_TRUE(Listed("again.DSB"));
  EXPECT_EQ(rt::ReadWholeFile(folder + "/again.dsb.ini"), "[Design]\r\nnotes=for Anna\r\n");
  EXPECT_FALSE(fs::exists(folder + "/again.DSB.ini"));
}

// The chosen "Files of type" decides the format of a name typed without a
// design extension; a typed design extension is kept.
TEST_F(Commands, SaveAsWritesTheChosenType) {
  CopySample("random1-me.dst", "rose.dst");
  // Zero-based places in the Save As filter, which begins with QEP 0, VST 1 and DST 2.
  constexpr int kPes = 18, kJef = 15, kDsb = 3;
  struct Case {
    const char* typed;
    int type;
    const char* written;
    std::string mark;  // what the written format holds at `at`
    size_t at;
  };
  const std::string jefFlag("\x0a\0\0\0", 4);  // JEF's fixed second word
  for (const Case& k : std::vector<Case>{
           {"as-pes", kPes, "as-pes.PES", "#PES", 0},
           {"as-jef", kJef, "as-jef.JEF", jefFlag, 4},
           {"as-dsb", kDsb, "as-dsb.DSB", "LA:", 0},
           {"typed.pes", kJef, "typed.pes", "#PES", 0},
           {"typed.jef", kPes, "typed.jef", jefFlag, 4},
           {"typed.dsb", kPes, "typed.dsb", "LA:", 0},
       }) {
    Open();
    Select("rose.dst");
    saveAsAnswer = forms::SaveAsAnswer(folder + "/" + k.typed, k.type);
    window->Process();
    EXPECT_EQ(Status(), "Design rose.dst Converted. Ready.") << k.typed;
    EXPECT_TRUE(Listed(k.written)) << k.typed;
    std::string bytes = rt::ReadWholeFile(folder + "/" + k.written);
    EXPECT_EQ(bytes.substr(k.at, k.mark.size()), k.mark) << k.typed;
    EXPECT_FALSE(fs::exists(folder + "/" + k.typed + ".QEP")) << k.typed;
    fs::remove(folder + "/" + k.written);
  }
  EXPECT_EQ(saveAsRequests.back().initialFolder, folder);
}

// A failure names the step that failed, and a damaged source leaves the
// user's existing file as it was.
TEST_F(Commands, FailuresNameTheStepThatFailed) {
  CopySample("random1-me.dst", "rose.dst");
  // Forty zero bytes are no PES design, so the read step fails with 321 and kept.DST must stay
  // untouched.
  rt::WriteFileReplacing(folder + "/cut.pes", std::string(40, '\0'));
  rt::WriteFileReplacing(folder + "/kept.DST", "the user's own design");
  fs::create_directories(folder + "/blocked.PES/inside");  // no file can take its place
  struct Case {
    const char* source;
    std::string target;
    std::string status;
  };
  // Each status names its step: a missing path and a blocked target blame the destination, the
  // damaged source blames the reading. The second text stops before the system's reason, which is
  // left open, so the loop searches for a part instead of comparing the whole.
  std::vector<Case> cases = {
      {"rose.dst", folder + "/missing/rose.PES", "Error: Connot create file, path not found, " + folder + "/missing/rose.PES"},
      {"rose.dst", folder + "/blocked.PES", "could not write the destination " + folder + "/blocked.PES: "},
      {"cut.pes", folder + "/kept.DST", "Error:321, reading Design:cut.pes: Invalid file format"},
  };
  if (::geteuid() != 0) {  // the superuser writes into a read-only folder
    fs::create_directories(folder + "/locked");
    fs::permissions(folder + "/locked", fs::perms::owner_read | fs::perms::owner_exec);
    cases.push_back({"rose.dst", folder + "/locked/rose.PES", "could not write the destination " + folder +
                                                                   "/locked/rose.PES: Permission denied"});
  }
  Open();
  for (const Case& k : cases) {
    Select(k.source);
    saveAsAnswer = k.target;
    window->Process();
    EXPECT_NE(Status().find(k.status), std::string::npos) << k.target << ": " << Status();
    ExpectIdle();
  }
  EXPECT_EQ(rt::ReadWholeFile(folder + "/kept.DST"), "the user's own design");
  if (fs::exists(folder + "/locked")) fs::permissions(folder + "/locked", fs::perms::owner_all);

  // A transform of the damaged design says what the number means.
  Select("cut.pes");
  window->RunTransform(Transform::RotateCW90);
  EXPECT_EQ(Status(), "Error: Unknown Error:321: Invalid file format");
}

TEST_F(Commands, AFailedInformationCopyIsReportedOnTheStatusLine) {
  CopySample("random1-me.dst", "rose.dst");
  rt::WriteFileReplacing(folder + "/rose.dst.ini", "[Design]\r\n");
  fs::create_directory(folder + "/copy.QEP.ini");  // no file can replace it
  Open();
  Select("rose.dst");
  saveAsAnswer = folder + "/copy.QEP";
  window->Process();
  // The conversion itself succeeded, so the new design stays although the copy of its information
  // failed.
  EXPECT_TRUE(fs::exists(folder + "/copy.QEP"));
  EXPECT_EQ(Status().rfind("Error: ", 0), 0u) << Status();
  EXPECT_TRUE(messages.empty());
  ExpectIdle();
}

TEST_F(Commands, CancelledSaveAsChangesNothing) {
  CopySample("random1-me.dst", "rose.dst");
  Open();
  Select("rose.dst");
  std::string before = Status();
  // saveAsAnswer is still empty, which the fixture's dialog returns as a cancelled choice.
  window->Process();
  EXPECT_EQ(saveAsRequests.size(), 1u);
  EXPECT_EQ(Status(), before);
  EXPECT_TRUE(messages.empty());
  // The copied source is the only entry, so nothing was written, and the missing key below shows
  // that a cancelled dialog does not store its folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
  EXPECT_EQ(forms::GetSetting("hoopview", "ImportExportCommonDialog", "Folder", "<none>"), "<none>");
  ExpectIdle();
}

TEST_F(Commands, EveryCommandAsksForADesignFirst) {
  CopySample("random1-me.dst", "rose.dst");
  Open();
  // The Return key in the name box must meet the same check as Process, so it is listed beside the
  // transforms.
  const std::vector<std::function<void()>> commands = {
      [this] { window->Process(); },
      [this] { emit window->txtFileName->returnPressed(); },
      [this] { window->RunTransform(Transform::RotateCW90); },
      [this] { window->RunTransform(Transform::RotateCCW90); },
      [this] { window->RunTransform(Transform::MirrorHorizontally); },
      [this] { window->RunTransform(Transform::MirrorVertically); },
      [this] { window->RunTransform(Transform::Centre); },
  };
  std::string before = rt::ReadWholeFile(folder + "/rose.dst");
  for (const auto& command : commands) {
    messages.clear();
    window->txtFileName->clear();
    command();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].title, "Please Select Design");
    EXPECT_EQ(messages[0].style, forms::vbCritical);
  }
  EXPECT_TRUE(saveAsRequests.empty());
  EXPECT_EQ(rt::ReadWholeFile(folder + "/rose.dst"), before);
}

TEST_F(Commands, CondensedDesignOffersOnlyQcd) {
  // An empty file is enough: the request is built from the name, and the unanswered dialog ends
  // the command before any conversion.
  rt::WriteFileReplacing(folder + "/rose.cnd", "");
  Open();
  Select("rose.cnd");
  window->Process();
  ASSERT_EQ(saveAsRequests.size(), 1u);
  EXPECT_EQ(saveAsRequests[0].filter, "Vorla Condensed (*.QCD)|*.QCD|");
  EXPECT_EQ(saveAsRequests[0].defaultExtension, "QCD");
}

TEST_F(Commands, DoubleClickConvertsWithoutTheChecks) {
  CopySample("random1-me.dst", "rose.dst");
  Open();
  Select("rose.dst");
  window->txtFileName->clear();  // the double-click does not look at the box
  saveAsAnswer = folder + "/rose.T01";
  window->Cells()[0].VorlaTN->onDblClick();
  EXPECT_EQ(Status(), "Design rose.dst Converted. Ready.");
  EXPECT_TRUE(fs::exists(folder + "/rose.T01"));
}

TEST_F(Commands, JefTooBigWarnsAndKeepsTheDesignAndItsInformation) {
  WriteHugeDesign("big.qep");
  rt::WriteFileReplacing(folder + "/big.qep.ini", "[Design]\r\n");
  Open();
  Select("big.qep");
  saveAsAnswer = folder + "/big.JEF";
  window->Process();
  // For JEF the size is only a warning: 400 mm exceeds the 230x300 mm named in the report, but the
  // design is written and its information copied. The PES test with the same design expects a
  // refusal.
  EXPECT_EQ(Status(), "Warning: Design too big to fit largest Hoop.  File still created");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Vorla Consultancy - Warning");
  EXPECT_EQ(messages[0].style, forms::vbExclamation);
  EXPECT_TRUE(fs::exists(folder + "/big.JEF"));
  EXPECT_TRUE(fs::exists(folder + "/big.JEF.ini"));
}

TEST_F(Commands, PesTooBigRefusesAndWritesNothing) {
  WriteHugeDesign("big.qep");
  rt::WriteFileReplacing(folder + "/big.qep.ini", "[Design]\r\n");
  Open();
  Select("big.qep");
  saveAsAnswer = folder + "/big.PES";
  window->Process();
  EXPECT_EQ(Status(), "Error: Design too big to fit in Hoop");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Design too big to fit in Hoop\r\n\r\nPlease resize design file to export in this format.");
  // A refusal leaves no trace, so neither the design nor a copied information file may appear.
  EXPECT_FALSE(fs::exists(folder + "/big.PES"));
  EXPECT_FALSE(fs::exists(folder + "/big.PES.ini"));
}

TEST_F(Commands, PesTransformShowsTheHoop) {
  CopySample("random1-me.pes", "rose.pes");
  Open();
  Select("rose.pes");
  window->RunTransform(Transform::RotateCW90);
  EXPECT_EQ(Status(), "Ready - Write OK");
  ASSERT_EQ(messages.size(), 1u);
  // The hoop named in the middle depends on the design, so only the text around it is fixed.
  EXPECT_EQ(messages[0].text.rfind("Exporting PES design for the ", 0), 0u);
  EXPECT_TRUE(messages[0].text.ends_with(" hoop size"));
  EXPECT_EQ(messages[0].title, "Vorla Consultancy");
}

TEST_F(Commands, DstTransformsRewriteInPlaceWithoutAHoopBox) {
  std::string rose = CopySample("random1-me.dst", "rose.dst");
  Open();
  Select("rose.dst");
  window->DisplayDesignInfo(0, 0);
  // Label 2 holds the width text. A quarter turn swaps width and height, so the text must change
  // as long as the sample is not square.
  std::string widthBefore = window->lbDesignInfo[2]->text().toStdString();
  std::string before = rt::ReadWholeFile(rose);
  window->RunTransform(Transform::RotateCW90);
  // The panel shows the rotated design's figures, not the ones from before.
  EXPECT_EQ(window->lbDesignInfo[2]->text().toStdString(), InfoWidthText(window->FiguresOf(0).width, Unit::Millimetres));
  EXPECT_NE(window->lbDesignInfo[2]->text().toStdString(), widthBefore);
  for (Transform t : {Transform::RotateCW90, Transform::MirrorHorizontally, Transform::Centre}) {
    window->RunTransform(t);
    EXPECT_EQ(Status(), "Ready - Write OK");
    ExpectIdle();
  }
  EXPECT_TRUE(messages.empty());
  // By now the design has had two quarter turns and one mirror, which together amount to a mirror
  // in the other direction, so the steps have not cancelled each other out.
  EXPECT_NE(rt::ReadWholeFile(rose), before);
  window->RunTransform(Transform::RotateCCW90);
  window->RunTransform(Transform::MirrorVertically);
  EXPECT_EQ(Status(), "Ready - Write OK");
}

TEST_F(Commands, TransformsTouchOnlyADesignOfTheCurrentFolder) {
  // The path leads into the scratch home, beside the test's folder. TearDown does not reach it
  // there, so the test removes the copy itself.
  std::string outside = CopySample("random1-me.dst", "../outside.dst");
  std::string before = rt::ReadWholeFile(outside);
  Open();
  window->txtFileName->setText("../outside.dst");
  window->RunTransform(Transform::RotateCW90);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Vorla Consultancy - Error");
  EXPECT_EQ(rt::ReadWholeFile(outside), before);
  fs::remove(outside);

  messages.clear();
  // A plain name passes the check for the folder and fails later, at the missing file, with a
  // status text of its own.
  window->txtFileName->setText("gone.dst");
  window->RunTransform(Transform::Centre);
  EXPECT_EQ(Status(), "Error: File not found");
}

TEST_F(Commands, MachineDiscFormatsListTheDiscAndReadTheChosenDesign) {
  Program().osKind = 1;  // offers the machine-disc kinds
  constexpr int16_t kZskDisc = 2;
  std::string image = commandstest::ScratchHome() + "/zsk-disc.imd";
  rt::MakeFolder(std::string(getenv("XDG_CONFIG_HOME")) + "/Vorla");
  // XDG_CONFIG_HOME points into the scratch home, so this maps drive A to an image file there and
  // leaves the user's own settings alone.
  rt::WriteFileReplacing(std::string(getenv("XDG_CONFIG_HOME")) + "/Vorla/Hoopsector.ini", "[Drives]\nA=" + image + "\n");
  std::string sample = std::string(HOOP_SAMPLES_DIR) + "/random1-me.dst";
  // The image is formatted before it takes designs. Writing the same sample twice then gives two
  // designs, which the list shows by number.
  ASSERT_EQ(Engine().FormatDisc(kZskDisc), 0);
  ASSERT_EQ(Engine().WriteToDisc(sample, "", kZskDisc, nullptr), 0);
  ASSERT_EQ(Engine().WriteToDisc(sample, "", kZskDisc, nullptr), 0);
  rt::WriteFileReplacing(folder + "/0001.$$$", "");  // files of the folder are not the disc's designs
  Open();
  long zsk = -1;
  for (long i = 0; i < window->cbFileTypes->ListCount(); ++i)
    if (window->cbFileTypes->ItemData(i) == kCodeZsk) zsk = i;
  ASSERT_GE(zsk, 0);
  window->cbFileTypes->SetListIndex(zsk);
  ASSERT_EQ(window->File1.ListCount(), 2);
  EXPECT_EQ(window->File1.List(1), "2");
  EXPECT_EQ(Status(), "2 designs on the disc");

  Select("2");
  saveAsAnswer = folder + "/read.QEP";
  window->Process();
  ASSERT_EQ(saveAsRequests.size(), 1u);
  EXPECT_EQ(saveAsRequests[0].defaultExtension, "VST");
  EXPECT_EQ(Status(), "Design Read 2");
  // The size asks for more than 100 records of 5 bytes after the header, thus over 1012 bytes: a
  // file with only a header would not pass.
  EXPECT_GT(rt::FileLen(folder + "/read.QEP"), 512 + 5 * 100);

  // A disc taken out after the listing: the read reports the failure.
  rt::DeleteFile(image);
  Select("2");
  saveAsAnswer = folder + "/gone.QEP";
  window->Process();
  EXPECT_EQ(Status().rfind("Error: ", 0), 0u) << Status();
  EXPECT_FALSE(rt::FileExists(folder + "/gone.QEP"));
  EXPECT_TRUE(messages.empty());
  ExpectIdle();
  // Moving to another entry and back makes the window read the disc again, and this time the list
  // comes out empty.
  window->cbFileTypes->SetListIndex(zsk == 0 ? 1 : 0);
  window->cbFileTypes->SetListIndex(zsk);
  EXPECT_EQ(window->File1.ListCount(), 0);
  EXPECT_EQ(Status(), "Error: Disc not ready or faulty");
}

TEST_F(Commands, FileMenuOpensTheBatchWindowOnTheFolder) {
  Open();
  std::string shownFolder;
  // The trigger below does not return until the modal dialog closes, so the check is queued first
  // and runs in the dialog's own event loop, where it also closes the dialog.
  QTimer::singleShot(0, [&] {
    auto* dialog = dynamic_cast<frmSubFolderOptions*>(QApplication::activeModalWidget());
    ASSERT_NE(dialog, nullptr);
    shownFolder = dialog->TextSourceFolder->text().toStdString();
    dialog->CommandExit_Click();
  });
  window->mnuConvrtAllDesigns->trigger();
  EXPECT_EQ(shownFolder, folder);
}

}  // namespace
}  // namespace hoopview
