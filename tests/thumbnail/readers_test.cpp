// The reader rules of the 3-byte family and EXP, one table row per format.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "ThreadColours.h"
#include "ThumbDesign.h"
#include "ThumbTestFiles.h"

using namespace thumb;

namespace {

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s.push_back(static_cast<char>(v));
  return s;
}
std::string Repeat(const std::string& record, int times) {
  std::string s;
  for (int i = 0; i < times; ++i) s += record;
  return s;
}

// One format's file parts: a stitch of (+1, +1), a colour change, the end.
struct FormatCase {
  const char* extension;
  size_t header;
  std::string stitch, change, end;
  // Expected for: 2 stitches, change, 3 stitches, end, 1 stitch after the end.
  std::vector<int32_t> pointCounts;
  int32_t extent;  // of the position at the last applied record
};

const std::string kDstStitch = Bytes({0x81, 0x00, 0x03});
const std::string kDsbStitch = Bytes({0x80, 0x01, 0x01});
const std::string kDszStitch = Bytes({0x01, 0x01, 0x80});

std::vector<FormatCase> FormatCases() {
  return {
      {"dst", 512, kDstStitch, Bytes({0, 0, 0xC3}), Bytes({0, 0, 0xF3}), {3, 4}, 5},
      {"tap", 0, kDstStitch, Bytes({0, 0, 0xC3}), Bytes({0, 0, 0xF3}), {3, 4}, 5},
      {"t01", 12, kDstStitch, Bytes({0, 0, 0xC3}), Bytes({0, 0, 0xF3}), {3, 4}, 5},
      {"dsb", 512, kDsbStitch, Bytes({0x88, 0, 0}), Bytes({0xF8, 0, 0}), {3, 4}, 5},
      {"t03", 12, kDsbStitch, Bytes({0x88, 0, 0}), Bytes({0xF8, 0, 0}), {3, 4}, 5},
      {"u01", 256, kDsbStitch, Bytes({0x88, 0, 0}), Bytes({0xF8, 0, 0}), {3, 4}, 6},
      {"dsz", 512, kDszStitch, Bytes({0, 0, 0x83}), Bytes({0, 0, 0x90}), {3, 4}, 5},
      {"t04", 12, kDszStitch, Bytes({0, 0, 0x83}), Bytes({0, 0, 0x90}), {3, 4}, 5},
      {"t05", 12, kDszStitch, Bytes({0, 0, 0x83}), Bytes({0, 0, 0x90}), {3, 4}, 5},
      // KSM: the change draws nothing and there is no end mark (0x93 is a record).
      {"ksm", 512, kDszStitch, Bytes({0, 0, 0x9B}), Bytes({0, 0, 0x93}), {2, 5}, 6},
      // 10O: no end mark either.
      {"10o", 0, kDsbStitch, Bytes({0x85, 0, 0}), Bytes({0x80, 0, 0}), {3, 5}, 6},
      // EXP: the change belongs to no block.
      {"exp", 0, Bytes({1, 1}), Bytes({0x80, 1}), Bytes({0, 0}), {2, 5}, 6},
  };
}

class ReaderTest : public ::testing::Test {
 protected:
  int32_t Load(const std::string& name, const std::string& bytes) {
    return design.LoadThumbDesign(folder.Write(name, bytes));
  }
  std::vector<int32_t> PointCounts() const {
    std::vector<int32_t> counts;
    for (int32_t n = 1; n <= design.Colours(); ++n) counts.push_back(design.BlockPointCount(n));
    return counts;
  }
  thumbtest::TempFolder folder;
  CThumbDesign design;
};

}  // namespace

TEST_F(ReaderTest, EachFormatCutsBlocksAtItsColourChangesAndStopsAtItsEnd) {
  for (const FormatCase& c : FormatCases()) {
    SCOPED_TRACE(c.extension);
    std::string bytes = std::string(c.header, ' ') + Repeat(c.stitch, 2) + c.change +
                        Repeat(c.stitch, 3) + c.end + c.stitch;
    ASSERT_EQ(Load(std::string("design.") + c.extension, bytes), 0);
    EXPECT_EQ(design.Colours(), 2);
    EXPECT_EQ(design.NeedleChanges(), 1);
    EXPECT_EQ(PointCounts(), c.pointCounts);
    EXPECT_EQ(design.Stitches(), c.pointCounts[0] + c.pointCounts[1]);
    EXPECT_EQ(design.MaxX(), c.extent);
    EXPECT_EQ(design.MaxY(), c.extent);
    EXPECT_EQ(design.MinX(), 0);
    EXPECT_EQ(design.DesignWidth(), c.extent);
    // Centred, with the file's Y turned to grow downwards.
    const ThumbPoint first = design.Blocks().front().points.front();
    EXPECT_EQ(first.x, 1 - c.extent / 2);
    EXPECT_EQ(first.y, -(1 - c.extent / 2));
    design.SetColourNumber(2);
    EXPECT_EQ(design.Red(), PecThreadColour(2) & 0xFF);
    EXPECT_EQ(design.PaletteColour(), 2);
  }
}

