#include "DesignInfo.h"

#include "BinaryFile.h"
#include "FileSystem.h"
#include "RuntimeError.h"
#include "Strings.h"

namespace hoopview {
namespace {

constexpr int64_t kMaxInfoFileBytes = 1 << 20;

}  // namespace

std::string DesignInfoFileOf(const std::string& designPath, rt::NoCaseResolver* names) {
  std::string folder = rt::FolderOf(designPath);
  std::string name = rt::LCase(rt::NameOf(designPath)) + ".ini";
  std::string path = folder.empty() ? name : folder + "/" + name;
  return names ? names->Resolve(path) : rt::ResolveNoCase(path);
}

std::string ReadDesignNotes(const std::string& designPath, rt::NoCaseResolver* names) {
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
