/*
 * Checks the tables that turn stitch positions into three-part PCS coordinates and back. The
 * fixture builds both tables before a test and clears them after it, because building over filled
 * decode tables raises an error, which the last test provokes on purpose.
 */
#include <gtest/gtest.h>

#include "PcsCoordinateTables.h"
#include "RuntimeError.h"

using namespace engine;

class PcsTables : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildPcsDecodeTables();
    BuildPcsEncodeTables();
  }
  void TearDown() override {
    ClearPcsDecodeTables();
    ClearPcsEncodeTables();
  }
};

// A coordinate counts steps of 0.6 from the low end of the range: a part worth 256, a part worth 1
// and a fraction in 256ths, cut down. For x = 1 that is 601 * 0.6 = 360.6, so 256 + 104, and 0.6 *
// 256 = 153.6 becomes 153.
TEST_F(PcsTables, EncodesTheWorkedPositions) {
  struct Case {
    bool isX;
    int position;
    PcsCoordinate expected;
  } cases[] = {
      {true, 0, {1, 104, 0}}, {true, 1, {1, 104, 153}}, {true, -1, {1, 103, 102}}, {true, -600, {0, 0, 0}},
      {true, 600, {2, 208, 0}}, {false, 0, {1, 89, 0}}, {false, 575, {2, 178, 0}},
  };
  for (const Case& c : cases) {
    PcsCoordinate got;
    ASSERT_TRUE(c.isX ? EncodePcsX(c.position, got) : EncodePcsY(c.position, got)) << c.position;
    EXPECT_EQ(got, c.expected) << c.position;
  }
}

TEST_F(PcsTables, PositionsOutsideTheRangeHaveNoCoordinate) {
  PcsCoordinate got;
  EXPECT_FALSE(EncodePcsX(601, got));
  EXPECT_FALSE(EncodePcsX(-601, got));
  EXPECT_FALSE(EncodePcsY(-576, got));
  EXPECT_TRUE(EncodePcsY(-575, got));
}

TEST_F(PcsTables, EveryGridPointDecodesBackAndOffGridPointsRoundToTheNearest) {
  for (int p = -600; p <= 600; ++p) {
    PcsCoordinate c;
    ASSERT_TRUE(EncodePcsX(p, c));
    ASSERT_EQ(DecodePcsX(c), p);
  }
  for (int p = -575; p <= 575; ++p) {
    PcsCoordinate c;
    ASSERT_TRUE(EncodePcsY(p, c));
    ASSERT_EQ(DecodePcsY(c), p);
  }
  // Other software rounds 0.6 and 0.8 up (154, 205) where the grid cuts them down.
  EXPECT_EQ(DecodePcsX({1, 104, 154}), 1);
  // 256 + 105 + 205/256 is about 361.8, which is step 603, and 603 - 600 = 3.
  EXPECT_EQ(DecodePcsX({1, 105, 205}), 3);
  // And may place its origin elsewhere: coordinates beyond the grid still read.
  EXPECT_EQ(DecodePcsX({3, 0, 0}), 1280 - 600);
}

TEST_F(PcsTables, ASecondBuildFailsWithTheDuplicateKeyError) {
  try {
    BuildPcsDecodeTables();
    FAIL();
  } catch (const rt::RuntimeError& e) {
    EXPECT_EQ(e.number(), rt::kDuplicateKey);
  }
}
