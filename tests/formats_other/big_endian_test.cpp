/*
 * Checks big-endian number coding in memory first, then the same layouts read back from a file.
 * The file test writes ten bytes to a scratch file named after the process id and reads them in
 * order, so each expectation depends on the reads before it having consumed exactly their own
 * width.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

#include "BigEndian.h"
#include "BinaryFile.h"
#include "RuntimeError.h"

using namespace engine;

namespace {

std::string Bytes(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

}  // namespace

TEST(BigEndian, NumbersAsBytesMostSignificantFirst) {
  EXPECT_EQ(Int32ToBytesBE(-46200), Bytes({0xFF, 0xFF, 0x4B, 0x88}));
  EXPECT_EQ(Int32ToBytesBE(16777216), Bytes({0x01, 0x00, 0x00, 0x00}));
  EXPECT_EQ(Int32ToBytesBE(-1), Bytes({0xFF, 0xFF, 0xFF, 0xFF}));
  EXPECT_EQ(Int16ToBytesBE(-1), Bytes({0xFF, 0xFF}));
  // The fraction is dropped, not rounded: 300.9 is stored as 300, which is 0x012C.
  EXPECT_EQ(Int16ToBytesBE(300.9), Bytes({0x01, 0x2C}));
  EXPECT_EQ(BytesToInt16BE(Bytes({0xFF, 0x9C})), -100);
  EXPECT_EQ(BytesToInt32BE(Bytes({0xFF, 0xFF, 0x4B, 0x88})), -46200);
  EXPECT_EQ(BytesToInt32BE(Int32ToBytesBE(123456789)), 123456789);
}

TEST(BigEndian, ValuesOutsideTheirRangeRaise) {
  EXPECT_THROW(Int16ToBytesBE(65536), rt::RuntimeError);
  EXPECT_THROW(Int32ToBytesBE(4294967296.0), rt::RuntimeError);
  // One byte is too short for a 16-bit number, so the length is checked too.
  EXPECT_THROW(BytesToInt16BE("a"), rt::RuntimeError);
}

TEST(BigEndian, FileReadersStopAtTheEnd) {
  auto path = (std::filesystem::temp_directory_path() / ("be-" + std::to_string(::getpid()))).string();
  {
    // The inner scope closes the writer before the file is opened again for reading.
    rt::BinaryFile f(path, rt::BinaryFile::Mode::Create);
    f.Write(Bytes({0x07, 0xFF, 0x9C, 0x00, 0x00, 0x01, 0x00, 'A', 0x00, 'B'}));
  }
  rt::BinaryFile f(path, rt::BinaryFile::Mode::Read);
  EXPECT_EQ(ReadNumberBE(f, 1), 7);
  EXPECT_EQ(ReadNumberBE(f, 2), -100);
  EXPECT_EQ(ReadNumberBE(f, 4), 256);
  // The zero byte between A and B comes back as a space.
  EXPECT_EQ(ReadFixedText(f, 3), "A B");
  try {
    ReadNumberBE(f, 2);
    FAIL();
  } catch (const rt::RuntimeError& e) {
    EXPECT_EQ(e.number(), rt::kInputPastEnd);
  }
  std::remove(path.c_str());
}
