// Designs written by other programs convert to QEP with the sample's stitch
// positions (up to where each program puts the design's origin).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "OtherFormatsTest.h"
#include "SampleDesign.h"

using namespace enginetest;

namespace {

// Positions in 0.1 mm: the programs round to their own units (PCS and PCM to
// 1/6 mm) and the origin is taken from one rounded stitch.
constexpr double kTolerance = 3.0;

class OtherProgramSamples : public OtherFormatsTest, public ::testing::WithParamInterface<const char*> {};

std::string Printed(const std::vector<QepRecord>& records) {
  std::string s;
  for (const auto& r : records) s += std::to_string(r.type) + ":" + std::to_string(r.x) + "," + std::to_string(r.y) + " ";
  return s;
}

}  // namespace

TEST_P(OtherProgramSamples, ConvertToQepWithTheSamplePositions) {
  std::string name = GetParam();
  std::filesystem::copy_file(std::string(HOOP_SAMPLES_DIR) + "/" + name, Path(name));
  ASSERT_EQ(Convert(engine::FormatCodeOfFile(name), name, engine::kQep, "out.qep"), 0) << engine::Module().errorMessage;
  std::vector<QepRecord> body = QepBody(Path("out.qep"));
  auto expected = sampledesign::CsvStitches(std::string(HOOP_SAMPLES_DIR) + "/random1.csv");
  // That program's file itself goes from stitch 21 straight to stitch 23.
  if (name == "random1-premier.xxx") expected.erase(expected.begin() + 22);
  // Where the needle goes: stitches, jumps and colour changes all move it.
  // Programs split long stitches differently (into jumps or shorter
  // stitches), and some add tie-in stitches: every sample stitch must be met
  // in order, with one offset for where the program put the origin.
  std::vector<QepRecord> visited;
  for (const auto& r : body)
    if (r.type <= 2 && (visited.empty() || visited.back().x != r.x || visited.back().y != r.y)) visited.push_back(r);
  size_t bestMatched = 0;
  auto matchesWithOffset = [&](double offsetX, double offsetY) {
    size_t next = 0, matchedHere = 0;
    for (const auto& p : expected) {
      while (next < visited.size() &&
             (std::fabs(visited[next].x - p.x - offsetX) > kTolerance || std::fabs(visited[next].y - p.y - offsetY) > kTolerance))
        ++next;
      if (next == visited.size()) return false;
      ++next;
      bestMatched = std::max(bestMatched, ++matchedHere);
    }
    return true;
  };
  bool matched = false;
  for (size_t first = 0; first < visited.size() && first < 8 && !matched; ++first)
    matched = matchesWithOffset(visited[first].x - expected[0].x, visited[first].y - expected[0].y);
  EXPECT_TRUE(matched) << name << ": sample stitches met in order: " << bestMatched << " in " << Printed(body);
  std::string header = ReadBytes(Path("out.qep"));
  EXPECT_EQ(Int16At(header, 103), 10) << name;
}

INSTANTIATE_TEST_SUITE_P(Formats, OtherProgramSamples,
                         ::testing::Values("random1-ew.exp", "random1-me.exp", "random1-premier.exp", "random1.exp",
                                           "random1-wilcom.EXP", "random1-wilcom-bernina.EXP", "random1-ew-+.exp",
                                           "random1-me.xxx", "random1-premier.xxx", "random1.xxx", "random1-wilcom-c.XXX",
                                           "random1-wilcom-s.XXX", "random1-wilcom.EMD", "random1-me.pcs",
                                           "random1-premier.pcs", "random1-wilcom.PCS", "random1-me.pcm",
                                           "random1-me.vp3", "random1-wilcom.VP3", "random1.vp3", "random1-me.shv",
                                           "random1-wilcom.SHV"));
