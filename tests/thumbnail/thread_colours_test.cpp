#include <gtest/gtest.h>

#include "ThreadColours.h"
#include "ThreadTables.h"

using namespace thumb;

// Numbers a table does not hold never read past it: JEF and SEW numbers fall
// back to thread 1 and PES numbers to thread 20, as the engine converts them;
// default colours start over.
TEST(ThreadColoursTest, NumbersOutsideATableFallBack) {
  const auto jefCount = static_cast<int32_t>(threads::JefThreads.size());
  for (int32_t outside : {0, -3, jefCount + 1, 255})
    EXPECT_EQ(JefThreadColour(outside), JefThreadColour(1)) << outside;
  EXPECT_NE(JefThreadColour(jefCount), JefThreadColour(1));
  const auto pecCount = static_cast<int32_t>(threads::PecThreads.size());
  EXPECT_EQ(PecThreadColour(pecCount + 1), PecThreadColour(1));
  EXPECT_EQ(PecThreadColour(pecCount + 2), PecThreadColour(2));
  for (int32_t outside : {0, pecCount + 1, 255})
    EXPECT_EQ(PesThreadColour(outside), PecThreadColour(20)) << outside;
  EXPECT_EQ(PesThreadColour(pecCount), PecThreadColour(pecCount));
}

// The control draws PES thread numbers from the engine's own table.
TEST(ThreadColoursTest, PesThreadsAreTheEnginesTable) {
  for (const threads::ThreadColour& t : threads::PecThreads)
    EXPECT_EQ(PesThreadColour(t.number), Rgb(t.red, t.green, t.blue)) << t.number;
  EXPECT_EQ(PesThreadColour(30), Rgb(106, 28, 138));  // violet
}
