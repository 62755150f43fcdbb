// JEF and SEW output of small QEP designs: hoops, record bytes, colour caps,
// orientation and the thumbnail images of the SEW header.
#include <gtest/gtest.h>

#include "TestBytes.h"
#include "ConversionFixtures.h"
#include "ModuleState.h"
#include "sew.h"

using namespace fixture;

namespace {

// Steps by whole pairs, so `from` must lie on a pair boundary; an 80 that ends one pair and a code
// that starts the next are not counted.
int CountPairs(const std::string& data, size_t from, int code) {
  int n = 0;
  for (size_t at = from; at + 1 < data.size(); at += 2)
    if (Byte(data, at) == 0x80 && Byte(data, at + 1) == code) ++n;
  return n;
}

}  // namespace

TEST(JefConversion, HoopCodesByDesignSize) {
  struct Case {
    // 2300 is still accepted at a height of 1000; one unit more gives -101, yet the header keeps
    // hoop code 29.
    int width, height, hoop, result;
  } cases[] = {{1000, 1000, 0, 0}, {1200, 1000, 3, 0}, {1200, 1050, 3, 0}, {1100, 1100, 2, 0},
               {400, 400, 1, 0},   {2300, 1000, 29, 0}, {2301, 1000, 29, -101}};
  for (const auto& c : cases) {
    TempFolder dir;
    WriteQep(dir / "a.qep", Box(c.width, c.height));
    EXPECT_EQ(Convert(dir / "a.qep", dir / "a.jef"), c.result) << c.width << "x" << c.height;
    const std::string jef = ReadFile(dir / "a.jef");  // written also when too big
    EXPECT_EQ(engine::BytesToInt32(jef.substr(32, 4)), c.hoop) << c.width << "x" << c.height;
    if (c.result == -101) {
      EXPECT_EQ(engine::Module().errorMessage, "Design to big for hoops");
    }
  }
}

TEST(JefConversion, JumpsAreGatheredAndQepColourChangesWrittenWhole) {
  TempFolder dir;
  QepDesign d;
  d.colours = 2;
  d.palette = Bytes({0, 0, 0, 255, 255, 255});
  // Jump (1, 2), jump (3, 4), stitch (5, 6), colour change moving (2, 3), a last jump.
  d.records = {{1, 1, -2}, {1, 4, -6}, {0, 9, -12}, {2, 11, -15}, {1, 12, -16}};
  WriteQep(dir / "a.qep", d);
  ASSERT_EQ(Convert(dir / "a.qep", dir / "a.jef"), 0);
  const std::string jef = ReadFile(dir / "a.jef");
  // The fixed part of 116 bytes, then 8 bytes per colour: a thread number and a 13, each of four
  // bytes.
  const size_t h = 116 + 8 * 2;
  ASSERT_EQ(engine::BytesToInt32(jef.substr(0, 4)), static_cast<double>(h));
  // QEP holds positions with Y down, JEF holds moves with Y up: (4, -6) to (9, -12) becomes 5, 6.
  // The stream opens with an empty jump, and the last jump is missing because no stitch follows to
  // bring it out.
  EXPECT_EQ(jef.substr(h), Bytes({0x80, 0x02, 0, 0, 0x80, 0x02, 1, 2, 0x80, 0x02, 3, 4, 5, 6, 2, 3, 0x80, 0x01, 0,
                                  0, 0x80, 0x10}));
  EXPECT_EQ(engine::BytesToInt32(jef.substr(24, 4)), 2);
  // The nearest JEF threads of black and white, then a 13 per colour.
  EXPECT_EQ(jef.substr(116, 16), engine::Int32ToBytes(1) + engine::Int32ToBytes(51) + engine::Int32ToBytes(13) +
                                     engine::Int32ToBytes(13));
  // The extents take in the origin, so the smallest X is 0 although each record lies right of it.
  // They also count the unwritten last jump to (12, -16).
  EXPECT_EQ(engine::BytesToInt16(jef.substr(36, 2)), 0);   // |MinPosX|
  EXPECT_EQ(engine::BytesToInt16(jef.substr(40, 2)), 16);  // |MinPosY|
  EXPECT_EQ(engine::BytesToInt16(jef.substr(44, 2)), 12);  // |MaxPosX|
}

