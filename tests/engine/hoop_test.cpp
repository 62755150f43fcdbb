/*
 * Drives the PES, SEW and JEF hoop checks on a Conversion filled by hand, so no design file is
 * involved. Design() sets the size fields, the engine call picks a hoop or a turn, and the outcome
 * is read back from two places: codes and flags in the Conversion, texts in the module state. That
 * state is shared through engine::Module(), so the fixture resets it before and after each test.
 */
#include <gtest/gtest.h>

#include "Conversion.h"
#include "FormatSteps.h"
#include "HoopChecks.h"
#include "ModuleState.h"

namespace {

using engine::Conversion;

Conversion Design(int w, int h, int plusX, int minusX, int plusY, int minusY) {
  Conversion c{engine::Module()};
  c.headerWidth = static_cast<int16_t>(w);
  c.headerHeight = static_cast<int16_t>(h);
  c.plusX = static_cast<int16_t>(plusX);
  c.minusX = static_cast<int16_t>(minusX);
  c.plusY = static_cast<int16_t>(plusY);
  c.minusY = static_cast<int16_t>(minusY);
  return c;
}

// Splits each side so that the two extents add up to it also when it is odd: 1251 gives 625 and
// 626.
Conversion Design(int w, int h) { return Design(w, h, w / 2, w - w / 2, h / 2, h - h / 2); }

class HoopTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Module() = engine::ModuleState{}; }
  void TearDown() override { engine::Module() = engine::ModuleState{}; }
};

TEST_F(HoopTest, PesHoopChoiceAndSizeText) {
  struct Case {
    int w, h, px, mx, py, my;
    int code;
    bool rotated;
    const char* size;
  };
  const Case cases[] = {
      {1000, 1000, 500, 500, 500, 500, 4, false, "100mm x 100mm"},
      {1700, 1200, 900, 800, 650, 550, 5, true, "130mm x 180mm"},
      {1200, 1700, 600, 600, 900, 800, 5, false, "180mm x 130mm"},
      {1200, 1700, 700, 500, 900, 800, 6, false, "260mm x 160mm"},  // an extent beyond 650
      {2500, 1500, 1250, 1250, 750, 750, 6, true, "160mm x 260mm"},
      {2000, 2800, 1000, 1000, 1400, 1400, 6, true, "200x300"},
      {1500, 2800, 750, 750, 1400, 1400, 6, false, "200x300"},
  };
  for (const Case& k : cases) {
    Conversion c = Design(k.w, k.h, k.px, k.mx, k.py, k.my);
    engine::ChoosePesHoop(c);
    engine::CheckPesHoop(c);
    EXPECT_EQ(c.hoopCode, k.code) << k.w << "x" << k.h;
    EXPECT_EQ(c.hoopRotated, k.rotated) << k.w << "x" << k.h;
    EXPECT_EQ(engine::Module().hoopSize, k.size) << k.w << "x" << k.h;
  }
}

TEST_F(HoopTest, PesTooBigForEveryHoopIsRefusedWithItsText) {
  Conversion c = Design(2100, 2100);
  // The text set here must be gone afterwards: a refusal replaces the message and does not append
  // to it.
  engine::Module().errorMessage = "|earlier";
  engine::ChoosePesHoop(c);
  EXPECT_THROW(engine::CheckPesHoop(c), engine::ConversionRefused);
  EXPECT_EQ(c.result, -100);
  EXPECT_EQ(engine::Module().errorMessage, "PES Design to big for hoops: H: 2100, W: 2100");
}

TEST_F(HoopTest, SewTurnsTallDesignsAndRefusesLargeOnes) {
  Conversion tall = Design(800, 950);
  engine::CheckSewHoop(tall);
  EXPECT_TRUE(tall.sewRotated);

  Conversion fits = Design(900, 900);
  engine::CheckSewHoop(fits);
  EXPECT_FALSE(fits.sewRotated);

  struct Case {
    int w, h;
    const char* text;
  };
  // The texts name H before W, while the rows give the width first.
  const Case refused[] = {
      {950, 950, "SEW Design to big for hoops: H: 950, W: 950"},
      {800, 1300, "SEW Design to big to rotate for hoops: H: 1300, W: 800"},
      {1251, 100, "SEW Design to big to rotate for hoops: H: 100, W: 1251"},
  };
  // The message is not reset between rows, so each refusal must overwrite the text of the one
  // before.
  for (const Case& k : refused) {
    Conversion c = Design(k.w, k.h);
    EXPECT_THROW(engine::CheckSewHoop(c), engine::ConversionRefused);
    EXPECT_EQ(c.result, -100);
    EXPECT_EQ(engine::Module().errorMessage, k.text);
  }
}

TEST_F(HoopTest, JefTakesTheLastHoopTheDesignFitsAndWarnsWhenTooBig) {
  struct Case {
    int w, h, code, result;
  };
  // 400 x 400 is smaller than the 1000 x 1000 that gets code 0, yet takes 1, so a later match
  // wins. 2400 x 100 keeps code 29 and only adds the warning result.
  const Case cases[] = {
      {1200, 1050, 3, 0}, {1000, 1000, 0, 0}, {400, 400, 1, 0}, {1300, 1900, 2, 0},
      {2000, 2200, 28, 0}, {2000, 2900, 29, 0}, {2300, 100, 29, 0}, {2400, 100, 29, -101},
  };
  for (const Case& k : cases) {
    // Without a warning this text has to survive, which shows that a fitting design leaves the
    // message alone.
    engine::Module().errorMessage = "|before";
    Conversion c = Design(k.w, k.h);
    engine::CheckJefHoop(c);
    EXPECT_EQ(c.hoopCode, k.code) << k.w << "x" << k.h;
    EXPECT_EQ(c.result, k.result) << k.w << "x" << k.h;
    EXPECT_EQ(engine::Module().errorMessage, k.result ? "Design to big for hoops" : "|before");
  }
}

}  // namespace
