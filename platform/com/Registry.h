#pragma once
// The per-user registry of in-process classes: ProgID -> class id -> absolute
// library path, and type library id -> version and path. It is one text file,
// $XDG_DATA_HOME/hoopview/com-registry (default ~/.local/share), one entry a
// line with tab-separated fields, rewritten whole and atomically. It lives
// apart from the program's data folder on purpose: moving APPDATA does not
// hide registered classes.
// A second registry of the same form lies beside the libraries that were built
// or installed with the program (<library folder>/hoopview/com-registry); it
// serves every user of the machine and is read after the user's own, so a user
// who never registered anything still reaches the classes of those libraries.
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "Guid.h"

namespace com {

struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const;
};

struct TypeLibraryEntry {
  std::string version;
  std::string library;
};

struct Registry {
  std::map<std::string, Guid, NoCaseLess> progIds;  // ProgIDs are found without regard to case
  std::map<Guid, std::string> classes;              // class id -> absolute library path
  std::map<Guid, TypeLibraryEntry> typeLibraries;
};

std::string RegistryFilePath();
// Lines that are not well formed (unknown kinds, bad ids, relative paths) are
// left out, so a damaged file can never name a library by a relative path.
Registry ParseRegistry(const std::string& text);
std::string FormatRegistry(const Registry& registry);
Registry LoadRegistry();  // empty when the file does not exist
// The registry beside the libraries of the running program: the library folder
// that the program's own folder points to, as in the build and install trees.
std::string SharedRegistryFilePath();
Registry LoadSharedRegistry();  // empty when there is none
// Reads, changes and writes the registry under an exclusive lock, so that two
// libraries registering at once (a parallel build) both keep their entries.
// Raises the runtime error of a failed read or write.
void UpdateRegistry(const std::function<void(Registry&)>& change);

// A ProgID or version that can be written as one field (no tab, line break or
// zero byte, not empty), a library path that is absolute and likewise clean.
bool IsCleanField(const std::string& text);
bool IsCleanLibraryPath(const std::string& path);

}  // namespace com
