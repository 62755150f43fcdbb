/*
 * Lets the user pick a format and a place for the results, then lists or converts the designs of a
 * source folder. The dialog holds the controls and the stored choices, while conversion_ does the
 * work and reports back through the callbacks of BindServices. Load has to run before the window
 * is used, because it fills the format list and restores the last choices. Both work buttons
 * follow one path: check the choices, BeginPhase, the run, EndPhase. Events are let through during
 * a run, so the caption of CommandExit, Exit or Cancel, tells whether one is under way.
 */
#include "frmSubFolderOptions.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>

#include "ComboBox.h"
#include "Controls.h"
#include "Dialogs.h"
#include "EngineObject.h"
#include "FileList.h"
#include "FileSystem.h"
#include "FolderView.h"
#include "FormatList.h"
#include "Hooks.h"
#include "Numbers.h"
#include "RuntimeError.h"
#include "Strings.h"
#include "modGeneral.h"
#include "modImpExp.h"

namespace hoopview {
namespace {

const char* kSection = "FolderConvert";
const std::string kCompanyTitle = "Vorla Consultancy";
// These numbers are both the index into OptionDestination and the value stored under Location, so
// changing them would misread choices already stored.
constexpr int kSaveBesideSource = 0;
constexpr int kSaveInChosenFolder = 1;

QString Text(const std::string& s) { return QString::fromStdString(s); }

QLineEdit* ReadOnlyBox(const char* text, QWidget* parent) {
  auto* box = new QLineEdit(text, parent);
  box->setReadOnly(true);
  return box;
}

// The batch counts in 64 bits and the progress bar in int: 3,000,000,000 is shown as 2,147,483,647
// and a negative value as 0.
int ClampToInt(int64_t value) { return static_cast<int>(std::clamp<int64_t>(value, 0, INT_MAX)); }

}  // namespace

frmSubFolderOptions::frmSubFolderOptions(QWidget* owner) : QDialog(owner) {
  setWindowTitle("Convert Folder Options");
  // Leaves the title bar without a close button, so a click there cannot shut the window in the
  // middle of a run.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  setModal(true);
  BuildControls();
  // Comes after BuildControls because the callbacks write to the controls through this pointer.
  // They are handed to a member, which goes when the dialog goes.
  conversion_ = std::make_unique<batch::FolderConversion>(BindServices(), Program().userDataFolder);
}

frmSubFolderOptions::~frmSubFolderOptions() = default;

void frmSubFolderOptions::BuildControls() {
  auto* layout = new QVBoxLayout(this);

  auto* source = new QGridLayout;
  source->addWidget(forms::PlainLabel("Source Folder:", this), 0, 0);
  TextSourceFolder = ReadOnlyBox("", this);
  TextSourceFolder->setEnabled(false);
  source->addWidget(TextSourceFolder, 0, 1, 1, 5);
  source->addWidget(forms::PlainLabel("Folders:", this), 1, 0);
  TextFolderCount = ReadOnlyBox("0", this);
  source->addWidget(TextFolderCount, 1, 1);
  source->addWidget(forms::PlainLabel("Files:", this), 1, 2);
  TextFileCount = ReadOnlyBox("0", this);
  source->addWidget(TextFileCount, 1, 3);
  LabelFolderLevels = forms::PlainLabel("Folder Levels:", this);
  // Room for the depth it shows after a count, so the window keeps its width.
  LabelFolderLevels->setMinimumWidth(LabelFolderLevels->fontMetrics().horizontalAdvance("Folder levels depth: 9999"));
  source->addWidget(LabelFolderLevels, 1, 4);
  CheckIncludeSubFolders = new QCheckBox("Include Sub-Folders", this);
  source->addWidget(CheckIncludeSubFolders, 2, 0, 1, 2);
  source->addWidget(forms::PlainLabel("Convert to format:", this), 2, 2);
  cbFileTypes = new forms::ComboBox(this, false);
  source->addWidget(cbFileTypes, 2, 3, 1, 3);
  layout->addLayout(source);

  auto* where = new QGroupBox("Choose where to save converted files:", this);
  QFont bold = where->font();
  bold.setBold(true);
  where->setFont(bold);
  auto* whereLayout = new QGridLayout(where);
  OptionDestination[0] = new QRadioButton("Save converted files in original location", where);
  OptionDestination[1] = new QRadioButton("Save converted files in below location", where);
  QFont normal = font();
  normal.setBold(false);  // said outright, or the frame's bold would reach its contents
  for (int i = 0; i < 2; ++i) {
    OptionDestination[i]->setFont(normal);
    whereLayout->addWidget(OptionDestination[i], i, 0, 1, 2);
  }
  OptionDestination[0]->setChecked(true);
  FolderViewDestinationFolder = new forms::FolderView(where);
  FolderViewDestinationFolder->setFont(normal);
  FolderViewDestinationFolder->setMinimumHeight(160);
  FolderViewDestinationFolder->hide();
  whereLayout->addWidget(FolderViewDestinationFolder, 2, 0);
  CommandRefresh = new QPushButton("Refresh", where);
  CommandRefresh->setFont(normal);
  CommandRefresh->setAutoDefault(false);
  CommandRefresh->hide();
  whereLayout->addWidget(CommandRefresh, 2, 1, Qt::AlignTop);
  layout->addWidget(where);

  FrameFileDetails = new QGroupBox("Files to be converted", this);
  auto* files = new QVBoxLayout(FrameFileDetails);
  ListFileDetails = new QListWidget(FrameFileDetails);
  files->addWidget(ListFileDetails);
  layout->addWidget(FrameFileDetails, 1);

  ProgressBarConvertEntireFolders = new QProgressBar(this);
  ProgressBarConvertEntireFolders->setRange(0, 1);
  ProgressBarConvertEntireFolders->setValue(0);
  layout->addWidget(ProgressBarConvertEntireFolders);

  auto* buttons = new QHBoxLayout;
  CommandConvertFiles = new QPushButton("Convert", this);
  commandCountFiles = new QPushButton("Check Files ", this);
  CommandOpenLogFile = new QPushButton("Open Log File", this);
  CommandExit = new QPushButton("Exit", this);
  for (QPushButton* b : {CommandConvertFiles, commandCountFiles, CommandOpenLogFile, CommandExit}) {
    // Push buttons in a dialog are auto-default, so without this Enter could press one of them and
    // start or cancel a run by accident.
    b->setAutoDefault(false);
    buttons->addWidget(b);
  }
  layout->addLayout(buttons);

  StatusBar1 = new forms::StatusBar(this, 2);
  StatusBar1->setSizeGripEnabled(false);
  StatusBar1->SetPanelText(1, "Ready.");
  layout->addWidget(StatusBar1);
  resize(640, 620);

  cbFileTypes->onClick = [this] { cbFileTypes_Click(); };
  connect(CheckIncludeSubFolders, &QCheckBox::clicked, this, [this] { CheckIncludeSubFolders_Click(); });
  for (int i = 0; i < 2; ++i)
    connect(OptionDestination[i], &QRadioButton::clicked, this, [this, i] { OptionDestination_Click(i); });
  FolderViewDestinationFolder->onFolderSelected = [this](const std::string& path) { DestinationFolderSelected(path); };
  FolderViewDestinationFolder->onFolderVanished = [this](const std::string&) { DestinationFolderVanished(); };
  connect(CommandRefresh, &QPushButton::clicked, this, [this] { FolderViewDestinationFolder->Refresh(); });
  connect(CommandConvertFiles, &QPushButton::clicked, this, [this] { CommandConvertFiles_Click(); });
  connect(commandCountFiles, &QPushButton::clicked, this, [this] { commandCountFiles_Click(); });
  connect(CommandOpenLogFile, &QPushButton::clicked, this, [this] { CommandOpenLogFile_Click(); });
  connect(CommandExit, &QPushButton::clicked, this, [this] { CommandExit_Click(); });
}

batch::Services frmSubFolderOptions::BindServices() {
  batch::Services s;
  // Both paths are handed over before ConvertDesign, which takes no arguments and works on the two
  // set last. Its result goes back to the batch unchanged.
  s.convert = [](const std::string& source, const std::string& target) {
    engine::_clsTrackset& engine = Engine();
    engine.SourceDesign(source);
    engine.DestinationDesign(target);
    return engine.ConvertDesign();
  };
  // Letting events run is what makes a click on Cancel arrive during a run; without it the window
  // would also stay frozen.
  s.yield = [] { rt::DoEvents(); };
  s.now = [] { return GeneralDateText(); };
  s.writeLog = [](const std::string& line) { WriteLog(line); };
  s.isDesign = [](const std::string& name) { return forms::AnyPatternMatches(name, kAllFormatsPattern); };
  s.showError = [](const std::string& text, const std::string& title) { forms::MsgBox(text, forms::vbCritical, title); };
  s.status = [this](int panel, const std::string& text) { StatusBar1->SetPanelText(panel, text); };
  s.progress = [this](int64_t value, int64_t max) {
    // The range is set first, because QProgressBar ignores a value outside its current range. A
    // maximum of 0 gives Qt's busy display.
    ProgressBarConvertEntireFolders->setRange(0, ClampToInt(max));
    ProgressBarConvertEntireFolders->setValue(ClampToInt(value));
  };
  s.listed = [this](const std::string& name) { ListFileDetails->addItem(Text(name)); };
  s.counted = [this] { ShowCounts(); };
  return s;
}

void frmSubFolderOptions::Load() {
  TextSourceFolder->setText(Text(sourceFolder_));
  TextFolderCount->setText("1");
  // The list has to be filled before the stored position can be compared with its length below.
  FillFormatList(*cbFileTypes, true, Program().osKind);
  rt::DoEvents();

  // A stored value that does not fit the window (a position beyond the list,
  // an unknown location) is left out: the control keeps its own state.
  std::string format = GetOwnSetting(kSection, "DesignFormat");
  if (!format.empty()) {
    double position = rt::Val(format);
    // With 20 entries, positions 0 to 19 are taken, while 20 or a negative one is left out.
    if (position >= 0 && position < cbFileTypes->ListCount()) cbFileTypes->SetListIndex(static_cast<long>(position));
  }
  std::string include = GetOwnSetting(kSection, "IncludeSubFolders");
  if (!include.empty()) {
    // setChecked does not send clicked, so the handler is called by hand; it stores the same
    // choice again.
    CheckIncludeSubFolders->setChecked(rt::Val(include) != 0);
    CheckIncludeSubFolders_Click();
  }
  std::string location = GetOwnSetting(kSection, "Location");
  if (location == "0" || location == "1") {
    int index = location == "1" ? kSaveInChosenFolder : kSaveBesideSource;
    OptionDestination[index]->setChecked(true);
    // Shows or hides the folder tree and Refresh to match, which setChecked alone would not do.
    OptionDestination_Click(index);
  }
  std::string folder = GetOwnSetting(kSection, "Folder");
  // An empty value is also what DestinationFolderVanished stores, so after a folder was lost the
  // tree starts at the source folder again.
  FolderViewDestinationFolder->SelectPath(folder.empty() ? sourceFolder_ : folder);
  cbFileTypes->setFocus();
  CentreForm(this);
}

void frmSubFolderOptions::cbFileTypes_Click() {
  SaveOwnSetting(kSection, "DesignFormat", std::to_string(cbFileTypes->ListIndex()));
}

void frmSubFolderOptions::CheckIncludeSubFolders_Click() {
  SaveOwnSetting(kSection, "IncludeSubFolders", CheckIncludeSubFolders->isChecked() ? "1" : "0");
}

void frmSubFolderOptions::OptionDestination_Click(int index) {
  SaveOwnSetting(kSection, "Location", std::to_string(index));
  FolderViewDestinationFolder->setVisible(index == kSaveInChosenFolder);
  CommandRefresh->setVisible(index == kSaveInChosenFolder);
}

// The path is taken over before it is stored, so the choice holds for this window even if the
// setting cannot be written. That error is swallowed because the conversion reads
// destinationFolder_ and not the setting.
void frmSubFolderOptions::DestinationFolderSelected(const std::string& path) {
  try {
    destinationFolder_ = path;
    SaveOwnSetting(kSection, "Folder", path);
  } catch (const rt::RuntimeError&) {
  }
}

// The chosen folder was removed or renamed while the window was open: the
// choice is dropped rather than moved to whatever folder the tree shows next,
// so Convert asks for an existing folder again.
void frmSubFolderOptions::DestinationFolderVanished() {
  // Emptied before the setting is touched, so DestinationUsable refuses the lost folder even if
  // storing fails.
  destinationFolder_.clear();
  try {
    SaveOwnSetting(kSection, "Folder", "");
  } catch (const rt::RuntimeError&) {
  }
}

// The caption is the state: BeginPhase sets Cancel and EndPhase sets Exit, so a new wording must
// be changed in all three places. Cancelling only asks the run to stop; the dialog stays open
// until the run returns.
void frmSubFolderOptions::CommandExit_Click() {
  if (CommandExit->text() == "Exit") done(0);
  else conversion_->RequestCancel();
}

void frmSubFolderOptions::CommandOpenLogFile_Click() {
  std::string log = conversion_->LogFilePath();
  if (rt::FileExists(log)) ShellOpen(log);
  else forms::MsgBox("Log file not found", forms::vbInformation, "Not found");
}

// Must pass before ChosenOptions is called, which reads the entry at ListIndex without checking
// it.
bool frmSubFolderOptions::FormatChosen() {
  if (cbFileTypes->ListIndex() >= 0) return true;
  forms::MsgBox("Please choose the format you want to convert to", forms::vbCritical, "Choose Destination Format");
  return false;
}

// Converted designs must land in a folder that exists: without one every
// target would name a place that is not there.
bool frmSubFolderOptions::DestinationUsable() {
  if (!OptionDestination[kSaveInChosenFolder]->isChecked()) return true;
  // The folder is tested on disk at each start, as it may have gone since it was picked.
  if (!destinationFolder_.empty() && rt::IsDirectory(destinationFolder_)) return true;
  forms::MsgBox("Please choose an existing folder to save the converted files in.", forms::vbCritical,
                "Choose Destination Folder");
  return false;
}

// Takes a snapshot of the controls for one run. The destination folder is passed even when files
// are saved beside their source; saveInOriginalLocation tells which applies.
batch::Options frmSubFolderOptions::ChosenOptions() const {
  batch::Options o;
  o.sourceFolder = TextSourceFolder->text().toStdString();
  o.currentFolder = currentFolder_;
  o.includeSubFolders = CheckIncludeSubFolders->isChecked();
  o.saveInOriginalLocation = !OptionDestination[kSaveInChosenFolder]->isChecked();
  o.destinationFolder = destinationFolder_;
  std::string entry = cbFileTypes->List(cbFileTypes->ListIndex());
  o.destinationExtension = ExtensionOfEntry(entry);
  o.formatCaption = entry;
  return o;
}

// Both start buttons are switched off because the run lets events through, and a second click
// would start another run inside the first. An empty status leaves the panel as it is, which
// CommandConvertFiles_Click uses. Each call needs an EndPhase on every way out, or the window
// stays locked and the pointer busy.
void frmSubFolderOptions::BeginPhase(const std::string& status) {
  forms::SetBusyPointer(true);
  if (!status.empty()) StatusBar1->SetPanelText(1, status);
  CommandConvertFiles->setEnabled(false);
  commandCountFiles->setEnabled(false);
  CommandExit->setText("Cancel");
  ListFileDetails->clear();
}

void frmSubFolderOptions::EndPhase() {
  CommandExit->setText("Exit");
  CommandConvertFiles->setEnabled(true);
  commandCountFiles->setEnabled(true);
  // A cancel request left over from this run must not stop the next one.
  conversion_->ResetCancel();
  forms::SetBusyPointer(false);
}

// Runs whenever the batch reports a count. The text boxes show the batch's own totals, while the
// frame title counts the entries in the list widget, so the two figures come from different
// sources.
void frmSubFolderOptions::ShowCounts() {
  TextFolderCount->setText(Text(std::to_string(conversion_->FolderCount())));
  TextFileCount->setText(Text(std::to_string(conversion_->FileCount())));
  LabelFolderLevels->setText(Text("Folder levels depth: " + std::to_string(conversion_->DeepestLevel())));
  FrameFileDetails->setTitle(Text("Files to be converted: " + std::to_string(ListFileDetails->count())));
}

// Lists the designs with the same options a conversion would get, without calling Convert. After
// an error is shown the method still goes on to EndPhase, so the buttons come back either way.
void frmSubFolderOptions::commandCountFiles_Click() {
  if (!FormatChosen() || !DestinationUsable()) return;
  BeginPhase("Searching for files, please wait...");
  try {
    conversion_->ListDesignsToConvert(ChosenOptions());
  } catch (const rt::RuntimeError& e) {
    forms::MsgBox(e.description(), forms::vbCritical, kCompanyTitle + " - Error");
  }
  StatusBar1->SetPanelText(1, "Ready.");
  EndPhase();
}

// There are three ways out once the phase has begun: an exception, false when there was nothing to
// convert, and true. Each one calls EndPhase, and the two failing ones do so before the message
// box opens, so pointer and buttons are normal while it waits.
void frmSubFolderOptions::CommandConvertFiles_Click() {
  if (!FormatChosen() || !DestinationUsable()) return;
  BeginPhase("");
  bool converted = false;
  try {
    converted = conversion_->Convert(ChosenOptions());
  } catch (const rt::RuntimeError& e) {
    // The list or the log could not be written: nothing more can be recorded.
    StatusBar1->SetPanelText(1, "Ready.");
    EndPhase();
    forms::MsgBox(e.description(), forms::vbCritical, kCompanyTitle + " - Error");
    return;
  }
  if (!converted) {
    StatusBar1->SetPanelText(1, "Ready.");
    EndPhase();
    forms::MsgBox("Error, No files found to convert", forms::vbCritical, "Error !");
    return;
  }
  StatusBar1->SetPanelText(1, conversion_->FinalStatus());
  StatusBar1->SetPanelText(2, "");
  EndPhase();
}

}  // namespace hoopview
