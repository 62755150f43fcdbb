// Every format of this area written from a multi-colour QEP design and read
// back gives the same stitch positions and colour blocks.
#include <gtest/gtest.h>

#include "OtherFormatsTest.h"

using namespace enginetest;

namespace {

struct Format {
  const char* name;
  int16_t code;
};

class RoundTrip : public OtherFormatsTest, public ::testing::WithParamInterface<Format> {};

const std::string kRedBlueRed("\xFF\x00\x00\x00\x00\xFF\xFF\x00\x00", 9);

// Long stitches (split into jumps and a last piece), jumps, and colour
// changes where the needle stands, each followed by a short stitch.
QepBuilder ThreeColourDesign() {
  QepBuilder b;
  b.Extents(300, 300, 400, 200).Colours(3, kRedBlueRed);
  b.Stitch(10, 0).Stitch(50, -30).Record(1, 200, 100).Record(1, 260, 120).Stitch(270, 110);
  b.Record(2, 270, 110).Stitch(260, 150).Stitch(-100, 200).Stitch(-120, 230).Stitch(-300, -400);
  b.Record(2, -300, -400).Stitch(-290, -380).Stitch(0, 0).Stitch(5, 5).Stitch(-7, 9);
  return b;
}

// Where the needle goes down: every stitch and colour change that moves it.
// The formats differ in how they carry the rest (a jump's end may get a stitch
// of no length, the move of a colour change may become a stitch of its own).
std::vector<std::pair<int, int>> StitchPositions(const std::vector<QepRecord>& body) {
  std::vector<std::pair<int, int>> points;
  std::pair<int, int> at{0, 0};
  for (const auto& r : body) {
    std::pair<int, int> next{r.x, r.y};
    if ((r.type == 0 || r.type == 2) && next != at) points.push_back(next);
    if (r.type <= 2) at = next;
  }
  return points;
}

}  // namespace

TEST_P(RoundTrip, KeepsStitchPositionsAndColourBlocks) {
  ThreeColourDesign().WriteTo(Path("design.qep"));
  std::string written = std::string("design.") + GetParam().name;
  ASSERT_EQ(Convert(engine::kQep, "design.qep", GetParam().code, written), 0) << engine::Module().errorMessage;
  ASSERT_EQ(Convert(GetParam().code, written, engine::kQep, "back.qep"), 0) << engine::Module().errorMessage;
  EXPECT_EQ(StitchPositions(QepBody(Path("back.qep"))), StitchPositions(QepBody(Path("design.qep"))));
  EXPECT_EQ(Int16At(ReadBytes(Path("back.qep")), 103), 3);
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip,
                         ::testing::Values(Format{"exp", engine::kExp}, Format{"xxx", engine::kXxx},
                                           Format{"vst", engine::kVst}, Format{"emd", engine::kEmd},
                                           Format{"pcs", engine::kPcs}, Format{"pcm", engine::kPcm},
                                           Format{"vp3", engine::kVp3}, Format{"shv", engine::kShv},
                                           Format{"noext", engine::kNoExtension}),
                         [](const auto& info) { return std::string(info.param.name); });