TEST_F(ReaderTest, FilesBelowTheMinimumLengthGiveMinusTwoAndKeepTheFigures) {
  ASSERT_EQ(Load("first.tap", Repeat(kDstStitch, 4)), 0);
  const struct {
    const char* name;
    size_t length;
  } cases[] = {{"a.dst", 511}, {"a.dsb", 511}, {"a.dsz", 511}, {"a.ksm", 511}, {"a.u01", 255},
               {"a.t01", 11},  {"a.t03", 11},  {"a.t04", 11},  {"a.t05", 11},  {"a.10o", 2},
               {"a.exp", 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Load(c.name, std::string(c.length, '\0')), -2);
    EXPECT_EQ(design.Stitches(), 4);
    EXPECT_EQ(design.MaxX(), 4);
    EXPECT_EQ(design.DesignWidth(), 100);
    EXPECT_TRUE(design.Blocks().empty());
  }
}

// A header without records is an empty design; an empty file is none, as
// the engine refuses to convert it.
TEST_F(ReaderTest, EmptyDesignsLoadWithoutBlocks) {
  ASSERT_EQ(Load("a.dst", std::string(512, ' ')), 0);
  EXPECT_EQ(design.Colours(), 0);
  EXPECT_EQ(design.DesignWidth(), 0);
  EXPECT_EQ(design.DesignHeight(), 0);
  for (const char* name : {"a.exp", "a.tap"}) EXPECT_EQ(Load(name, ""), -2) << name;
}

TEST_F(ReaderTest, OnlyRegularFilesAreRead) {
  ASSERT_EQ(mkdir((folder.Path() + "/folder.dst").c_str(), 0700), 0);
  EXPECT_EQ(design.LoadThumbDesign(folder.Path() + "/folder.dst"), -2);
  ASSERT_EQ(mkfifo((folder.Path() + "/pipe.exp").c_str(), 0600), 0);
  EXPECT_EQ(design.LoadThumbDesign(folder.Path() + "/pipe.exp"), -2);
  EXPECT_EQ(design.LoadThumbDesign(folder.Path() + "/missing.dst"), -2);
  // Larger than the 64 MB read whole (a sparse file, so nothing is written).
  std::string huge = folder.Write("huge.tap", "");
  ASSERT_EQ(truncate(huge.c_str(), (int64_t{64} << 20) + 1), 0);
  EXPECT_EQ(design.LoadThumbDesign(huge), -2);
}

TEST_F(ReaderTest, DstOpeningColourChangeMakesAOnePointBlock) {
  ASSERT_EQ(Load("a.dst", std::string(512, ' ') + Bytes({0, 0, 0xC3}) + Repeat(kDstStitch, 3)), 0);
  ASSERT_EQ(design.Colours(), 2);
  EXPECT_EQ(design.BlockPointCount(1), 1);
  EXPECT_EQ(design.Blocks().size(), 2u);
}

TEST_F(ReaderTest, DstDefaultColoursCycleAndColoursStopAt96) {
  std::string bytes(512, ' ');
  for (int i = 0; i < 100; ++i) bytes += kDstStitch + Bytes({0, 0, 0xC3});
  ASSERT_EQ(Load("a.dst", bytes), 0);
  EXPECT_EQ(design.Colours(), 96);
  const auto& blocks = design.Blocks();
  ASSERT_EQ(blocks.size(), 100u);
  EXPECT_EQ(blocks[92].colour, PecThreadColour(93));
  EXPECT_EQ(blocks[93].colour, PecThreadColour(1));
  EXPECT_EQ(blocks[99].number, 96);
}

