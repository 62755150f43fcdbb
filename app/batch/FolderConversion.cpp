/*
 * Converts the designs of a folder tree in two passes. The first walks the folders and fills
 * listed_ with each source and its target; the second takes that list in order, resolves each
 * target against the names already on disk, refuses clashes, calls the engine and logs the
 * outcome. The callbacks in services_ are tested before use, except convert, which must be bound.
 * The cancel flag is shared by both passes and looked at between entries, so a design that has
 * been started is finished.
 */
#include "FolderConversion.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "ConversionResults.h"
#include "FileSystem.h"
#include "RuntimeError.h"
#include "Strings.h"

namespace batch {

namespace {

const std::string kRule(46, '-');
constexpr char kCrLf[] = "\r\n";
constexpr char kCompany[] = "Vorla Consultancy";
// Characters that a design name on the machines' file systems may not hold.
constexpr char kForbiddenInTarget[] = "?*<>|\":";
// From 3 up a result is a run-time error's number, whose text says what went
// wrong; lower results are the engine's own codes.
constexpr int32_t kFirstRuntimeErrorNumber = 3;

struct DirEntry {
  std::string name;
  bool isFolder;
};

// Checks the byte pattern: the lead byte gives the length of the sequence, and each byte after it
// must start with the bits 10. For example 0xE2 shifted right by 4 is 14, so two such bytes must
// follow. A stray continuation byte gives length 0 and fails, as does a sequence cut off by the
// end of the string. An empty string passes.
bool IsValidUtf8(const std::string& s) {
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (size_t k = 1; k < n; ++k)
      if ((static_cast<unsigned char>(s[i + k]) >> 6) != 2) return false;
    i += n;
  }
  return true;
}

// Plain files, and folders when asked; hidden entries, devices and links to
// folders are left out (a link to a folder could lead the walk in a circle).
std::vector<DirEntry> ListFolder(const std::string& folder, bool withFolders) {
  std::vector<DirEntry> entries;
  DIR* d = ::opendir(folder.empty() ? "/" : folder.c_str());
  // Must leave by an exception, as the loop below needs an open folder. CountDesignsInFolder
  // catches the run-time error and reports it.
  if (!d) rt::RaiseErrno(errno);
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    if (name.empty() || name[0] == '.') continue;
    std::string path = folder + "/" + name;
    struct stat link{}, target{};
    // An entry that cannot be examined, such as one deleted since it was read or a link whose
    // target is gone, is skipped without ending the walk.
    if (::lstat(path.c_str(), &link) != 0) continue;
    bool isLink = S_ISLNK(link.st_mode);
    if (isLink && ::stat(path.c_str(), &target) != 0) continue;
    const struct stat& st = isLink ? target : link;
    if (S_ISREG(st.st_mode)) entries.push_back({name, false});
    else if (S_ISDIR(st.st_mode) && withFolders && !isLink) entries.push_back({name, true});
  }
  ::closedir(d);
  // readdir gives no fixed order. Sorting makes the order of the run predictable, and with it
  // which of two designs sharing a target gets converted: the earlier one.
  std::sort(entries.begin(), entries.end(),
            [](const DirEntry& a, const DirEntry& b) { return rt::LCase(a.name) < rt::LCase(b.name); });
  return entries;
}

// A lone "/" is kept, since stripping it would turn the root folder into an empty path.
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

}  // namespace

// Engine codes and run-time error numbers share this one switch, so their constants must all
// differ or it will not compile. Only the path-not-found text names the target; the default text
// names the source.
std::string BatchResultText(int32_t result, const std::string& source, const std::string& target) {
  switch (result) {
    case engine::kConverted: return "Converted Successfully";
    case rt::kFileNotFound: return "Error: File not found";
    case rt::kFileAlreadyOpen: return "Error: File already open";
    case rt::kDiskFull: return "Disk Full";
    case rt::kDiskNotReady: return std::string("Disc not ready or faulty") + kCrLf + kCrLf + "Please replace disk.";
    case rt::kPathNotFound:
    case engine::kEarlierPathNotFound: return "Error: Connot create file, path not found, " + target;
    case engine::kEarlierRangeRefusal:
    case engine::kPcsRangeRefusal:
    case engine::kHoopRefused: return "Error: Design too big to fit in Hoop";
    case engine::kJefTooBig: return "Error: Design may be too big to fit in largest Hoop.  Double check design.";
    default: {
      std::string text = result >= kFirstRuntimeErrorNumber ? ": " + rt::ErrorText(result) : std::string();
      return "Error:" + std::to_string(result) + ", reading Design: " + source + text;
    }
  }
}

FolderConversion::FolderConversion(Services services, std::string userDataFolder)
    : services_(std::move(services)), userDataFolder_(std::move(userDataFolder)) {}

