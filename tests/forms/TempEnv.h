/*
 * Gives the form tests one shared application object and a temporary folder tree of their own. A
 * test makes its ScratchFolder before it touches settings or the trash, since the constructor is
 * what redirects the environment variables; the destructor removes the tree.
 */
#pragma once
// A scratch folder for one test, with the settings, data and trash folders of
// the program pointed into it.
#include "Application.h"
#include <cstdlib>
#include <filesystem>
#include <string>

namespace testenv {

// Made on the first call and never deleted, so later tests get the same object. argc and argv are
// static because a Qt application goes on referring to them as long as it lives.
inline forms::Application& App() {
  static int argc = 1;
  static char name[] = "hoopview";
  static char* argv[] = {name, nullptr};
  static forms::Application* app = new forms::Application(argc, argv);
  return *app;
}

class ScratchFolder {
 public:
  ScratchFolder() {
    // mkdtemp writes the final name over the XXXXXX, so the pattern must be a writable string.
    std::string pattern = (std::filesystem::temp_directory_path() / "hooptest-XXXXXX").string();
    root_ = ::mkdtemp(pattern.data());
    setenv("XDG_CONFIG_HOME", (root_ + "/config").c_str(), 1);
    setenv("APPDATA", (root_ + "/appdata").c_str(), 1);
    setenv("XDG_DATA_HOME", (root_ + "/data").c_str(), 1);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }
  const std::string& Path() const { return root_; }
  std::string Make(const std::string& relative) const {
    std::filesystem::create_directories(root_ + "/" + relative);
    return root_ + "/" + relative;
  }
  std::string Touch(const std::string& relative, const std::string& bytes = "x") const;

 private:
  std::string root_;
};

inline std::string ScratchFolder::Touch(const std::string& relative, const std::string& bytes) const {
  std::string path = root_ + "/" + relative;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path());
  std::FILE* f = std::fopen(path.c_str(), "wb");
  std::fwrite(bytes.data(), 1, bytes.size(), f);
  std::fclose(f);
  return path;
}

}  // namespace testenv