TEST(SewConversion, HeaderRecordsAndTheTwelveBlockCap) {
  TempFolder dir;
  QepDesign d;
  d.colours = 15;
  for (int i = 0; i < 15; ++i) d.palette += Bytes({i * 16, 0, 0});
  int x = 0;
  for (int block = 0; block < 15; ++block) {
    // The change repeats the X of the last stitch but drops to Y 0, so it carries a move of its
    // own that must survive the reading back.
    if (block) d.records.push_back({2, x, 0});
    for (int k = 0; k < 3; ++k) d.records.push_back({0, x += 10, 5});
  }
  WriteQep(dir / "a.qep", d);
  ASSERT_EQ(Convert(dir / "a.qep", dir / "a.sew"), 0);
  const std::string sew = ReadFile(dir / "a.sew");
  EXPECT_EQ(sew.substr(7544, 4), Bytes({0x80, 0x02, 0, 0}));
  EXPECT_EQ(engine::BytesToInt16(sew.substr(0, 2)), 12);
  // Eleven changes part twelve blocks; the stitches of blocks 13 to 15 run on in the twelfth.
  EXPECT_EQ(CountPairs(sew, 7544, 0x01), 11);  // the twelfth and later changes are not written
  for (int i = 0; i < 12; ++i) EXPECT_NE(engine::BytesToInt16(sew.substr(2 + 2 * i, 2)), 0) << i;
  EXPECT_EQ(sew.substr(26, 24), std::string(24, '\0'));
  // Each image starts with its bytes per row and its rows. The one at 74 takes 2 + 6 * 32 = 194
  // bytes and ends at 268, where the block images start; the one at 6102 takes 2 + 16 * 90 = 1442
  // and ends at 7544, where the records start.
  EXPECT_EQ(Byte(sew, 74), 6);
  EXPECT_EQ(Byte(sew, 75), 32);
  EXPECT_EQ(Byte(sew, 6102), 16);
  EXPECT_EQ(Byte(sew, 6103), 90);
  // Read back, every position is where it was written.
  ASSERT_EQ(Convert(dir / "a.sew", dir / "b.qep"), 0);
  // Only the colour changes beyond the cap are lost, not their moves, so the positions still
  // agree.
  EXPECT_EQ(SameNeedlePositions(ReadQep(dir / "a.qep"), ReadQep(dir / "b.qep")), "");
}

TEST(SewConversion, TallDesignsAreTurnedAndTooBigOnesRefused) {
  TempFolder dir;
  WriteQep(dir / "tall.qep", Box(800, 950));
  ASSERT_EQ(Convert(dir / "tall.qep", dir / "tall.sew"), 0);
  ASSERT_EQ(Convert(dir / "tall.sew", dir / "back.qep"), 0);
  auto back = ReadQep(dir / "back.qep");
  // Starting from 0 makes the measured span include the origin, wherever the records lie.
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (const auto& r : back) {
    minX = std::min(minX, r.x), maxX = std::max(maxX, r.x);
    minY = std::min(minY, r.y), maxY = std::max(maxY, r.y);
  }
  EXPECT_EQ(maxX - minX, 950) << "turned: the height runs along X";
  EXPECT_EQ(maxY - minY, 800);

  // Turning cannot help a square of 950, and 1300 is too long even when turned; each case has its
  // own message but the same result, -100.
  struct Refusal {
    int width, height;
    const char* text;
  } refusals[] = {{950, 950, "SEW Design to big for hoops: H: 950, W: 950"},
                  {800, 1300, "SEW Design to big to rotate for hoops: H: 1300, W: 800"}};
  for (const auto& r : refusals) {
    WriteQep(dir / "big.qep", Box(r.width, r.height));
    EXPECT_EQ(Convert(dir / "big.qep", dir / "big.sew"), -100);
    EXPECT_EQ(engine::Module().errorMessage, r.text);
    // Unlike a JEF that is too big, a refused SEW leaves no file behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "big.sew"));
  }
}

