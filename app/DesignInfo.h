#pragma once
// The notes kept for a design in its DesignInfoFile (the design's path plus
// ".ini", found without regard to case; section "data", key "notes").
#include <map>
#include <optional>
#include <string>

namespace hoopview {

// The names of one folder, matched without regard to case. The folder is read
// at the first name that is not there as spelt, and only once, so a page of
// designs looks up its information files with one reading of the folder.
class FolderNames {
 public:
  explicit FolderNames(std::string folder) : folder_(std::move(folder)) {}
  // The path of `name` in the folder as it is spelt there; folder/name when absent.
  std::string Resolve(const std::string& name) const;

 private:
  std::string folder_;
  mutable std::optional<std::map<std::string, std::string>> byLowerName_;
};

std::string DesignInfoFileOf(const std::string& designPath, const FolderNames* names = nullptr);
// The stored notes; "" when the file or the key is absent or unreadable.
// `names`, when given, is the design's folder.
std::string ReadDesignNotes(const std::string& designPath, const FolderNames* names = nullptr);

}  // namespace hoopview
