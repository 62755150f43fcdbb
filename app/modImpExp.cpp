/*
 * Sets the design filter of a file list, takes folder paths apart and joins them, and moves
 * designs to the trash or renames them. The two file operations report refusals and failures in a
 * message box themselves and return a FileOperationResult, so a caller needs only the result to
 * decide whether to refresh. RenameFile tests the name before it touches the disc and leaves the
 * last word on an existing file to the kernel. The path helpers are plain text work with "/" as
 * the separator.
 */
#include "modImpExp.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>

#include "Dialogs.h"
#include "FileList.h"
#include "FileSystem.h"
#include "RuntimeError.h"
#include "Strings.h"
#include "Trash.h"
#include "modGeneral.h"

namespace hoopview {

// "?" stands for one character, so the ten patterns from "*.u0?" to "*.u9?" take in .u00 to .u99.
const char* const kAllFormatsPattern =
    "*.t01;*.t03;*.t04;*.t05;*.dsb;*.dsz;*.tap;*.cnd;*.ksm;*.qep;*.qcd;*.exp;*.dst;*.10o;*.xxx;*.emd;*.jef;"
    "*.sew;*.vst;*.pes;*.pcs;*.pcm;*.hus;*.vip;*.u0?;*.u1?;*.u2?;*.u3?;*.u4?;*.u5?;*.u6?;*.u7?;*.u8?;*.u9?;"
    "*.vp3;*.shv";

namespace {

const std::string kCompanyTitle = "Vorla Consultancy";

// Device and inode number together identify a file, so two spellings or two hard links of one file
// count as the same. False when either path cannot be examined, for instance because it does not
// exist.
bool SameFile(const std::string& a, const std::string& b) {
  struct stat sa {}, sb {};
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

void ShowFileError(const std::string& title, const std::string& name, const std::string& reason) {
  forms::MsgBox("Cannot " + title + " '" + name + "': " + reason, forms::vbCritical, kCompanyTitle + " - Error");
}

}  // namespace

void SetDesignFileFilter(forms::FileList& fileList) {
  // Setting the pattern reads the folder again with it; errors are ignored.
  try {
    fileList.SetPattern(kAllFormatsPattern);
  } catch (const rt::RuntimeError&) {
  }
}

std::string FolderAbove(const std::string& folder) {
  size_t slash = folder.rfind('/');
  if (slash == std::string::npos) return {};
  // A slash at position 0 belongs to the root itself; cutting there would give "", which
  // SelectLastFolderIn takes as no path at all.
  return slash == 0 ? std::string("/") : folder.substr(0, slash);
}

std::string StoredLastFolder() { return GetOwnSetting("ImportExport", "Folder"); }

// Returns the last part of the path and not what stands before it: "/a/b" gives "b", "/a/" gives
// "" and a blank path gives "".
std::string StripLastFolder(const std::string& path) {
  if (rt::Trim(path).empty()) return {};
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string PathInFolder(const std::string& folder, const std::string& name) {
  return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

bool IsBareFileName(const std::string& name) {
  if (name.empty() || name == "." || name == "..") return false;
  // A zero byte is refused because system calls get the name through c_str() and would stop
  // reading there.
  return name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
}

FileOperationResult RecycleFile(const std::string& path) {
  std::string name = rt::NameOf(path);
  int answer = forms::MsgBox("Are you sure you want to move '" + name + "' to the Trash?",
                             forms::vbYesNo + forms::vbQuestion, "Confirm File Delete");
  if (answer != forms::vbYes) {
    forms::MsgBox("The design '" + name + "' was not deleted.", forms::vbInformation,
                  kCompanyTitle + " - Operation Aborted");
    return FileOperationResult::Aborted;
  }
  // The error raised by the trash is turned into a message and Failed, so the caller has nothing
  // to catch for it.
  try {
    forms::MoveToTrash(path);
    return FileOperationResult::Done;
  } catch (const rt::RuntimeError& e) {
    ShowFileError("delete", name, e.description());
    return FileOperationResult::Failed;
  }
}

FileOperationResult RenameFile(const std::string& oldPath, const std::string& newPath) {
  std::string oldName = rt::NameOf(oldPath);
  // Takes all that follows the old folder and its slash: renaming "/a/x.dst" to "/a/b/y.dst" gives
  // "b/y.dst", which the bare name test then refuses.
  std::string newName = newPath.substr(rt::FolderOf(oldPath).size() + 1);
  if (!IsBareFileName(newName) || rt::FolderOf(newPath) != rt::FolderOf(oldPath)) {
    ShowFileError("rename", oldName, "A file name cannot contain \"/\" and cannot be \".\" or \"..\".");
    return FileOperationResult::Failed;
  }
  if (!rt::FileExists(oldPath)) {
    ShowFileError("rename", oldName, rt::ErrorText(rt::kFileNotFound));
    return FileOperationResult::Failed;
  }
  // Comes after the existence test, so an unchanged name for a file that has vanished is still
  // reported as an error.
  if (newPath == oldPath) return FileOperationResult::Done;
  bool caseOnly = rt::EqualsNoCase(oldName, newName);
  // Names are matched without regard to case everywhere else in the program,
  // so a name that differs from another design's only in case would give two
  // cells that cannot be told apart: refused like the same name.
  for (const std::string& variant : rt::CaseVariants(newPath)) {
    // The design itself is no obstacle, either under its present name or under a spelling that
    // leads to the same file. That is what lets "rose.dst" become "Rose.dst".
    if (variant == oldPath || SameFile(variant, oldPath)) continue;
    ShowFileError("rename", oldName,
                  "A file named '" + rt::NameOf(variant) + "' already exists. Specify a different file name.");
    return FileOperationResult::Failed;
  }
  // RENAME_NOREPLACE: the check for an existing name and the rename are one step.
  if (::renameat2(AT_FDCWD, oldPath.c_str(), AT_FDCWD, newPath.c_str(), RENAME_NOREPLACE) == 0)
    return FileOperationResult::Done;
  // Saved at once, as the stat calls in SameFile may overwrite errno.
  int err = errno;
  if (err == EEXIST && caseOnly && SameFile(oldPath, newPath)) {
    // A folder that ignores case sees the new spelling as the same file.
    if (::rename(oldPath.c_str(), newPath.c_str()) == 0) return FileOperationResult::Done;
    // The second attempt's error replaces EEXIST, so the message names what really stopped the
    // rename.
    err = errno;
  }
  // Also reached when another program created the file after the loop above had looked; the rename
  // then changed nothing.
  if (err == EEXIST) {
    ShowFileError("rename", oldName, "A file named '" + newName + "' already exists. Specify a different file name.");
  } else {
    ShowFileError("rename", oldName, rt::ErrorText(rt::ErrorNumberOfErrno(err)));
  }
  return FileOperationResult::Failed;
}

}  // namespace hoopview
