/*
 * Checks the conversions of Variant between booleans, numbers, texts and byte strings, comparing
 * results directly and failures by the error number that comtest::ErrorNumberOf gets from a
 * lambda.
 */
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "Variant.h"

using com::Variant;

TEST(Variant, BooleanTrueIsMinusOneAsTheRuntimeHasIt) {
  EXPECT_EQ(Variant::Boolean(true).ToInt16(), -1);
  EXPECT_EQ(Variant::Boolean(false).ToInt32(), 0);
  EXPECT_EQ(Variant::Boolean(true).Text(), "True");
  EXPECT_TRUE(Variant::Int16(5).ToBool());
  EXPECT_TRUE(Variant::String("true").ToBool());
  EXPECT_FALSE(Variant().ToBool());
}

TEST(Variant, NumbersConvertWithHalvesToEvenAndOverflow) {
  // Both halves go to the even neighbour, 2.5 to 2 and 3.5 to 4; rounding halves up would give 3
  // for the first.
  EXPECT_EQ(Variant::Double(2.5).ToInt16(), 2);
  EXPECT_EQ(Variant::Double(3.5).ToInt16(), 4);
  EXPECT_EQ(Variant::String(" 121 ").ToInt16(), 121);
  EXPECT_EQ(Variant::Long(70000).ToInt32(), 70000);
  EXPECT_EQ(comtest::ErrorNumberOf([] { Variant::Long(70000).ToInt16(); }), rt::kOverflow);
  EXPECT_EQ(comtest::ErrorNumberOf([] { Variant::String("12abc").ToInt16(); }), rt::kTypeMismatch);
  EXPECT_EQ(comtest::ErrorNumberOf([] { Variant::String("").ToInt16(); }), rt::kTypeMismatch);
  EXPECT_EQ(comtest::ErrorNumberOf([] { Variant::Missing().ToInt16(); }), rt::kTypeMismatch);
}

TEST(Variant, TextsAndByteArraysKeepEveryByte) {
  // The explicit length 4 keeps the leading zero byte; built from the plain literal, the string
  // would be empty.
  std::string bytes("\0\xff\x80x", 4);
  EXPECT_EQ(Variant::Bytes(bytes).ToBytes(), bytes);
  EXPECT_EQ(Variant::Bytes(bytes).ToString(), bytes);
  EXPECT_EQ(Variant::Double(0.1).Text(), "0.1");
  EXPECT_EQ(Variant::Int16(-40).Text(), "-40");
  EXPECT_EQ(Variant().Text(), "");
  EXPECT_EQ(comtest::ErrorNumberOf([] { Variant::Int16(1).ToObject(); }), rt::kTypeMismatch);
  EXPECT_FALSE(Variant::Missing().ToObject());
}
