#pragma once
// Shared helpers of the engine tests: a scratch WorkFolder with fresh module
// state, a builder of QEP files and a reader of their records.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "BinaryFile.h"
#include "EngineOperation.h"
#include "ByteHelpers.h"
#include "FormatSteps.h"
#include "FileSystem.h"
#include "ModuleState.h"
#include "RuntimeError.h"

namespace enginetest {

struct QepRecord {
  int type;
  int x;
  int y;
  bool operator==(const QepRecord&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const QepRecord& r) {
  return os << "{" << r.type << ", " << r.x << ", " << r.y << "}";
}

// A folder of its own for each test, used as WorkFolder; module state reset.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/hoop-engine-XXXXXX";
    folder_ = mkdtemp(pattern);
    engine::Module() = engine::ModuleState{};
    engine::Module().workFolder = folder_ + "/work";
    engine::Module().maxStitchLen = 50;
    std::filesystem::create_directory(engine::Module().workFolder);
  }
  void TearDown() override {
    engine::Module() = engine::ModuleState{};
    std::filesystem::permissions(folder_, std::filesystem::perms::owner_all);
    std::filesystem::remove_all(folder_);
  }
  std::string Path(const std::string& name) const { return folder_ + "/" + name; }
  std::string WorkPath(const std::string& name) const { return engine::Module().workFolder + "/" + name; }
  // The files an operation left in WorkFolder; the lock file stays for good.
  std::vector<std::string> WorkFiles() const {
    std::vector<std::string> names;
    for (auto& e : std::filesystem::directory_iterator(engine::Module().workFolder))
      if (e.path().filename() != engine::kWorkFolderLockName) names.push_back(e.path().filename().string());
    return names;
  }
  std::string folder_;
};

inline void WriteBytes(const std::string& path, const std::string& bytes) {
  rt::BinaryFile f(path, rt::BinaryFile::Mode::Create);
  f.Write(bytes);
  f.Close();
}

inline std::string ReadBytes(const std::string& path) { return rt::ReadWholeFile(path); }

inline std::string Right5(int value) {
  std::string s = std::to_string(value);
  return std::string(5 - s.size(), ' ') + s;
}

// Builds a QEP file: header text extents, colour count and palette, then
// records of absolute positions (Y grows downwards). First record and end
// record are added by Bytes().
class QepBuilder {
 public:
  QepBuilder& Extents(int plusX, int minusX, int plusY, int minusY) {
    extents_ = {plusX, minusX, plusY, minusY};
    return *this;
  }
  QepBuilder& Colours(int count, const std::string& palette = "") {
    colours_ = count;
    palette_ = palette;
    return *this;
  }
  QepBuilder& Record(int type, int x, int y) {
    records_ += static_cast<char>(type);
    records_ += engine::Int16ToBytes(x) + engine::Int16ToBytes(y);
    return *this;
  }
  QepBuilder& Stitch(int x, int y) { return Record(0, x, y); }
  QepBuilder& NoEnd() {
    end_ = false;
    return *this;
  }
  std::string Bytes() const {
    std::string header(512, ' ');
    const char* labels[] = {"+X:", "-X:", "+Y:", "-Y:"};
    for (int i = 0; i < 4; ++i) header.replace(38 + 9 * i, 9, std::string(labels[i]) + Right5(extents_[i]) + "\r");
    header.replace(103, 2, engine::Int16ToBytes(colours_));
    header.replace(113, palette_.size(), palette_);
    std::string bytes = header + std::string("\x05\0\0\0\0", 5) + records_;
    if (end_) bytes += std::string("\x06\0\0\0\0", 5);
    return bytes;
  }
  void WriteTo(const std::string& path) const { WriteBytes(path, Bytes()); }

 private:
  std::array<int, 4> extents_{0, 0, 0, 0};
  int colours_ = 1;
  std::string palette_;
  std::string records_;
  bool end_ = true;
};

// The records after the 512-byte header, the first record included.
inline std::vector<QepRecord> QepRecords(const std::string& path) {
  std::string bytes = ReadBytes(path);
  std::vector<QepRecord> records;
  for (size_t at = 512; at + 5 <= bytes.size(); at += 5)
    records.push_back({static_cast<uint8_t>(bytes[at]), engine::BytesToInt16(bytes.substr(at + 1, 2)),
                       engine::BytesToInt16(bytes.substr(at + 3, 2))});
  return records;
}

// The records between the first and the end record.
inline std::vector<QepRecord> QepBody(const std::string& path) {
  std::vector<QepRecord> all = QepRecords(path);
  if (all.size() < 2) return {};
  return {all.begin() + 1, all.end() - 1};
}

inline int16_t Int16At(const std::string& bytes, size_t offset) { return engine::BytesToInt16(bytes.substr(offset, 2)); }
inline double Int32At(const std::string& bytes, size_t offset) { return engine::BytesToInt32(bytes.substr(offset, 4)); }

// Puts test steps in place of a format for the length of a scope.
class ScopedSteps {
 public:
  ScopedSteps(int16_t code, const engine::FormatSteps& steps) : code_(code) {
    previous_ = engine::OverrideSteps(code, &steps);
  }
  ~ScopedSteps() { engine::OverrideSteps(code_, previous_); }

 private:
  int16_t code_;
  const engine::FormatSteps* previous_;
};

}  // namespace enginetest
