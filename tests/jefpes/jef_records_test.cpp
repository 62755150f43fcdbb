/*
 * Checks the JEF header builder, the thread number lookup and the two record coders on byte
 * strings held in memory. The encoder carries pending jumps from one call to the next and changes
 * trim and count through its arguments, so the steps of its test depend on their order. The reader
 * pulls single bytes through a callback until no further record can be read.
 */
#include <gtest/gtest.h>

#include "TestBytes.h"
#include "ByteHelpers.h"
#include "jef.h"

using namespace engine;

namespace {

std::vector<jef::Record> ReadAll(const std::string& data) {
  size_t at = 0;
  // The cast keeps a data byte of 0xFF at 255, apart from the -1 that marks the end.
  auto next = [&] { return at < data.size() ? static_cast<unsigned char>(data[at++]) : -1; };
  std::vector<jef::Record> out;
  jef::Record r;
  while (jef::ReadRecord(next, r)) out.push_back(r);
  return out;
}

}  // namespace

TEST(JefRecords, HeaderCarriesTheFixedFields) {
  const std::string h = jef::Header(3, 28);
  ASSERT_EQ(h.size(), 116u + 24u);
  EXPECT_EQ(BytesToInt32(h.substr(0, 4)), 140);
  EXPECT_EQ(BytesToInt32(h.substr(4, 4)), 10);
  EXPECT_EQ(h.substr(8, 14), "20020207223337");
  EXPECT_EQ(BytesToInt32(h.substr(32, 4)), 28);
  EXPECT_EQ(h.substr(52, 32), std::string(32, '\xFF'));
  const int bounds[] = {303, 680, 103, 480, 303, 680, 103, 480};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(BytesToInt32(h.substr(84 + 4 * i, 4)), bounds[i]);
  EXPECT_EQ(h.substr(116), std::string(24, '\0'));
}

// Places count from 1: place 2 of 05 4E is 0x4E, or 78, and a place past the end of the string
// gives 1.
TEST(JefRecords, ThreadNumbersFallBackToTheDefault) {
  EXPECT_EQ(jef::ThreadNumberOf("\x05\x4E", 2), 78);
  EXPECT_EQ(jef::ThreadNumberOf("\x05", 2), 1);
  EXPECT_EQ(jef::ThreadNumberOf("", 1), 1);
}

TEST(JefRecords, EncoderGathersJumpsAndCountsUnits) {
  jef::RecordEncoder enc;
  bool trim = false;
  int32_t count = 0;
  // Jump, jump, stitch: the jumps come out in front of the stitch.
  auto a = enc.Encode(1, 1, 2, true, trim, count);
  auto b = enc.Encode(1, 3, 4, true, trim, count);
  EXPECT_TRUE(a.done && b.done);
  EXPECT_EQ(a.bytes + b.bytes, "");
  EXPECT_EQ(count, -2);
  auto s = enc.Encode(0, 5, -6, true, trim, count);
  EXPECT_FALSE(s.done);
  // The two held jumps make 8 bytes, four pairs, so count climbs from -2 to 2; done is false
  // because the stitch's own move is not among these bytes.
  EXPECT_EQ(s.bytes, Bytes({0x80, 0x02, 1, 2, 0x80, 0x02, 3, 4}));
  EXPECT_EQ(count, 2);
  // A colour change from QEP is written whole; from another source the frame adds the move.
  auto q = enc.Encode(2, 2, 3, true, trim, count);
  EXPECT_TRUE(q.done);
  EXPECT_EQ(q.bytes, Bytes({0x02, 0x03, 0x80, 0x01, 0x00, 0x00}));
  auto o = enc.Encode(2, 2, 3, false, trim, count);
  EXPECT_FALSE(o.done);
  EXPECT_EQ(o.bytes, Bytes({0x80, 0x01}));
  // A trim is withheld.
  trim = true;
  int32_t before = count;
  EXPECT_TRUE(enc.Encode(20, 0, 0, true, trim, count).done);
  EXPECT_FALSE(trim);
  EXPECT_EQ(count, before - 1);
}

TEST(JefRecords, ReaderTakesControlPairsBeforeTheMove) {
  // 80 10 ends the data, so the 01 01 behind it gives no fifth record.
  auto records = ReadAll(Bytes({0x80, 0x02, 0x05, 0xFB, 0x10, 0x20, 0x80, 0x01, 0x00, 0x00, 0x80, 0x40,
                                0x80, 0x10, 0x01, 0x01}));
  ASSERT_EQ(records.size(), 4u);
  EXPECT_EQ(records[0].type, 1);
  EXPECT_EQ(records[0].deltaX, 5);
  EXPECT_EQ(records[0].deltaY, -5);
  EXPECT_EQ(records[1].type, 0);
  EXPECT_EQ(records[2].type, 2);
  EXPECT_EQ(records[2].colourChanges, 1);
  EXPECT_EQ(records[3].deltaX, 128);  // an unknown control pair is a move of unsigned bytes
  EXPECT_EQ(records[3].deltaY, 0x40);
  EXPECT_EQ(ReadAll(Bytes({0x10, 0x20, 0x30})).size(), 1u);  // a half pair at the end is dropped
}
