#pragma once
// Running the converter between files of a test's own folder and reading the
// records of the QEP files it writes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ByteHelpers.h"
#include "ModuleState.h"
#include "StitchConvert.h"
#include "TempFolder.h"

struct QepRecord {
  int type;
  int x;
  int y;
  bool operator==(const QepRecord&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const QepRecord& r) {
  return os << "{" << r.type << ", " << r.x << ", " << r.y << "}";
}

inline std::vector<QepRecord> QepRecords(const std::string& bytes) {
  std::vector<QepRecord> records;
  for (size_t at = 512; at + 5 <= bytes.size(); at += 5)
    records.push_back({uint8_t(bytes[at]), engine::BytesToInt16(bytes.substr(at + 1, 2)),
                       engine::BytesToInt16(bytes.substr(at + 3, 2))});
  return records;
}

// The positions of the stitches in order: what a machine sews. A stitch that
// does not move the needle (control records of some formats read as such) is
// left out.
inline std::vector<std::pair<int, int>> StitchPositions(const std::vector<QepRecord>& records) {
  std::vector<std::pair<int, int>> positions;
  std::pair<int, int> last{0, 0};
  for (const QepRecord& r : records) {
    if (r.type > 30) continue;  // machine functions do not move the needle
    std::pair<int, int> here{r.x, r.y};
    if (r.type == 0 && here != last) positions.push_back(here);
    if (r.type != 5 && r.type != 6) last = here;
  }
  return positions;
}

inline int ColourChanges(const std::vector<QepRecord>& records) {
  int count = 0;
  for (const QepRecord& r : records) count += r.type == 2;
  return count;
}

class ConversionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Module() = engine::ModuleState{};
    engine::Module().maxStitchLen = 50;
    engine::Module().workFolder = folder.path();
  }
  void TearDown() override { engine::Module() = engine::ModuleState{}; }

  // Converts by the paths' extensions; the sidecar goes beside the destination.
  int16_t Convert(const std::string& from, const std::string& to) {
    engine::Module().sidecarSourcePath = from;
    engine::Module().sidecarDestPath = to;
    engine::Module().colDestPath = to;
    engine::StitchConvertRequest request;
    request.sourceCode = engine::FormatCodeOfFile(from);
    request.destCode = engine::FormatCodeOfFile(to);
    request.sourcePath = from;
    request.destPath = to;
    return engine::StitchConvert(request);
  }

  TempFolder folder;
};