TEST(SewConversion, BlockImagesHoldTheirBlockAndWholeImagesHoldAll) {
  TempFolder dir;
  QepDesign d;
  d.colours = 2;
  d.palette = Bytes({255, 0, 0, 0, 0, 255});
  // Block 1 a zigzag on the left, block 2 one on the right; the jump between
  // them is drawn into block 2.
  d.records = {{1, -400, -100}, {0, -300, 100}, {0, -400, 100}, {0, -300, -100}, {2, -300, -100},
               {1, 300, -100},  {0, 400, 100},  {0, 300, 100},  {0, 400, -100}};
  WriteQep(dir / "a.qep", d);
  ASSERT_EQ(Convert(dir / "a.qep", dir / "a.sew"), 0);
  const std::string sew = ReadFile(dir / "a.sew");
  // Tells whether any pixel is set near the left edge and near the right edge, skipping the two
  // size bytes. Whole bytes are tested, so the bit order within a byte does not matter.
  auto halves = [&](size_t image, int bytesPerRow, int rows) {
    std::pair<bool, bool> lr{false, false};
    for (int r = 0; r < rows; ++r)
      for (int b = 0; b < bytesPerRow; ++b)
        if (Byte(sew, image + 2 + r * bytesPerRow + b)) {
          // Rows of 3, 6, 8 and 16 bytes count as right from byte 2, 5, 6 and 12 on.
          if (b == 0) lr.first = true;                       // the left eighth to third
          if (4 * b >= 3 * bytesPerRow - 1) lr.second = true;  // the right quarter to third
        }
    return lr;
  };
  // Block 1 shows on the left alone because it is drawn at its place in the whole design, not
  // fitted to the frame by itself.
  EXPECT_EQ(halves(268, 3, 22), std::make_pair(true, false));       // 24 x 22 of block 1
  // Only the right side is checked: the jump drawn into this block starts at X -300, in the left
  // part of the picture.
  EXPECT_TRUE(halves(268 + 68, 3, 22).second);  // 24 x 22 of block 2
  EXPECT_EQ(halves(1084 + 386, 8, 48), std::make_pair(true, false));
  EXPECT_EQ(halves(74, 6, 32), std::make_pair(true, true));  // the whole design
  EXPECT_EQ(halves(1084, 8, 48), std::make_pair(true, true));
  EXPECT_EQ(halves(6102, 16, 90), std::make_pair(true, true));
}

TEST(SewConversion, MissingThreadNumbersAndDesignsWithoutSize) {
  TempFolder dir;
  QepDesign d;  // one palette colour, three blocks
  d.palette = Bytes({255, 0, 0});
  d.records = {{0, 5, 5}, {2, 5, 5}, {0, 10, 5}, {2, 10, 5}, {0, 15, 5}};
  WriteQep(dir / "a.qep", d);
  ASSERT_EQ(Convert(dir / "a.qep", dir / "a.sew"), 0);
  const std::string sew = ReadFile(dir / "a.sew");
  // The block count follows the two colour changes, not the single palette colour.
  EXPECT_EQ(engine::BytesToInt16(sew.substr(0, 2)), 3);
  EXPECT_EQ(engine::BytesToInt16(sew.substr(2, 2)), 10);  // JEF thread nearest to red
  EXPECT_EQ(engine::BytesToInt16(sew.substr(4, 2)), 1);   // no number: the reader's default
  EXPECT_EQ(engine::BytesToInt16(sew.substr(6, 2)), 1);

  // With every extent 0 there is no size to scale the pictures by; both formats must still convert
  // with result 0.
  QepDesign dot;  // no width and no height
  dot.records = {{0, 0, 0}, {0, 0, 0}};
  WriteQep(dir / "dot.qep", dot);
  EXPECT_EQ(Convert(dir / "dot.qep", dir / "dot.sew"), 0);
  EXPECT_EQ(Convert(dir / "dot.qep", dir / "dot.pes"), 0);
}
