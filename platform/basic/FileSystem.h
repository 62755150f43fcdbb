#pragma once
// File operations with the runtime's error numbers, and the Linux mapping of
// the places and names the program was written for.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace rt {

bool FileExists(const std::string& path);       // a regular file (or a link to one)
bool IsDirectory(const std::string& path);
bool IsRegularFile(const std::string& path);
int64_t FileLen(const std::string& path);       // raises 53 when missing
void CopyFile(const std::string& from, const std::string& to);  // overwrites `to`
void DeleteFile(const std::string& path);       // raises 53 when missing
bool RemoveIfExists(const std::string& path);   // true when something was removed
void ClearAttributes(const std::string& path);  // makes a read-only file writable
void MakeFolder(const std::string& path, unsigned mode = 0700);  // with missing parents
// Renames `from` over `to` (same folder), replacing a read-only `to` as well.
void ReplaceFile(const std::string& from, const std::string& to);
// A fresh name in the folder of `path` for a file that will replace it. The
// name carries the writer's process id, so a later run can tell it is stale.
std::string TemporaryNameBeside(const std::string& path);
// Removes from `folder` the files TemporaryNameBeside named for processes that
// no longer run (one killed while it wrote); those of running ones stay.
void RemoveStaleTemporaries(const std::string& folder);
// Sends what the system holds of the file or folder at `path` to the disc.
void FlushToDisc(const std::string& path);
// ReplaceFile that survives a power cut: the new file reaches the disc before
// the rename and the folder's entry after it, so either the old file or the
// whole new one is found afterwards.
void ReplaceFileDurably(const std::string& from, const std::string& to);

std::string FolderOf(const std::string& path);  // text before the last "/" ("" if none)
std::string NameOf(const std::string& path);    // text after the last "/"

// Names are found without regard to case: the existing entry of `path`'s folder
// whose name equals its last component ignoring case (the exact name first),
// or `path` itself when there is none.
std::string ResolveNoCase(const std::string& path);
// Every entry of `path`'s folder whose name equals its last component ignoring case.
std::vector<std::string> CaseVariants(const std::string& path);

// ResolveNoCase for many paths: a folder is read once, at its first name that is
// not there as spelt, instead of once for every name. A file the caller makes
// afterwards is told with Remember. Not for use from two threads.
class NoCaseResolver {
 public:
  std::string Resolve(const std::string& path);
  void Remember(const std::string& path);

 private:
  std::map<std::string, std::string>& NamesOf(const std::string& folder);
  std::map<std::string, std::map<std::string, std::string>> folders_;  // folder -> lower-cased name -> name
};

// The per-user data folder: $APPDATA when set, else $XDG_DATA_HOME, else
// ~/.local/share. The program and the engine keep their files in it plus "/Vorla".
std::string AppDataFolder();
std::string VorlaDataFolder();
// Makes a data folder and its missing parents (mode 0700) unless it is there.
// A folder that cannot be made raises the runtime error of the failure, its
// text naming the folder.
void MakeDataFolder(const std::string& path);

}  // namespace rt
