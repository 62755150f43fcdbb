// The main window's folder and file commands: picking a folder, and deleting
// and renaming the selected design.
#include <QLineEdit>

#include "ComboBox.h"
#include "Controls.h"
#include "Dialogs.h"
#include "FileSystem.h"
#include "FolderView.h"
#include "FormatList.h"
#include "RuntimeError.h"
#include "Strings.h"
#include "frmWinImpExp.h"
#include "modGeneral.h"
#include "modImpExp.h"

namespace hoopview {
namespace {

const std::string kCompanyTitle = "Vorla Consultancy";

void AskForSelection() {
  forms::MsgBox("Sorry, you must select design first.  Please select a design and try again", forms::vbCritical,
                "Please Select Design");
}

void RefuseName(const std::string& name) {
  forms::MsgBox("'" + name + "' is not a file name: a name cannot contain \"/\" and cannot be \".\" or \"..\".",
                forms::vbCritical, kCompanyTitle + " - Error");
}

}  // namespace

void frmWinImpExp::FolderSelected(const std::string& path) {
  try {
    currentFolder_ = path;
    ForgetSelectedDesign();
    if (!restoringSettings_) SaveOwnSetting("ImportExport", "Folder", path);
    File1.SetPath(path);
    if (!restoringSettings_) LoadDesignsFrom(0);
    ClearControls();
  } catch (const rt::RuntimeError&) {
    // A folder that cannot be read leaves the window as it was.
  }
}

// The tree would otherwise move to a neighbouring folder without a word; the
// gallery empties instead and the status bar says why, until the user picks
// another folder.
void frmWinImpExp::FolderVanished(const std::string& path) {
  if (path != currentFolder_ && rt::IsDirectory(currentFolder_)) return;
  ForgetSelectedDesign();
  File1.Refresh();
  LoadDesignsFrom(0);
  ClearControls();
  ShowStatus(StatusBar1, "Folder not found: " + path);
}

void frmWinImpExp::SelectLastFolder() { SelectLastFolderIn(*FolderView1, StoredLastFolder()); }

void frmWinImpExp::mnuDelete_Click() {
  std::string name = txtFileName->text().toStdString();
  if (name.empty()) {
    AskForSelection();
    return;
  }
  if (!IsBareFileName(name)) {
    RefuseName(name);
    return;
  }
  DisableFrames();
  RecycleDesign(PathInFolder(currentFolder_, name));
  EnableFrames();
}

void frmWinImpExp::DeleteFileFolder() {
  if (IsMachineDiscCode(SelectedFormatCode())) {
    DisableFrames();
    forms::MsgBox("Sorry, Function not available", forms::vbCritical, kCompanyTitle + " - Error");
    EnableFrames();
    return;
  }
  DisableFrames();
  long selected = File1.ListIndex();
  if (selected >= 0) RecycleDesign(PathInFolder(currentFolder_, File1.List(selected)));
  EnableFrames();
}

void frmWinImpExp::RecycleDesign(const std::string& path) {
  if (RecycleFile(path) == FileOperationResult::Done) ClearControls();
  File1.Refresh();
  FolderView1->Refresh();
  long start = VScroll1->Value();
  LoadDesigns(start);
}

void frmWinImpExp::mnuRename_Click() {
  std::string oldName = txtFileName->text().toStdString();
  if (oldName.empty()) {
    AskForSelection();
    return;
  }
  std::string answer = forms::InputBox("Enter New File Name", "Rename File", oldName);
  if (rt::Trim(answer).empty()) return;
  if (!IsBareFileName(oldName)) {
    RefuseName(oldName);
    return;
  }
  if (!IsBareFileName(answer)) {
    RefuseName(answer);
    return;
  }
  RenameDesign(currentFolder_, oldName, answer);
}

void frmWinImpExp::RenameDesign(const std::string& folder, const std::string& oldName, const std::string& newName) {
  bool renamed = RenameFile(PathInFolder(folder, oldName), PathInFolder(folder, newName)) == FileOperationResult::Done;
  if (renamed) txtFileName->setText(QString::fromStdString(newName));
  File1.Refresh();
  // The design keeps its selection under its new name, so the commands that act
  // on the list's entry (Save Design As, the Delete key) still find it.
  if (renamed)
    for (long i = 0; i < File1.ListCount(); ++i)
      if (File1.List(i) == newName) File1.SetListIndex(i);
  FolderView1->Refresh();
  long start = VScroll1->Value();
  LoadDesigns(start);
}

}  // namespace hoopview
