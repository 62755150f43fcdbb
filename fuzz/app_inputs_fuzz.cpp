// The first byte picks the reader: 0 the settings store file, 1 a design's
// notes file, 2 a file name and a pattern (separated by a line feed), 3 a
// design's file name as the gallery and the recolouring turn it into the
// names of the files beside it.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "ColourOverrideWriter.h"
#include "DesignInfo.h"
#include "GalleryLayout.h"
#include "FileList.h"
#include "RuntimeError.h"
#include "Settings.h"

namespace {

std::string g_root;

void WriteFile(const std::string& path, const std::string& bytes) {
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) std::abort();
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
}

void FuzzSettings(const std::string& text) {
  WriteFile(forms::SettingsFileOf("fuzz"), text);
  forms::GetSetting("fuzz", "ImportExport", "Folder");
  forms::SaveSetting("fuzz", "ImportExport", "Folder", text.substr(0, 64));
  // Whatever the file held, a value written reads back unchanged.
  if (forms::GetSetting("fuzz", "importexport", "folder") != text.substr(0, 64)) std::abort();
}

void FuzzNotes(const std::string& text) {
  WriteFile(g_root + "/design.dst.ini", text);
  forms::PatternMatches("x", "*");
  hoopview::ReadDesignNotes(g_root + "/design.dst");
}

void FuzzPattern(const std::string& text) {
  size_t split = text.find('\n');
  std::string name = text.substr(0, split);
  std::string pattern = split == std::string::npos ? "*" : text.substr(split + 1);
  forms::AnyPatternMatches(name, pattern);
  if (!forms::PatternMatches(name, "*")) std::abort();
  if (name.find_first_of("*?") == std::string::npos && !forms::PatternMatches(name, name)) std::abort();
}

// A name beside a design stays in the design's folder.
void FuzzSidecarNames(const std::string& name) {
  std::string design = g_root + "/" + name;
  std::string folder = design.substr(0, design.rfind('/') + 1);
  hoopview::GalleryShowsFor(name);
  std::string picture = hoopview::CompanionPicturePath(design);
  if (!picture.empty() && picture.substr(0, picture.rfind('/') + 1) != folder) std::abort();
  std::string colours = hoopview::ColourOverrideName(design);  // raises for a name it cannot take
  if (colours.substr(0, colours.rfind('/') + 1) != folder) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  char pattern[] = "/tmp/hoopfuzz-XXXXXX";
  g_root = ::mkdtemp(pattern);
  setenv("XDG_CONFIG_HOME", g_root.c_str(), 1);
  std::string folder = g_root + "/Vorla";
  ::mkdir(folder.c_str(), 0700);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  try {
    switch (data[0] % 4) {
      case 0: FuzzSettings(text); break;
      case 1: FuzzNotes(text); break;
      case 2: FuzzPattern(text); break;
      default: FuzzSidecarNames(text); break;
    }
  } catch (const rt::RuntimeError&) {
  }
  return 0;
}
