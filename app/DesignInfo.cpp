#include "DesignInfo.h"

#include <dirent.h>
#include <sys/stat.h>

#include "BinaryFile.h"
#include "FileSystem.h"
#include "RuntimeError.h"
#include "Strings.h"

namespace hoopview {
namespace {

constexpr int64_t kMaxInfoFileBytes = 1 << 20;

std::string InFolder(const std::string& folder, const std::string& name) {
  return folder.empty() ? name : folder == "/" ? "/" + name : folder + "/" + name;
}

}  // namespace

std::string FolderNames::Resolve(const std::string& name) const {
  struct stat st {};
  if (::lstat(InFolder(folder_, name).c_str(), &st) == 0) return InFolder(folder_, name);
  if (!byLowerName_) {
    byLowerName_.emplace();
    if (DIR* dir = ::opendir(folder_.empty() ? "." : folder_.c_str())) {
      while (dirent* entry = ::readdir(dir)) byLowerName_->emplace(rt::LCase(entry->d_name), entry->d_name);
      ::closedir(dir);
    }
  }
  auto found = byLowerName_->find(rt::LCase(name));
  return InFolder(folder_, found == byLowerName_->end() ? name : found->second);
}

std::string DesignInfoFileOf(const std::string& designPath, const FolderNames* names) {
  std::string folder = rt::FolderOf(designPath);
  std::string name = rt::LCase(rt::NameOf(designPath)) + ".ini";
  if (names) return names->Resolve(name);
  return rt::ResolveNoCase(folder.empty() ? name : folder + "/" + name);
}

std::string ReadDesignNotes(const std::string& designPath, const FolderNames* names) {
  std::string text;
  try {
    std::string file = DesignInfoFileOf(designPath, names);
    if (!rt::FileExists(file)) return {};
    text = rt::ReadWholeFile(file, kMaxInfoFileBytes);
  } catch (const rt::RuntimeError&) {
    return {};
  }
  bool inData = false;
  size_t pos = 0;
  while (pos < text.size()) {
    size_t end = text.find('\n', pos);
    if (end == std::string::npos) end = text.size();
    std::string line = rt::Trim(text.substr(pos, end - pos));
    pos = end + 1;
    if (!line.empty() && line.back() == '\r') line = rt::Trim(line.substr(0, line.size() - 1));
    if (!line.empty() && line.front() == '[') {
      inData = rt::EqualsNoCase(line, "[data]");
      continue;
    }
    size_t eq = line.find('=');
    if (inData && eq != std::string::npos && rt::EqualsNoCase(rt::Trim(line.substr(0, eq)), "notes"))
      return rt::Trim(line.substr(eq + 1));
  }
  return {};
}

}  // namespace hoopview