void FolderConversion::ListDesignsToConvert(const Options& options) {
  options_ = options;
  // The old list file is removed and every count set back, so nothing carries over from an earlier
  // run. folderCount_ starts at 1 because the source folder itself counts and ListEntry adds only
  // the folders below it.
  rt::RemoveIfExists(ListFilePath());
  listFile_.Open(ListFilePath(), rt::BinaryFile::Mode::Create);
  listed_.clear();
  fileCount_ = 0;
  folderCount_ = 1;
  deepestLevel_ = 1;
  currentDepth_ = 0;
  CountDesignsInFolder(options_.sourceFolder, options_.includeSubFolders);
  listFile_.Close();
  if (services_.counted) services_.counted();
}

// Calls itself through ListEntry for each subfolder. The error is caught inside each call, so a
// subfolder that cannot be read is reported and the walk goes on with the next entry of its
// parent.
void FolderConversion::CountDesignsInFolder(const std::string& startFolder, bool includeSubFolders) {
  std::string folder = WithoutTrailingSlash(startFolder);
  // Done before any entry is listed, because TargetFor puts its own "/" after the folder.
  options_.destinationFolder = WithoutTrailingSlash(options_.destinationFolder);
  ++currentDepth_;
  // The source folder is level 1, a folder inside it level 2. The decrement at the end stands
  // after the catch, so the depth stays right when a folder fails.
  deepestLevel_ = std::max(deepestLevel_, currentDepth_);
  try {
    for (const DirEntry& e : ListFolder(folder, includeSubFolders)) {
      ListEntry(folder, e.name, e.isFolder, includeSubFolders);
      // Each level of the recursion makes this test on return, so one cancel ends the whole walk.
      if (cancel_) break;
    }
  } catch (const rt::RuntimeError& e) {
    if (services_.writeLog) {
      services_.writeLog("Error is batch converison form: Counting Designs In Folder");
      services_.writeLog("Error Number: " + std::to_string(e.number()));
      services_.writeLog("Error Description: " + e.description());
    }
    if (services_.showError) services_.showError(e.description(), std::string(kCompany) + " - Error");
  }
  --currentDepth_;
}

void FolderConversion::ListEntry(const std::string& folder, const std::string& name, bool isFolder,
                                 bool includeSubFolders) {
  // Such an entry is left out of the counts as well; when it is a folder, nothing below it is
  // visited.
  if (name.find('?') != std::string::npos || !IsValidUtf8(name)) {
    if (services_.writeLog)
      services_.writeLog("Batch converison reports: File with invalid characters in it, ignoring: " + folder + "/" +
                         name);
    return;
  }
  if (isFolder) {
    ++folderCount_;
    CountDesignsInFolder(folder + "/" + name, includeSubFolders);
    return;
  }
  // With no isDesign bound nothing is listed, and Convert returns false.
  if (!services_.isDesign || !services_.isDesign(name)) return;
  ListedDesign design{folder + "/" + name, TargetFor(folder, name)};
  std::string targetName = rt::NameOf(design.target);
  design.refused = targetName.find_first_of(kForbiddenInTarget) != std::string::npos;
  // The list file is a record of the run; the conversion works from the list in
  // memory, so no name can change which file a line makes it write.
  listFile_.Write("\"" + design.source + "\", \"" + design.target + "\"" + kCrLf);
  listed_.push_back(std::move(design));
  if (services_.listed) services_.listed(name);
  ++fileCount_;
}

std::string FolderConversion::TargetFor(const std::string& folder, const std::string& name) const {
  std::string into = options_.saveInOriginalLocation ? folder : options_.destinationFolder;
  // Cuts three characters and keeps the dot: "rose.pes" with extension "DST" gives "rose." and
  // then "rose.DST". A name shorter than three characters leaves an empty stem.
  std::string stem = name.size() >= 3 ? name.substr(0, name.size() - 3) : std::string();
  return into + "/" + stem + options_.destinationExtension;
}

// The cancel flag is not cleared here, so a caller must use ResetCancel before a new run; a flag
// left set would stop the walk after its first entry.
bool FolderConversion::Convert(const Options& options) {
  errorCount_ = 0;
  convertedCount_ = 0;
  ListDesignsToConvert(options);
  // Returns before the log file is touched, so the log of the previous run stays when there is
  // nothing to convert.
  if (listed_.empty()) return false;
  rt::RemoveIfExists(LogFilePath());
  logFile_.Open(LogFilePath(), rt::BinaryFile::Mode::Create);
  std::string date = services_.now ? services_.now() : std::string();
  // Each element has to be a std::string, or the type of the braced list cannot be deduced; hence
  // the explicit conversions around the literals.
  for (const std::string& line :
       {kRule, std::string("Vorla folder conversion Log"), "Conversion started: " + date, kRule,
        "Converting all files in folder " + options_.currentFolder,
        "User chose destination format: " + rt::Trim(rt::Left(options_.formatCaption, 50)),
        std::string(options_.includeSubFolders ? "User chose to include all sub folders"
                                               : "User chose NOT to include all sub folders"),
        options_.saveInOriginalLocation ? std::string("User chose to save files in original location ***")
                                        : "User chose to save files in: " + options_.destinationFolder,
        kRule})
    Log(line);
  processedCount_ = 0;
  targetNames_ = {};  // the folders are read afresh by every run
  sourcePaths_.clear();
  writtenTargets_.clear();
  // All sources are gathered before the first conversion, so a target can be checked against
  // designs that come later in the list too.
  for (const ListedDesign& design : listed_) sourcePaths_.insert(rt::LCase(design.source));
  if (services_.progress) services_.progress(0, fileCount_);
  ConvertListedDesigns();
  date = services_.now ? services_.now() : std::string();
  for (const std::string& line : {kRule, "Total designs converted: " + std::to_string(convertedCount_),
                                  "Total designs with errors: " + std::to_string(errorCount_), kRule, kRule,
                                  "Conversion ended: " + date, kRule})
    Log(line);
  logFile_.Close();
  return true;
}

