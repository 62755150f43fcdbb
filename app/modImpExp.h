#pragma once
// Folder and file operations of the main window: the last folder at start-up,
// the all-formats filter, and deleting (to the trash) and renaming designs.
#include <string>

namespace forms {
class FileList;
}

namespace hoopview {

// Every pattern of "All Supported Formats"; also the batch conversion's test
// of what counts as a design.
extern const char* const kAllFormatsPattern;

void SetDesignFileFilter(forms::FileList& fileList);

// The folder one level up ("/a/b" gives "/a", "/a" gives "/"); "" when the
// path has no "/" at all.
std::string FolderAbove(const std::string& folder);

// Selects the stored last folder in the tree, or its nearest existing parent.
// Tree needs ItemPathFor(path) and SelectPath(path).
template <typename Tree>
void SelectLastFolderIn(Tree& tree, std::string folder) {
  for (;;) {
    tree.SelectPath(folder);
    if (folder.size() <= 1 || tree.ItemPathFor(folder) == folder) return;
    folder = FolderAbove(folder);
    if (folder.empty()) {
      // Not a path of this file system (a relative or foreign one): the tree's
      // item for no path at all.
      tree.SelectPath(folder);
      return;
    }
  }
}
std::string StoredLastFolder();

std::string StripLastFolder(const std::string& path);
// The path of a file of `folder` ("/" + name for the root).
std::string PathInFolder(const std::string& folder, const std::string& name);

// A typed or renamed file name must be a bare name in its folder.
bool IsBareFileName(const std::string& name);

enum class FileOperationResult { Done, Aborted, Failed };
// Asks for confirmation, then moves the file to the trash. A declined
// confirmation shows the "Operation Aborted" box; a failure shows its error and
// leaves the file where it was.
FileOperationResult RecycleFile(const std::string& path);
// Renames within the folder. A name that another file of the folder has,
// spelled in any case, is refused (a rename that only changes the case of the
// same file is allowed); failures are shown.
FileOperationResult RenameFile(const std::string& oldPath, const std::string& newPath);

}  // namespace hoopview