TEST_F(ReaderTest, T03CodesSixteenAndSeventeenEndABlockInTheSameColour) {
  std::string bytes = std::string(12, '\0') + Repeat(kDsbStitch, 2) + Bytes({0x90, 0, 0}) +
                      Repeat(kDsbStitch, 2) + Bytes({0x88, 0, 0}) + Repeat(kDsbStitch, 2);
  ASSERT_EQ(Load("a.t03", bytes), 0);
  ASSERT_EQ(design.Blocks().size(), 3u);
  EXPECT_EQ(design.NeedleChanges(), 1);
  EXPECT_EQ(design.Blocks()[0].colour, design.Blocks()[1].colour);
  EXPECT_EQ(design.Blocks()[2].colour, PecThreadColour(2));
}

TEST_F(ReaderTest, KsmControlRecordsWidenTheExtentsButDoNotMove) {
  // Code 0x1C with a displacement of 5 in X.
  std::string bytes = std::string(512, ' ') + Repeat(kDszStitch, 2) + Bytes({0, 5, 0x9C}) +
                      Repeat(kDszStitch, 2);
  ASSERT_EQ(Load("a.ksm", bytes), 0);
  EXPECT_EQ(design.MaxX(), 9);
  EXPECT_EQ(design.MaxY(), 4);
  ASSERT_EQ(design.Blocks().size(), 1u);
  const auto& points = design.Blocks()[0].points;
  ASSERT_EQ(points.size(), 4u);
  EXPECT_EQ(points[2].x - points[1].x, 1);  // the control record was not applied
}

TEST_F(ReaderTest, ExpOpeningColourChangeStartsInTheSecondColour) {
  ASSERT_EQ(Load("a.exp", Bytes({0x80, 0x01, 1, 1, 1, 1, 1, 1})), 0);
  EXPECT_EQ(design.Colours(), 1);
  EXPECT_EQ(design.NeedleChanges(), 0);
  ASSERT_EQ(design.Blocks().size(), 1u);
  EXPECT_EQ(design.Blocks()[0].colour, PecThreadColour(2));
  design.SetColourNumber(1);  // the palette slot is that of block 1
  EXPECT_EQ(design.Blue(), (PecThreadColour(2) >> 16) & 0xFF);
}

TEST_F(ReaderTest, ExpControlPairsMoveNothingAndEightyEightySkipsTheNextMove) {
  // A jump prefix (0x80, 0x04) is passed over and the jump after it applied;
  // (0x80, 0x80) makes the next move count for nothing.
  ASSERT_EQ(Load("a.exp", Bytes({2, 0, 0x80, 0x04, 10, 0, 0x80, 0x80, 50, 50, 3, 0})), 0);
  EXPECT_EQ(design.MaxX(), 15);
  EXPECT_EQ(design.MaxY(), 0);
  EXPECT_EQ(design.BlockPointCount(1), 3);
}

TEST_F(ReaderTest, UxxPlainColourCodesNumberTheBlocksInOrder) {
  std::string bytes = std::string(256, '\0');
  for (int i = 0; i < 3; ++i) bytes += Repeat(kDsbStitch, 2) + Bytes({0x88, 0, 0});
  ASSERT_EQ(Load("a.u01", bytes), 0);
  ASSERT_EQ(design.Colours(), 3);
  for (int16_t n = 1; n <= 3; ++n) {
    design.SetColourNumber(n);
    EXPECT_EQ(design.PaletteColour(), n);
    EXPECT_EQ(design.Blocks()[n - 1].colour, PecThreadColour(n));
  }
}

TEST_F(ReaderTest, UxxNeedleNumbersComeFromTheColourCodes) {
  // The needle left by the last code in the file is the first block's; codes
  // 9..17 name needles 1..9, plus 10 after a record with all of 0x92 set.
  std::string bytes = std::string(256, '\0') + Repeat(kDsbStitch, 2) + Bytes({0x8B, 0, 0}) +
                      Repeat(kDsbStitch, 2) + Bytes({0x92, 0, 0}) + Bytes({0x89, 0, 0}) +
                      Repeat(kDsbStitch, 2) + Bytes({0xF8, 0, 0});
  ASSERT_EQ(Load("a.u01", bytes), 0);
  std::vector<int16_t> needles;
  for (int16_t n = 1; n <= design.Colours(); ++n) {
    design.SetColourNumber(n);
    needles.push_back(design.PaletteColour());
  }
  // Blocks: [2 stitches, 0x8B], [2 stitches, 0x92 (code 18: no change), 0x89].
  EXPECT_EQ(needles, (std::vector<int16_t>{11, 3, 11}));
  EXPECT_EQ(design.Blocks()[1].colour, PecThreadColour(3));
}

