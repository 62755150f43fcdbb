#pragma once
// Moving a file to the desktop's trash in the freedesktop.org trash layout:
// the file goes to Trash/files/ and a matching
// Trash/info/<name>.trashinfo records where it came from and when, so a file
// manager can restore it. The home trash is $XDG_DATA_HOME/Trash (else
// ~/.local/share/Trash); a file on another file system goes to the
// $topdir/.Trash-$uid trash of its own mount.
#include <string>

namespace forms {

std::string HomeTrashFolder();

// Returns the path the file now has inside the trash. Raises the runtime
// error of the failure (53 for a missing file, 70, 75 ...) and then leaves the
// file where it was.
std::string MoveToTrash(const std::string& path);

// "%"-escapes a path for the Path= line (RFC 2396 style, "/" kept).
std::string TrashInfoPathText(const std::string& absolutePath);

}  // namespace forms