// A run-time error ends the loop at the current design but does not leave this method, so Convert
// still goes on to the totals and closes the log.
void FolderConversion::ConvertListedDesigns() {
  try {
    for (const ListedDesign& design : listed_) {
      ConvertOne(design);
      if (services_.yield) services_.yield();
      // Yielding lets a click on the cancel button reach RequestCancel, which is why the flag is
      // read straight after it.
      if (cancel_) {
        std::string date = services_.now ? services_.now() : std::string();
        Log(kRule);
        Log("Conversion cancelled by user: " + date);
        Log(kRule);
        return;
      }
    }
  } catch (const rt::RuntimeError& e) {
    if (services_.status) services_.status(1, e.description());
    if (services_.showError) services_.showError("Disk Error", std::string(kCompany) + " - Disk Error");
  }
}

// Why `target` must not be written for `design`, or "" when it may: designs of
// one name in different formats share a target, and none may replace a design
// of the run or what an earlier design of the run became. A design converted
// onto itself (already in the destination format) is no clash.
std::string FolderConversion::TargetClash(const ListedDesign& design, const std::string& target) const {
  // Paths are compared in lower case. With destination DST, "rose.dst" has target "rose.DST",
  // equal to its own source, and may be written. With destination JEF, "rose.dst" and "rose.pes"
  // both want "rose.JEF": once the first is written, the second is refused.
  std::string key = rt::LCase(target);
  if (key != rt::LCase(design.source) && sourcePaths_.count(key))
    return "Error: target " + target + " is another design of this folder";
  if (writtenTargets_.count(key)) return "Error: target " + target + " already written in this run";
  return "";
}

void FolderConversion::ConvertOne(const ListedDesign& design) {
  if (services_.status) services_.status(2, "Converting file: " + design.source);
  // A target that differs only in case from an existing file replaces that file
  // instead of making a second design beside it.
  std::string target = design.refused ? design.target : targetNames_.Resolve(design.target);
  std::string clash = design.refused ? std::string() : TargetClash(design, target);
  // Stands for a refused design, which never reaches the engine, and so gives it an error text and
  // a place in the error count.
  int32_t result = rt::kBadFileNameOrNumber;
  if (!design.refused && clash.empty()) {
    result = services_.convert(design.source, target);
    // The resolver reads a folder once, so a file made during the run has to be added by hand for
    // later designs to match it.
    targetNames_.Remember(target);
    // Decided by DesignWritten, while the success count below asks for kConverted: what matters
    // here is whether a file now stands at the target.
    if (engine::DesignWritten(result)) writtenTargets_.insert(rt::LCase(target));
  }
  if (clash.empty() && result == engine::kConverted) ++convertedCount_;
  else ++errorCount_;
  ++processedCount_;
  if (services_.progress) services_.progress(processedCount_, fileCount_);
  if (services_.status)
    services_.status(1, "Processed " + std::to_string(processedCount_) + " of " + std::to_string(fileCount_) +
                            " files. " + std::to_string(errorCount_) + " Errors. Please wait...");
  // A clash brings its own text and takes precedence over the result code. An empty failure means
  // the design was converted.
  std::string failure = clash.empty() && result != 0 ? BatchResultText(result, design.source, target) : clash;
  if (failure.empty()) Log("Converted file OK: " + design.source + " --> " + target);
  else Log("*** ERROR: " + failure + ": --> " + design.source + " --> " + target);
}

void FolderConversion::Log(const std::string& line) { logFile_.Write(line + kCrLf); }

// Errors outrank a plain ending, and a cancel is still named: two errors in a cancelled run give
// "Cancelled by user, 2 Error(s) found (See log) - Ready."
std::string FolderConversion::FinalStatus() const {
  if (errorCount_ > 0)
    return std::string(cancel_ ? "Cancelled by user, " : "Conversions completed, ") + std::to_string(errorCount_) +
           " Error(s) found (See log) - Ready.";
  return cancel_ ? "Cancelled by user - Ready." : "Conversions completed, Ready.";
}

}  // namespace batch