TEST_F(ReaderTest, ColourOverrideGivesTheBlockColours) {
  std::string rgb = Bytes({10, 20, 30, 0, 40, 50, 60, 0, 70, 80, 90, 0, 1, 2, 3, 0});
  folder.Write("a.RGB", rgb);  // found without regard to case
  std::string bytes;
  for (int i = 0; i < 5; ++i) bytes += Repeat(kDstStitch, 2) + Bytes({0, 0, 0xC3});
  ASSERT_EQ(Load("a.tap", bytes), 0);
  const auto& blocks = design.Blocks();
  ASSERT_EQ(blocks.size(), 5u);
  EXPECT_EQ(blocks[0].colour, Rgb(10, 20, 30));
  EXPECT_EQ(blocks[3].colour, Rgb(1, 2, 3));
  EXPECT_EQ(blocks[4].colour, PecThreadColour(5));  // past the file's entries

  folder.Write("a.RGB", rgb + std::string(600, '\0'));  // longer than 600 bytes: ignored
  ASSERT_EQ(Load("a.tap", bytes), 0);
  EXPECT_EQ(design.Blocks()[0].colour, PecThreadColour(1));
}

TEST_F(ReaderTest, ASidecarNameNeverLeavesTheDesignsFolder) {
  ASSERT_EQ(mkdir((folder.Path() + "/sub").c_str(), 0700), 0);
  folder.Write("subrgb", Bytes({10, 20, 30, 0}));  // what "sub/.U" less three characters names
  ASSERT_EQ(Load("sub/.U", std::string(256, '\0') + Repeat(kDsbStitch, 2)), 0);
  EXPECT_EQ(design.Blocks()[0].colour, PecThreadColour(1));
}

TEST_F(ReaderTest, UxxOverrideEntriesGoByNeedle) {
  folder.Write("a.rgb", Bytes({10, 20, 30, 0, 40, 50, 60, 0, 70, 80, 90, 0}));
  std::string bytes = std::string(256, '\0') + Repeat(kDsbStitch, 2) + Bytes({0x8B, 0, 0}) +
                      Repeat(kDsbStitch, 2);
  ASSERT_EQ(Load("a.u01", bytes), 0);
  EXPECT_EQ(design.Blocks()[0].colour, Rgb(70, 80, 90));
  EXPECT_EQ(design.Blocks()[1].colour, Rgb(70, 80, 90));
}

TEST_F(ReaderTest, DrawNeedleSelectsTheStitchesCountedAtLoad) {
  design.SetDrawNeedle(3);
  std::string bytes;
  for (int i = 1; i <= 5; ++i) bytes += Repeat(kDstStitch, i + 1) + Bytes({0, 0, 0xC3});
  ASSERT_EQ(Load("a.tap", bytes), 0);
  EXPECT_EQ(design.Stitches(), design.BlockPointCount(3));
  design.SetDrawNeedle(0);
  EXPECT_EQ(design.Stitches(), design.BlockPointCount(3));  // until the next load
  EXPECT_EQ(design.BlockPointCount(0), -1);
  EXPECT_EQ(design.BlockPointCount(6), -1);
}

// A block dropped as too short must not shift the numbers of those after it:
// DrawNeedle and the colour figures go by the block's own number.
TEST_F(ReaderTest, DroppedBlocksKeepTheNumbersOfTheOthers) {
  std::string bytes = Bytes({0, 0, 0xC3}) + Repeat(kDstStitch, 3) + Bytes({0, 0, 0xC3}) +
                      Repeat(kDstStitch, 3);
  ASSERT_EQ(Load("a.tap", bytes), 0);  // TAP keeps blocks of more than one point
  ASSERT_EQ(design.Colours(), 3);
  ASSERT_EQ(design.Blocks().size(), 2u);
  EXPECT_EQ(design.Blocks()[0].number, 2);
  EXPECT_EQ(design.Blocks()[1].number, 3);
  design.SetColourNumber(3);
  EXPECT_EQ(design.Green(), (PecThreadColour(3) >> 8) & 0xFF);
}

TEST_F(ReaderTest, ANewDesignClearsThePalette) {
  std::string three;
  for (int i = 0; i < 3; ++i) three += Repeat(kDstStitch, 2) + Bytes({0, 0, 0xC3});
  ASSERT_EQ(Load("three.tap", three), 0);
  ASSERT_EQ(Load("one.tap", Repeat(kDstStitch, 2)), 0);
  design.SetColourNumber(2);
  EXPECT_EQ(design.Red(), 0);
  EXPECT_EQ(design.PaletteColour(), 0);
}
