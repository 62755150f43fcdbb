/*
 * Pins down string positions, trimming and a collection with case-blind keys, including the error
 * numbers it raises.
 */
#include <gtest/gtest.h>

#include "KeyedCollection.h"
#include "RuntimeError.h"
#include "Strings.h"

using namespace rt;

TEST(Strings, PositionsCountFromOne) {
  EXPECT_EQ(Mid("abcdef", 2, 3), "bcd");
  // A start past the end gives an empty string and an overlong length is cut, but a start of 0
  // raises an error.
  EXPECT_EQ(Mid("abc", 5), "");
  EXPECT_EQ(Mid("abc", 3, 10), "c");
  EXPECT_THROW(Mid("abc", 0), RuntimeError);
  EXPECT_EQ(InStr("a.b.c", "."), 2);
  // The start only moves where the search begins; the result still counts from the beginning of
  // the text.
  EXPECT_EQ(InStr("a.b.c", ".", 3), 4);
  EXPECT_EQ(InStr("abc", "x"), 0);
  EXPECT_EQ(InStrRev("a.b.c", "."), 4);
  EXPECT_EQ(Right("abc", 5), "abc");
  EXPECT_EQ(Trim("  a b  "), "a b");
  EXPECT_EQ(Trim("\ta\t"), "\ta\t");  // the runtime trims blanks only
  EXPECT_TRUE(EndsWithNoCase("rose.DsT", ".dst"));
  EXPECT_THROW(ByteAt("ab", 2), RuntimeError);
}

TEST(KeyedCollection, KeysIgnoreCaseAndErrorsHaveTheRuntimeNumbers) {
  KeyedCollection<int> c;
  c.Add("Red", 1);
  c.Add("blue", 2);
  EXPECT_EQ(c.Item("RED"), 1);
  try {
    c.Add("red", 3);
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 457);
  }
  try {
    c.Item("green");
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 5);
  }
  c.RemoveFirst();
  EXPECT_FALSE(c.Contains("red"));
  // One entry is left, so the refused Add of "red" stored nothing.
  EXPECT_EQ(c.Count(), 1);
  c.Add("red", 4);  // a removed key can come back
  EXPECT_EQ(c.Item("Red"), 4);
}
