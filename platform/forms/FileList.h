#pragma once
// The hidden file list: the model of one folder's files. It lists the regular
// files of `Path()` whose names match `Pattern()` (patterns separated by ";",
// matched without regard to case, "*" any run of characters, "?" exactly one),
// in case-insensitive name order, with a single selected entry.
#include <string>
#include <vector>

namespace forms {

bool PatternMatches(const std::string& name, const std::string& pattern);  // one pattern
bool AnyPatternMatches(const std::string& name, const std::string& patterns);  // ";"-separated

class FileList {
 public:
  const std::string& Path() const { return path_; }
  // Points the list at a folder and reads it again. A folder that does not
  // exist raises 76 and leaves the list as it was.
  void SetPath(const std::string& path);
  const std::string& Pattern() const { return pattern_; }
  void SetPattern(const std::string& pattern);  // reads the folder again
  void Refresh();
  // Lists `names` in the order given instead of the folder's files (the
  // designs of a machine disc, which are no files of the folder); a refresh
  // keeps them, setting the pattern reads the folder again.
  void ShowNames(std::vector<std::string> names);
  bool ShowsNames() const { return showsNames_; }

  long ListCount() const { return static_cast<long>(names_.size()); }
  const std::string& List(long index) const;  // raises 381 outside the list
  bool Selected(long index) const { return index >= 0 && index == listIndex_; }
  long ListIndex() const { return listIndex_; }  // -1 when nothing is selected
  void SetListIndex(long index);                 // -1 clears; outside the list raises 380
  std::string FileName() const { return listIndex_ < 0 ? std::string() : names_[listIndex_]; }

 private:
  std::string path_;
  std::string pattern_ = "*.*";
  std::vector<std::string> names_;
  long listIndex_ = -1;
  bool showsNames_ = false;
};

}  // namespace forms
