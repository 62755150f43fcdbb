// Each line of the input names an entry of a scratch folder tree: a file, or a
// folder when it ends in "/" (later names go inside the last folder). The count
// phase walks the tree, beside the sources and into a chosen folder; every
// listed design must be a file of the tree, with its target in its own folder
// or the chosen one, and no name the walk refuses may be listed.
#include <stdlib.h>
#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "FileList.h"
#include "FolderConversion.h"

namespace {

namespace fs = std::filesystem;

constexpr size_t kMaxEntries = 24;
constexpr size_t kMaxNameLength = 64;

std::string g_root;

bool Inside(const std::string& path, const std::string& folder) { return path.rfind(folder + "/", 0) == 0; }

void MakeTree(const std::string& tree, const std::string& text) {
  fs::remove_all(tree);
  fs::create_directories(tree);
  std::string folder = tree;
  size_t entries = 0;
  for (size_t at = 0; at < text.size() && entries < kMaxEntries; ++entries) {
    size_t end = text.find('\n', at);
    std::string name = text.substr(at, (end == std::string::npos ? text.size() : end) - at);
    at = end == std::string::npos ? text.size() : end + 1;
    bool isFolder = !name.empty() && name.back() == '/';
    if (isFolder) name.pop_back();
    if (name.empty() || name.size() > kMaxNameLength || name == "." || name == ".." ||
        name.find_first_of(std::string("/\0", 2)) != std::string::npos)
      continue;
    std::string path = folder + "/" + name;
    if (isFolder) {
      if (::mkdir(path.c_str(), 0700) == 0) folder = path;
    } else if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
      std::fclose(f);
    }
  }
}

void Check(const batch::FolderConversion& conversion, const std::string& tree, const std::string& chosen,
           bool beside) {
  for (const batch::ListedDesign& d : conversion.Listed()) {
    if (!Inside(d.source, tree) || !fs::is_regular_file(d.source)) std::abort();
    if (d.source.find('?') != std::string::npos) std::abort();
    std::string targetFolder = d.target.substr(0, d.target.rfind('/'));
    std::string sourceFolder = d.source.substr(0, d.source.rfind('/'));
    if (targetFolder != (beside ? sourceFolder : chosen)) std::abort();
  }
  if (conversion.FileCount() != static_cast<int64_t>(conversion.Listed().size())) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/batch-names-fuzz-XXXXXX";
  g_root = ::mkdtemp(pattern);
  fs::create_directories(g_root + "/data");
  fs::create_directories(g_root + "/chosen");
  std::atexit([] { fs::remove_all(g_root); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string tree = g_root + "/tree";
  MakeTree(tree, std::string(reinterpret_cast<const char*>(data), size));
  batch::Services services;
  services.isDesign = [](const std::string& name) { return forms::AnyPatternMatches(name, "*.dst;*.qep;*.u0?"); };
  batch::FolderConversion conversion(services, g_root + "/data");
  batch::Options options;
  options.sourceFolder = tree;
  options.includeSubFolders = true;
  options.destinationExtension = "PES";
  for (bool beside : {true, false}) {
    options.saveInOriginalLocation = beside;
    options.destinationFolder = g_root + "/chosen";
    conversion.ListDesignsToConvert(options);
    Check(conversion, tree, g_root + "/chosen", beside);
  }
  return 0;
}
