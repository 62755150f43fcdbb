/*
 * Checks number conversion, range checks, text parsing, fixed formatting and the step from errno
 * values to runtime error numbers. Table-driven cases stream the input into the message, so a
 * failing row names itself.
 */
#include <gtest/gtest.h>

#include "Numbers.h"
#include "RuntimeError.h"

using namespace rt;

TEST(Numbers, ConversionsRoundHalvesToEvenAndCheckTheRange) {
  struct { double in; int out; } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {-3.5, -4}, {0.5, 0}, {1.49, 1}, {32767.4, 32767}};
  for (auto c : cases) EXPECT_EQ(CInt(c.in), c.out) << c.in;
  EXPECT_EQ(CLng(2147483647.0), 2147483647);
  // 32767.5 goes to the even 32768 and -32768.6 to -32769, each one past the 16-bit range, whereas
  // 32767.4 in the table still fits.
  for (double bad : {32767.5, -32768.6, 1e300}) {
    try {
      CInt(bad);
      // Without this a conversion that returned a value would pass unnoticed.
      ADD_FAILURE() << bad;
    } catch (const RuntimeError& e) {
      EXPECT_EQ(e.number(), 6);
      EXPECT_EQ(e.description(), "Overflow");
    }
  }
  EXPECT_THROW(CheckInt16(32768), RuntimeError);
  EXPECT_EQ(CheckInt16(-32768), -32768);
  EXPECT_EQ(Fix(-12.9), -12);
  EXPECT_EQ(Int(-12.1), -13);
}

// Blanks between digits are skipped, and reading stops where the number cannot go on, so "5e"
// gives 5.
TEST(Numbers, ValReadsTheLeadingNumber) {
  struct { const char* in; double out; } cases[] = {
      {"", 0}, {"abc", 0}, {"  12 34", 1234}, {"12abc", 12}, {"-3.5", -3.5}, {"1e3", 1000},
      {"&HFF", 255}, {"&HFFFF", -1}, {"&O17", 15}, {"1.2.3", 1.2}, {"+7", 7}, {"5e", 5}};
  for (auto c : cases) EXPECT_DOUBLE_EQ(Val(c.in), c.out) << c.in;
}

TEST(Numbers, FormatFixedRoundsHalvesAwayFromZero) {
  EXPECT_EQ(FormatFixed(2.5, 0), "3");
  EXPECT_EQ(FormatFixed(-2.5, 0), "-3");
  EXPECT_EQ(FormatFixed(0.125, 2), "0.13");
  EXPECT_EQ(FormatFixed(-0.001, 2), "0.00");
  EXPECT_EQ(FormatFixed(123.4, 0), "123");
}

TEST(RuntimeErrors, CarryTheRuntimeTexts) {
  EXPECT_EQ(ErrorText(53), "File not found");
  EXPECT_EQ(ErrorText(457), "This key is already associated with an element of this collection");
  EXPECT_EQ(ErrorNumberOfErrno(ENOENT), 53);
  EXPECT_EQ(ErrorNumberOfErrno(ENOSPC), 61);
  EXPECT_EQ(ErrorNumberOfErrno(EACCES), 70);
}
