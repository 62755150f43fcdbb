/*
 * Feeds single moves through engine::RunPipeline and checks what an encoder would receive, along
 * with the positions, sums and extents left in the Conversion. Pieces() sets the move once and
 * calls the pipeline until no split is pending, since a long move comes out one piece per call in
 * the same fields it went in by. The Conversion carries its totals from move to move, so tests
 * that need a clean start build a fresh one. The stitch length limit lives in the shared module
 * state, which the fixture resets.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "Conversion.h"
#include "ModuleState.h"
#include "Pipeline.h"
#include "RuntimeError.h"

namespace {

using engine::Conversion;

struct Move {
  int type, dx, dy;
  bool operator==(const Move&) const = default;
};
// GoogleTest prints a Move through this operator when a comparison fails.
std::ostream& operator<<(std::ostream& os, const Move& m) { return os << "{" << m.type << ", " << m.dx << ", " << m.dy << "}"; }

// Feeds one move through the pipeline and then its pending pieces, as the
// frame does, and collects what the encoder would see.
std::vector<Move> Pieces(Conversion& c, int type, int dx, int dy) {
  // RunPipeline overwrites these three fields with each piece, so they are filled once, before the
  // loop.
  c.recordType = static_cast<int16_t>(type);
  c.deltaX = static_cast<int16_t>(dx);
  c.deltaY = static_cast<int16_t>(dy);
  std::vector<Move> out;
  // The body runs at least once, as a short move also has to pass through. The cap of 10000 pieces
  // keeps a split that never finishes from hanging the test.
  do {
    engine::RunPipeline(c);
    out.push_back({c.recordType, c.deltaX, c.deltaY});
  } while (c.splitPending && out.size() < 10000);
  return out;
}

class PipelineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Module() = engine::ModuleState{};
    engine::Module().maxStitchLen = 50;
    c.destCode = engine::kQep;
    c.sourceCode = engine::kQep;
  }
  void TearDown() override { engine::Module() = engine::ModuleState{}; }
  Conversion c{engine::Module()};
};

struct SplitCase {
  int maxLen, type, dx, dy;
  std::vector<Move> expected;
};

TEST_F(PipelineTest, LongMovesSplitIntoJumpsAndAPieceOfTheirOwnType) {
  // The numbers follow from count = length / limit + 1, with the division cut to a whole number.
  // For 300 and limit 50 that is 7 pieces: six jumps of 300 / 7 = 42, then the remaining 48 with
  // the move's own type. For 362 and limit 121 it is 3 pieces of 120, 120 and 122, and the last
  // one is over 121 and is cut once more.
  const std::vector<SplitCase> cases = {
      {50, 0, 300, 0, {{1, 42, 0}, {1, 42, 0}, {1, 42, 0}, {1, 42, 0}, {1, 42, 0}, {1, 42, 0}, {0, 48, 0}}},
      {50, 0, -300, 0, {{1, -42, 0}, {1, -42, 0}, {1, -42, 0}, {1, -42, 0}, {1, -42, 0}, {1, -42, 0}, {0, -48, 0}}},
      {121, 1, 122, 0, {{1, 61, 0}, {1, 61, 0}}},
      {50, 2, 0, 250, {{1, 0, 41}, {1, 0, 41}, {1, 0, 41}, {1, 0, 41}, {1, 0, 41}, {2, 0, 45}}},
      {50, 0, 100, 0, {{0, 100, 0}}},            // long but within 121: not split
      {50, 0, 121, -121, {{0, 121, -121}}},
      // The rounding left a last piece of 122: it is cut again.
      {121, 0, 362, 0, {{1, 120, 0}, {1, 120, 0}, {1, 61, 0}, {0, 61, 0}}},
  };
  for (const SplitCase& k : cases) {
    // The limit changes after c was built and must still take effect on the next move.
    engine::Module().maxStitchLen = static_cast<int16_t>(k.maxLen);
    EXPECT_EQ(Pieces(c, k.type, k.dx, k.dy), k.expected) << k.dx << "," << k.dy << " with " << k.maxLen;
    EXPECT_EQ(c.splitPending, 0);
  }
}

TEST_F(PipelineTest, NoPieceOfASplitExceedsTheThreshold) {
  for (int maxLen : {20, 50, 121})
    for (int d = 122; d <= 2000; d += 7) {
      engine::Module().maxStitchLen = static_cast<int16_t>(maxLen);
      Conversion fresh{engine::Module()};
      fresh.destCode = engine::kQep;
      int sumX = 0, sumY = 0;
      // The second axis gets a third of the length with the opposite sign, so pieces are checked
      // with unequal and negative deltas. The sums prove that rounding loses nothing on the way.
      for (const Move& m : Pieces(fresh, 0, d, -d / 3)) {
        EXPECT_LE(std::abs(m.dx), 121) << d << " with " << maxLen;
        EXPECT_LE(std::abs(m.dy), 121) << d << " with " << maxLen;
        sumX += m.dx;
        sumY += m.dy;
      }
      EXPECT_EQ(sumX, d);
      EXPECT_EQ(sumY, -d / 3);
    }
}

TEST_F(PipelineTest, PesOutputHalvesLongMovesRoundingHalvesToEven) {
  c.destCode = engine::kPes;
  // Half of 245 is 122.5 and goes to the even 122, leaving 123; half of 243 is 121.5 and also goes
  // to 122, leaving 121. Both pieces keep the move's type, unlike the jumps of the QEP split.
  EXPECT_EQ(Pieces(c, 0, 245, 0), (std::vector<Move>{{0, 122, 0}, {0, 123, 0}}));
  EXPECT_EQ(Pieces(c, 0, 243, 0), (std::vector<Move>{{0, 122, 0}, {0, 121, 0}}));
  EXPECT_EQ(Pieces(c, 1, -245, 0), (std::vector<Move>{{1, -122, 0}, {1, -123, 0}}));
  EXPECT_EQ(Pieces(c, 0, 121, 0), (std::vector<Move>{{0, 121, 0}}));
  // Every long move of the 16-bit range, in either axis, against the
  // rounding of half of it as a real number.
  for (int d = -32768; d <= 32767; ++d) {
    if (d >= -121 && d <= 121) continue;
    // nearbyint rounds ties to even in the default rounding mode. The move is cut only once
    // however long it is: 32767 gives 16384 and 16383.
    const int half = static_cast<int>(std::nearbyint(d / 2.0));
    for (bool inX : {true, false}) {
      Conversion fresh{engine::Module()};
      fresh.destCode = engine::kPes;
      const std::vector<Move> expected = inX ? std::vector<Move>{{0, half, 0}, {0, d - half, 0}}
                                             : std::vector<Move>{{0, 0, half}, {0, 0, d - half}};
      // ASSERT stops at the first wrong length, where EXPECT could report tens of thousands.
      ASSERT_EQ(Pieces(fresh, 0, inX ? d : 0, inX ? 0 : d), expected) << d;
    }
  }
}

TEST_F(PipelineTest, RotationAndMirroring) {
  struct Case {
    int rotate, flip, dx, dy, ex, ey;
  };
  // The last row fixes the order of the two steps: (3, 4) turned clockwise is (4, -3), and
  // mirrored after that (-4, -3). Mirroring first would give (4, 3).
  const Case cases[] = {
      {1, 0, 10, 0, 0, -10}, {2, 0, 10, 0, 0, 10}, {0, 2, 3, 4, 3, -4}, {0, 1, 3, 4, -3, 4}, {1, 1, 3, 4, -4, -3},
  };
  for (const Case& k : cases) {
    Conversion d{engine::Module()};
    d.destCode = engine::kQep;
    d.rotateCode = k.rotate;
    d.flipCode = k.flip;
    EXPECT_EQ(Pieces(d, 0, k.dx, k.dy), (std::vector<Move>{{0, k.ex, k.ey}})) << k.rotate << "/" << k.flip;
  }
}

TEST_F(PipelineTest, PositionsSumsAndExtentsFollowTheMoves) {
  Pieces(c, 0, 30, 20);   // up 20: PosY grows downwards
  Pieces(c, 0, -50, -60);
  EXPECT_EQ(c.posX, -20);
  EXPECT_EQ(c.posY, 40);
  EXPECT_EQ(c.maxPosX, 30);
  EXPECT_EQ(c.minPosX, -20);
  EXPECT_EQ(c.minPosY, -20);
  EXPECT_EQ(c.maxPosY, 40);
  EXPECT_EQ(c.maxSumY, 20);
  EXPECT_EQ(c.minSumY, -40);
  // Two moves give 4 here and one record gives 3 in the CND test, so the count starts from 2.
  EXPECT_EQ(c.recordCount, 4);
  EXPECT_EQ(c.endX, -20);
  EXPECT_EQ(c.endY, 40);
}

TEST_F(PipelineTest, TurnsRequestedByReadersAndHoops) {
  c.sourceRotated = true;  // counter-clockwise
  EXPECT_EQ(Pieces(c, 0, 10, 0), (std::vector<Move>{{0, 0, 10}}));
  Conversion hoop{engine::Module()};
  hoop.destCode = engine::kPes;
  hoop.hoopCode = 6;
  hoop.hoopRotated = true;
  hoop.pesAbsolute = true;  // first PES passes: only hoop 5 turns
  EXPECT_EQ(Pieces(hoop, 0, 10, 0), (std::vector<Move>{{0, 10, 0}}));
  hoop.pesAbsolute = false;
  EXPECT_EQ(Pieces(hoop, 0, 10, 0), (std::vector<Move>{{0, 0, -10}}));
}

TEST_F(PipelineTest, CndRecordsOnlyCount) {
  c.sourceCode = engine::kCnd;
  c.posX = 7;
  // A length of 300 would be split for another source; here it passes whole and adds to the sum
  // while the position stays at 7.
  EXPECT_EQ(Pieces(c, 8, 300, 0), (std::vector<Move>{{8, 300, 0}}));
  EXPECT_EQ(c.posX, 7);
  EXPECT_EQ(c.sumX, 300);
  EXPECT_EQ(c.recordCount, 3);
}

TEST_F(PipelineTest, SumOverflowIsARuntimeError) {
  // 32700 + 100 is 32800, past the 16-bit maximum of 32767.
  c.sumX = 32700;
  c.recordType = 0;
  c.deltaX = 100;
  EXPECT_THROW(engine::RunPipeline(c), rt::RuntimeError);
}

TEST_F(PipelineTest, EndPositionsReachTheLimitsOfThe32BitRangeAndNoFurther) {
  struct Case {
    // The start is held in 64 bits so that a row can begin right at the edge of the 32-bit range.
    int64_t startX, startY;
    int dx, dy;
    bool overflows;
  };
  const Case cases[] = {
      {2147483646, 0, 1, 0, false},    // lands on the largest end position
      {2147483647, 0, 1, 0, true},     // one past it
      {0, -2147483647, 0, 1, false},   // Y grows downwards: +1 up takes it to the smallest
      {0, -2147483648LL, 0, 1, true},
      {-2147483647, 0, -1, 0, false},
      {-2147483648LL, 0, -1, 0, true},
  };
  for (const Case& k : cases) {
    Conversion d{engine::Module()};
    d.destCode = engine::kQep;
    d.sourceCode = engine::kQep;
    d.posX = k.startX;
    d.posY = k.startY;
    d.deltaX = static_cast<int16_t>(k.dx);
    d.deltaY = static_cast<int16_t>(k.dy);
    if (k.overflows) {
      // EXPECT_THROW would check only the type; catching the error here lets the test check its
      // number too.
      try {
        engine::RunPipeline(d);
        ADD_FAILURE() << k.startX << "," << k.startY << " did not overflow";
      } catch (const rt::RuntimeError& e) {
        EXPECT_EQ(e.number(), rt::kOverflow);
      }
    } else {
      engine::RunPipeline(d);
      EXPECT_EQ(d.endX, k.startX + k.dx);
      EXPECT_EQ(d.endY, k.startY - k.dy);
      // The extents start from 0 and not from the start position, so a design that stays at
      // negative X keeps a maximum of 0.
      EXPECT_EQ(d.maxPosX, std::max<int64_t>(0, d.posX));
      EXPECT_EQ(d.minPosY, std::min<int64_t>(0, d.posY));
    }
  }
}

}  // namespace
