// The main window's conversion commands: "Save Design As" (a conversion
// through a Save As dialog, or a read from a machine disc), the five
// transforms of the "&Tools" menu and the batch conversion of the folder.
#include <QLineEdit>

#include "BinaryFile.h"
#include "ConversionCommands.h"
#include "Controls.h"
#include "Dialogs.h"
#include "EngineObject.h"
#include "FileSystem.h"
#include "FolderView.h"
#include "FormatList.h"
#include "Hooks.h"
#include "Numbers.h"
#include "RuntimeError.h"
#include "Strings.h"
#include "frmSubFolderOptions.h"
#include "frmWinImpExp.h"
#include "modGeneral.h"
#include "modImpExp.h"

namespace hoopview {
namespace {

const std::string kCompanyTitle = "Vorla Consultancy";

std::string InFolder(const std::string& folder, const std::string& name) {
  return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

void AskForDesign() {
  forms::MsgBox("Sorry, you must select design first.  Please select a design and try again", forms::vbCritical,
                "Please Select Design");
}

void Report(forms::StatusBar* statusBar, const ResultReport& report) {
  ShowStatus(statusBar, report.status);
  if (!report.boxText.empty()) forms::MsgBox(report.boxText, report.boxStyle, report.boxTitle);
}

// The design's information file goes with the new design. Both names are
// found without regard to case: the file may have been written in another
// case, and an old one beside the target must be replaced, not shadow the new.
void CopyDesignInfo(const std::string& source, const std::string& target) {
  std::string info = rt::ResolveNoCase(source + ".ini");
  if (!rt::FileExists(info)) return;
  rt::WriteFileReplacing(rt::ResolveNoCase(target + ".ini"), rt::ReadWholeFile(info));
}

std::string StoredSaveAsFolder() { return GetOwnSetting("ImportExportCommonDialog", "Folder"); }

// However a command ends, the frames take input again and the pointer is normal.
class CommandScope {
 public:
  explicit CommandScope(frmWinImpExp& window) : window_(window) {}
  ~CommandScope() {
    window_.EnableFrames();
    forms::SetBusyPointer(false);
  }
  CommandScope(const CommandScope&) = delete;
  CommandScope& operator=(const CommandScope&) = delete;

 private:
  frmWinImpExp& window_;
};

}  // namespace

void frmWinImpExp::Process() {
  if (txtFileName->text().isEmpty()) {
    AskForDesign();
    return;
  }
  // Folders carry no drive letters here and machine discs are reached through
  // the first drive's medium, so there is no other drive to refuse.
  try {
    ConversionCommand();
  } catch (const rt::RuntimeError&) {
  }
}

// The command acts on the file list's selected entry: a file of the shown
// folder, or a design's number in a machine disc's listing.
void frmWinImpExp::ConversionCommand() {
  if (!hiddenProcessCaption_ || rt::UCase(hiddenProcessCaption_->text().toStdString()) != "IMPORT") return;
  const int32_t format = SelectedFormatCode();
  const long entry = File1.ListIndex();
  if (entry < 0) return;
  const std::string name = File1.List(entry);  // a copy: the commands refresh the list
  if (IsMachineDiscCode(format)) ImportFDRFMXZSKFile(entry, name, format);
  else ImportDOSFile(currentFolder_, name);
}

void frmWinImpExp::ImportDOSFile(const std::string& folder, const std::string& name) {
  CommandScope scope(*this);
  try {
    std::string source = InFolder(folder, name);
    std::optional<std::string> chosen = forms::SaveAsDialog(this, DesignSaveAsRequest(name, folder));
    if (!chosen || chosen->empty()) return;
    std::string target = *chosen;
    SaveOwnSetting("ImportExportCommonDialog", "Folder", SaveAsFolderOf(target));

    ShowStatus(StatusBar1, "Saving design " + name + ", Please wait...");
    rt::DoEvents();
    DisableFrames();
    engine::_clsTrackset& engine = Engine();
    engine.SourceDesign(source);
    engine.DestinationDesign(target);
    int16_t result = engine.ConvertDesign();
    FailedStep step = FailedStepOf(engine.LastError());

    File1.Refresh();
    long start = VScroll1->Value();
    LoadDesigns(start);
    EnableFrames();
    ResultReport report = ConversionReport(result, name, target, step);
    Report(StatusBar1, report);
    if (report.copyDesignInfo) CopyDesignInfo(source, target);
  } catch (const rt::RuntimeError& e) {
    // No box, but "Please wait..." must not stand as if the command still ran.
    ShowStatus(StatusBar1, "Error: " + e.description());
  }
}

void frmWinImpExp::ImportFDRFMXZSKFile(long entry, const std::string& name, int32_t format) {
  CommandScope scope(*this);
  try {
    std::optional<std::string> chosen = forms::SaveAsDialog(this, DiscReadSaveAsRequest(name, StoredSaveAsFolder()));
    if (!chosen || chosen->empty()) return;
    std::string target = *chosen;
    SaveOwnSetting("ImportExportCommonDialog", "Folder", SaveAsFolderOf(target));

    ShowStatus(StatusBar1, "Reading design " + name + ", Please wait...");
    rt::DoEvents();
    int16_t result = Engine().ReadFromDisc(rt::CheckInt16(entry), "", target, static_cast<int16_t>(format), nullptr);
    ShowStatus(StatusBar1, result != 0 ? "Error: Error while reading Design:" + name : "Design Read " + name);
  } catch (const rt::RuntimeError& e) {
    ShowStatus(StatusBar1, "Error: " + e.description());
  }
}

void frmWinImpExp::RunTransform(Transform transform) {
  const TransformCommand& command = TransformOf(transform);
  std::string name = txtFileName->text().toStdString();
  if (name.empty()) {
    AskForDesign();
    return;
  }
  // The box is editable: only a design of the current folder is rewritten.
  if (!IsBareFileName(name)) {
    forms::MsgBox("'" + name + "' is not a design of the current folder.", forms::vbCritical,
                  kCompanyTitle + " - Error");
    return;
  }
  TransformDesign(command, currentFolder_, name);
}

void frmWinImpExp::TransformDesign(const TransformCommand& command, const std::string& folder,
                                   const std::string& name) {
  forms::SetBusyPointer(true);
  DisableFrames();
  CommandScope scope(*this);
  try {
    std::string path = InFolder(folder, name);
    engine::_clsTrackset& engine = Engine();
    engine.SourceDesign(path);
    engine.DestinationDesign(path);
    ShowStatus(StatusBar1, command.status);
    int16_t result = (engine.*command.member)();
    FailedStep step = FailedStepOf(engine.LastError());

    FolderView1->Refresh();
    File1.Refresh();
    long start = VScroll1->Value();
    LoadDesigns(start);
    // The design's figures changed with it: a rotation swaps width and height.
    if (int cell = CellOfSelectedDesign(); cell >= 0) DisplayDesignInfo(cell, viewStyle_);
    EnableFrames();
    forms::SetBusyPointer(false);
    Report(StatusBar1, TransformReport(result, name, step));
    if (result == 0 && !rt::Trim(engine.HoopSize()).empty())
      forms::MsgBox("Exporting PES design for the " + engine.HoopSize() + " hoop size", forms::vbInformation,
                    kCompanyTitle);
  } catch (const rt::RuntimeError& e) {
    ShowStatus(StatusBar1, e.description());
    forms::MsgBox("Disk Error", forms::vbCritical, kCompanyTitle + " - Disk Error");
  }
}

void frmWinImpExp::mnuConvrtAllDesigns_Click() {
  frmSubFolderOptions dialog(this);
  dialog.SetSourceFolder(File1.Path());
  dialog.SetCurrentFolder(currentFolder_);
  dialog.Load();
  dialog.exec();
}

}  // namespace hoopview
