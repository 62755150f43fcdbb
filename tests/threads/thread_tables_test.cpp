/*
 * Checks the thread colour tables of five formats and the two ways into them: FindThread, by
 * number, and the nearest-colour searches, by red, green and blue. The first test fixes each
 * table's size and numbering, which the other lookups build on. The searches write the colour they
 * found back into their arguments.
 */
#include "ThreadTables.h"

#include <gtest/gtest.h>

namespace {

using threads::ThreadColour;

struct TableShape {
  const char* name;
  std::span<const ThreadColour> table;
  int firstNumber;
  size_t count;
};

// Files refer to threads by number, so a missing or moved entry would shift the colours after it.
// Number is index plus firstNumber: PCM runs from 0 to 15, the others start at 1.
TEST(ThreadTables, EachTableIsNumberedWithoutGaps) {
  const TableShape shapes[] = {
      {"Pec", threads::PecThreads, 1, 94}, {"Jef", threads::JefThreads, 1, 78},
      {"Pcm", threads::PcmThreads, 0, 16}, {"Hus", threads::HusThreads, 1, 29},
      {"Shv", threads::ShvThreads, 1, 44},
  };
  for (const TableShape& s : shapes) {
    ASSERT_EQ(s.table.size(), s.count) << s.name;
    for (size_t i = 0; i < s.table.size(); ++i) EXPECT_EQ(s.table[i].number, s.firstNumber + int(i)) << s.name;
  }
}

TEST(ThreadTables, SpotValuesAndLookupTexts) {
  const ThreadColour* first = threads::FindThread(threads::PecThreads, 1);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(threads::ThreadKeyText(*first), "1");
  // The text is red, green and blue as three digits each, padded with zeros: 14, 31, 124.
  EXPECT_EQ(threads::ThreadValueText(*first), "014031124");
  EXPECT_EQ(threads::ThreadValueText(*threads::FindThread(threads::PecThreads, 94)), "255170255");
  EXPECT_EQ(threads::ThreadValueText(*threads::FindThread(threads::PecThreads, 30)), "106028138");  // violet
  EXPECT_EQ(threads::ThreadValueText(*threads::FindThread(threads::JefThreads, 78)), "227190129");
  EXPECT_EQ(threads::ThreadValueText(*threads::FindThread(threads::PcmThreads, 0)), "000000000");
  EXPECT_EQ(threads::ThreadValueText(*threads::FindThread(threads::HusThreads, 29)), "175090010");
  EXPECT_EQ(threads::ThreadValueText(*threads::FindThread(threads::ShvThreads, 44)), "132032000");
  EXPECT_EQ(threads::FindThread(threads::PecThreads, 0), nullptr);
  // PCM has 16 threads but counts from 0, so 16 is already past its end; a number outside the
  // table gives null.
  EXPECT_EQ(threads::FindThread(threads::PcmThreads, 16), nullptr);
}

struct NearestCase {
  const char* name;
  // The three colour parts are passed by reference and serve as both input and result.
  int16_t (*search)(int16_t&, int16_t&, int16_t&);
  int16_t red, green, blue;
  int16_t expected;
  int16_t expectedRed, expectedGreen, expectedBlue;
};

// PEC, JEF and PCM searches return the thread's number, so violet gives 30, the same as in the
// lookup test. The near red case, 240, 20, 30, is in no table entry's exact colour and is replaced
// by 237, 23, 31.
TEST(ThreadTables, NearestThreadReturnsNumberAndReplacesColour) {
  const NearestCase cases[] = {
      {"pec black", threads::NearestPecThread, 0, 0, 0, 20, 0, 0, 0},
      {"pec white", threads::NearestPecThread, 255, 255, 255, 29, 240, 240, 240},
      {"jef black", threads::NearestJefThread, 0, 0, 0, 1, 0, 0, 0},
      {"pcm black", threads::NearestPcmThread, 0, 0, 0, 0, 0, 0, 0},
      {"pcm red", threads::NearestPcmThread, 255, 0, 0, 8, 255, 0, 0},
      {"pcm blue", threads::NearestPcmThread, 0, 0, 255, 2, 0, 0, 255},
      // HUS and SHV give the 0-based index their files store.
      {"hus red", threads::NearestHusThread, 255, 0, 0, 3, 255, 0, 0},
      {"hus blue", threads::NearestHusThread, 0, 0, 255, 1, 0, 0, 255},
      // Entries 30 to 33, 40 and 41 are all 192,192,192: the lowest wins.
      {"shv silver", threads::NearestShvThread, 192, 192, 192, 29, 192, 192, 192},
      {"pec near red", threads::NearestPecThread, 240, 20, 30, 5, 237, 23, 31},
      {"pec violet", threads::NearestPecThread, 106, 28, 138, 30, 106, 28, 138},
  };
  for (const NearestCase& c : cases) {
    // Copies, because the search overwrites what it is given.
    int16_t r = c.red, g = c.green, b = c.blue;
    EXPECT_EQ(c.search(r, g, b), c.expected) << c.name;
    EXPECT_EQ(r, c.expectedRed) << c.name;
    EXPECT_EQ(g, c.expectedGreen) << c.name;
    EXPECT_EQ(b, c.expectedBlue) << c.name;
  }
}

}  // namespace
