#pragma once
// The names of folders, read afresh at a folder's first few readings and from
// then on kept up to date by the kernel's notices of every change (inotify), so
// that finding one name without regard to case in a folder of thousands of
// designs does not read the whole folder again for the next name, nor for the
// next design of a batch. A process that converts one design never reads a
// folder often enough to set the notices up. A folder on a file system whose
// changes the kernel cannot see (network shares and the like) is read afresh
// at every call. Each thread keeps its own names: not for sharing between
// threads.
#include <functional>
#include <string>
#include <vector>

namespace rt {

// The entries of `folder` ("" for the current folder) whose names equal
// `name` ignoring case, as names (not paths); false when the folder cannot be
// read.
bool FolderNamesLike(const std::string& folder, const std::string& name, std::vector<std::string>& found);

// Calls `visit` with every entry name of `folder` that begins with `prefix`
// (as spelt); false when the folder cannot be read. A visit may change the
// folder. In a kept folder only the names of the prefix are looked at.
bool ForEachFolderName(const std::string& folder, const std::string& prefix,
                       const std::function<void(const std::string&)>& visit);

}  // namespace rt
