#pragma once
// "Convert Folder Options": converts every design of a folder, and on request
// of its sub-folders, into one format, beside each design or into one chosen
// folder. The walk and the conversions are batch::FolderConversion; this
// window holds its settings, shows the counts and progress, and cancels.
#include <QDialog>
#include <memory>
#include <string>

#include "FolderConversion.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace forms {
class ComboBox;
class FolderView;
class StatusBar;
}  // namespace forms

namespace hoopview {

class frmSubFolderOptions : public QDialog {
 public:
  explicit frmSubFolderOptions(QWidget* owner = nullptr);
  ~frmSubFolderOptions() override;

  const std::string& SourceFolder() const { return sourceFolder_; }
  void SetSourceFolder(const std::string& folder) { sourceFolder_ = folder; }
  // The main window's folder, named in the log.
  void SetCurrentFolder(const std::string& folder) { currentFolder_ = folder; }
  // Fills the controls and restores the stored choices.
  void Load();

  QLineEdit* TextSourceFolder = nullptr;
  QLineEdit* TextFolderCount = nullptr;
  QLineEdit* TextFileCount = nullptr;
  QLabel* LabelFolderLevels = nullptr;
  QCheckBox* CheckIncludeSubFolders = nullptr;
  forms::ComboBox* cbFileTypes = nullptr;
  QRadioButton* OptionDestination[2] = {};
  forms::FolderView* FolderViewDestinationFolder = nullptr;
  QPushButton* CommandRefresh = nullptr;
  QGroupBox* FrameFileDetails = nullptr;
  QListWidget* ListFileDetails = nullptr;
  QProgressBar* ProgressBarConvertEntireFolders = nullptr;
  QPushButton* CommandConvertFiles = nullptr;
  QPushButton* commandCountFiles = nullptr;
  QPushButton* CommandOpenLogFile = nullptr;
  QPushButton* CommandExit = nullptr;
  forms::StatusBar* StatusBar1 = nullptr;

  // Handlers.
  void cbFileTypes_Click();
  void CheckIncludeSubFolders_Click();
  void OptionDestination_Click(int index);
  void DestinationFolderSelected(const std::string& path);
  void DestinationFolderVanished();
  void CommandExit_Click();
  void CommandOpenLogFile_Click();
  void commandCountFiles_Click();
  void CommandConvertFiles_Click();

  const std::string& DestinationFolder() const { return destinationFolder_; }
  const batch::FolderConversion& Conversion() const { return *conversion_; }

 protected:
  // The window has no close box; Escape does not close it either.
  void reject() override {}

 private:
  void BuildControls();
  batch::Services BindServices();
  batch::Options ChosenOptions() const;
  bool FormatChosen();
  bool DestinationUsable();
  void BeginPhase(const std::string& status);
  void EndPhase();
  void ShowCounts();

  std::string sourceFolder_;
  std::string currentFolder_;
  std::string destinationFolder_;
  std::unique_ptr<batch::FolderConversion> conversion_;
};

}  // namespace hoopview
