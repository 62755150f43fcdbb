#pragma once
// Running the converter between files of a test's own folder, by the paths'
// extensions, and what a machine would do with the QEP records it writes.
#include <string>
#include <utility>
#include <vector>

#include "../engine/EngineTestSupport.h"
#include "StitchConvert.h"

using enginetest::QepRecord;
using enginetest::QepRecords;
using enginetest::ReadBytes;
using enginetest::WriteBytes;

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

class ConversionTest : public enginetest::EngineTest {
 protected:
  // The sidecars are looked for beside the source and written beside the
  // destination, as the conversion road does.
  int16_t Convert(const std::string& from, const std::string& to) {
    return engine::StitchConvertFiles(engine::Module(), from, to);
  }
};
