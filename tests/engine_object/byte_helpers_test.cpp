/*
 * Checks conversions between numbers and little-endian bytes, the format code taken from the end
 * of a path, and the palette lookup, mostly against literal values. Calls expected to fail run
 * inside a lambda, and the error number they raise is compared with rt::kInvalidArgument.
 */
#include <gtest/gtest.h>

#include "../com/TestSupport.h"
#include "ByteHelpers.h"
#include "ModuleState.h"
#include "RuntimeError.h"

using namespace engine;

namespace {
// Appends byte by byte, so zero bytes are kept; a plain string literal would be cut at the first
// one.
std::string B(std::initializer_list<int> bytes) {
  std::string s;
  for (int b : bytes) s += static_cast<char>(b);
  return s;
}
}  // namespace

TEST(ByteHelpers, Int16ToBytesTruncatesTowardZeroAndWrapsBelowMinus32768) {
  const struct {
    double value;
    std::string bytes;
  } cases[] = {{0, B({0, 0})},          {-1, B({0xFF, 0xFF})},    {320, B({0x40, 0x01})},
               {-170, B({0x56, 0xFF})}, {12.9, B({0x0C, 0x00})},  {-12.9, B({0xF4, 0xFF})},
               {65535, B({0xFF, 0xFF})}, {-40000, B({0xC0, 0x63})}, {-65536, B({0, 0})}};
  // Negative values wrap modulo 65536: -40000 + 65536 = 25536 = 0x63C0, stored low byte first as
  // C0 63.
  for (const auto& c : cases) EXPECT_EQ(Int16ToBytes(c.value), c.bytes) << c.value;
  // 65535 and -65536 still convert in the table above; one step past either end is an error.
  EXPECT_EQ(comtest::ErrorNumberOf([] { Int16ToBytes(65536); }), rt::kInvalidArgument);
  EXPECT_EQ(comtest::ErrorNumberOf([] { Int16ToBytes(-65537); }), rt::kInvalidArgument);
}

TEST(ByteHelpers, BytesToIntegersAreSignedLittleEndian) {
  EXPECT_EQ(BytesToInt16(B({0xFF, 0x7F})), 32767);
  EXPECT_EQ(BytesToInt16(B({0x00, 0x80})), -32768);
  EXPECT_EQ(BytesToInt16(B({0x56, 0xFF})), -170);
  EXPECT_EQ(BytesToInt32(B({0xFF, 0xFF, 0xFF, 0x7F})), 2147483647.0);
  EXPECT_EQ(BytesToInt32(B({0, 0, 0, 0x80})), -2147483648.0);
  EXPECT_EQ(Int32ToBytes(-16777216), B({0, 0, 0, 0xFF}));
  EXPECT_EQ(Int32ToBytes(16777216), B({0, 0, 0, 1}));
  EXPECT_EQ(Int32ToBytes(512), B({0, 2, 0, 0}));
  EXPECT_EQ(Int32ToBytes(2.5), B({2, 0, 0, 0}));  // halves to even, unlike Int16ToBytes
  EXPECT_EQ(Int32ToBytes(-1), B({0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(comtest::ErrorNumberOf([] { BytesToInt16("\x01"); }), rt::kInvalidArgument);  // never reads past a short string
}

TEST(ByteHelpers, FormatCodeOfFileReadsTheLastThreeCharactersWithoutCase) {
  const struct {
    const char* path;
    int16_t code;
  } cases[] = {{"/d/a.dst", 0},   {"/d/a.10o", 10},  {"/d/a.u05", 17}, {"/d/a.DST1", -2}, {"/d/a   ", 11},
               {"/d/a.uqp", 17},  {"/d/a.vp3", 27},  {"/d/a.T05", 26}, {"/d/a.qcd", 8},   {"/d/a.txt", -2},
               {"U", 17},         {"", -2},          {"/d/a.Pes", 18}, {"/d/a.hus", 21}};
  // No dot is needed: "U" alone gives 17, and three trailing spaces give 11. "DST1" ends in "ST1",
  // which matches nothing and gives -2. Zero is a real code, for dst, so it cannot serve as a test
  // for failure.
  for (const auto& c : cases) EXPECT_EQ(FormatCodeOfFile(c.path), c.code) << c.path;
  EXPECT_EQ(FileNameOfPath("/d/sub/a.dst"), "a.dst");
  EXPECT_EQ(FileNameOfPath("a.dst"), "a.dst");
  EXPECT_EQ(FileNameOfPath("/d/"), "");
}

TEST(ByteHelpers, PaletteComponentNeverReadsOutsideTheSourcePalette) {
  const std::string palette = B({10, 20, 30, 40, 50, 250});
  EXPECT_EQ(PaletteComponent(palette, 1, 1), 10);
  // Component and colour both count from 1: component 3 of colour 2 is at offset (2 - 1) * 3 + (3
  // - 1) = 5, the last byte.
  EXPECT_EQ(PaletteComponent(palette, 3, 2), 250);
  EXPECT_EQ(PaletteComponent(palette, 4, 1), 0);  // another component gives the empty value
  EXPECT_EQ(comtest::ErrorNumberOf([&] { PaletteComponent(palette, 1, 3); }), rt::kInvalidArgument);
  EXPECT_EQ(comtest::ErrorNumberOf([&] { PaletteComponent(palette, 2, 0); }), rt::kInvalidArgument);
  const std::string cutShort = B({1, 2});  // a palette cut short inside a colour
  // Component 3 of colour 1 needs offset 2, just past these two bytes.
  EXPECT_EQ(comtest::ErrorNumberOf([&] { PaletteComponent(cutShort, 3, 1); }), rt::kInvalidArgument);
}
