#pragma once
// The batch conversion of a folder tree, without widgets: the count phase walks
// the tree and lists every design with its target, the conversion phase converts
// them one after the other through the engine and writes the conversion log.
// The dialog binds the services (engine, yield, clock, log, status texts) and
// drives it on the event loop; tests bind fakes.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "BinaryFile.h"
#include "FileSystem.h"

namespace batch {

struct Services {
  // The engine's ConvertDesign for a source and a destination path.
  std::function<int16_t(const std::string& source, const std::string& target)> convert;
  std::function<void()> yield;                           // lets pending window messages run
  std::function<std::string()> now;                      // the general date-and-time text
  std::function<void(const std::string&)> writeLog;      // one UserLog line
  std::function<bool(const std::string& name)> isDesign; // the all-formats pattern test
  std::function<void(const std::string& text, const std::string& title)> showError;  // an error box
  std::function<void(int panel, const std::string&)> status;  // status bar panels 1 and 2
  std::function<void(int64_t value, int64_t max)> progress;
  std::function<void(const std::string& name)> listed;   // a design added to the file list
  std::function<void()> counted;                         // the count phase has ended
};

struct Options {
  std::string sourceFolder;
  std::string currentFolder;          // the main window's folder, for the log
  bool includeSubFolders = false;
  bool saveInOriginalLocation = true;
  std::string destinationFolder;
  std::string destinationExtension;   // last three characters of the format entry: DST, U??, $$$
  std::string formatCaption;          // the entry's caption, for the log
};

struct ListedDesign {
  std::string source;
  std::string target;
  bool refused = false;  // a target name the file system must not be given
};

// The text of a batch result for the log (any code but 0).
std::string BatchResultText(int32_t result, const std::string& source, const std::string& target);

class FolderConversion {
 public:
  FolderConversion(Services services, std::string userDataFolder);

  // The count phase: walks the tree, writes the list file and fills the list.
  void ListDesignsToConvert(const Options& options);
  // Both phases, with the log file; returns false when no design was found
  // (the caller shows "Error, No files found to convert").
  bool Convert(const Options& options);
  void RequestCancel() { cancel_ = true; }
  bool CancelRequested() const { return cancel_; }
  void ResetCancel() { cancel_ = false; }

  const std::vector<ListedDesign>& Listed() const { return listed_; }
  int64_t FileCount() const { return fileCount_; }
  int64_t FolderCount() const { return folderCount_; }
  int64_t DeepestLevel() const { return deepestLevel_; }
  int64_t ConvertedCount() const { return convertedCount_; }
  int64_t ErrorCount() const { return errorCount_; }
  std::string FinalStatus() const;  // status panel 1 after a run
  std::string ListFilePath() const { return userDataFolder_ + "/vxfolderconvertlist.log"; }
  std::string LogFilePath() const { return userDataFolder_ + "/vxfolderconvert.log"; }

 private:
  void CountDesignsInFolder(const std::string& folder, bool includeSubFolders);
  void ListEntry(const std::string& folder, const std::string& name, bool isFolder, bool includeSubFolders);
  std::string TargetFor(const std::string& folder, const std::string& name) const;
  void ConvertListedDesigns();
  void ConvertOne(const ListedDesign& design);
  std::string TargetClash(const ListedDesign& design, const std::string& target) const;
  void Log(const std::string& line);

  Services services_;
  std::string userDataFolder_;
  Options options_;
  std::vector<ListedDesign> listed_;
  rt::BinaryFile listFile_;
  rt::BinaryFile logFile_;
  // Targets are found without regard to case with one reading of each folder,
  // not one per design: a big flat folder would otherwise be read once a design.
  rt::NoCaseResolver targetNames_;
  // Lower-cased paths: the sources of this run, and the targets it has written.
  std::set<std::string> sourcePaths_;
  std::set<std::string> writtenTargets_;
  bool cancel_ = false;
  int64_t fileCount_ = 0, folderCount_ = 1, currentDepth_ = 0, deepestLevel_ = 1;
  int64_t convertedCount_ = 0, errorCount_ = 0, processedCount_ = 0;
};

}  // namespace batch
