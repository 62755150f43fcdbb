#pragma once
// Byte strings and scratch files for the tests of the formats of this area.
#include <filesystem>
#include <initializer_list>
#include <string>
#include <unistd.h>

#include "BinaryFile.h"

namespace testbytes {

inline std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

// A folder of its own for one test, removed afterwards.
class TempFolder {
 public:
  TempFolder() {
    path_ = std::filesystem::temp_directory_path() / ("formats-other-" + std::to_string(::getpid()) + "-" +
                                                      std::to_string(counter_++));
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
  }
  ~TempFolder() { std::filesystem::remove_all(path_); }
  std::string File(const std::string& name) const { return (path_ / name).string(); }
  // Writes `bytes` to a new file and opens it for reading.
  rt::BinaryFile Open(const std::string& name, const std::string& bytes) const {
    {
      rt::BinaryFile f(File(name), rt::BinaryFile::Mode::Create);
      f.Write(bytes);
    }
    return rt::BinaryFile(File(name), rt::BinaryFile::Mode::Read);
  }

 private:
  static inline int counter_ = 0;
  std::filesystem::path path_;
};

}  // namespace testbytes
