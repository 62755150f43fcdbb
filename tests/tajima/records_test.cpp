#include <gtest/gtest.h>

#include "TajimaRecords.h"

namespace {

using engine::DecodedRecord;
using engine::TripleRecord;

TEST(DstRecord, TernaryRoundTripOverTheWholeRange) {
  for (int x = -121; x <= 121; ++x) {
    for (int y = -121; y <= 121; ++y) {
      TripleRecord record = engine::EncodeDstRecord(0, int16_t(y), int16_t(x));
      int16_t dy = 0, dx = 0;
      engine::DecodeDstRecord(record, dy, dx);
      ASSERT_EQ(dx, x) << "y " << y;
      ASSERT_EQ(dy, y) << "x " << x;
      ASSERT_EQ(record.byte3 & 0x03, 0x03);
    }
  }
}

TEST(DstRecord, DigitsOfKnownMoves) {
  struct Case {
    int16_t deltaX;
    TripleRecord expected;
  };
  // 121 = 81+27+9+3+1, 41 = 81-27-9-3-1, -50 = -81+27+3+1.
  const Case cases[] = {
      {121, {0x05, 0x05, 0x07}},
      {41, {0x0A, 0x0A, 0x07}},
      {-50, {0x01, 0x05, 0x0B}},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::EncodeDstRecord(0, 0, c.deltaX), c.expected) << c.deltaX;
  EXPECT_EQ(engine::EncodeDstRecord(0, 121, 0), (TripleRecord{0xA0, 0xA0, 0x23}));
}

TEST(DstRecord, AnAxisDigitWithBothBitsSetAddsNothing) {
  int16_t dy = 0, dx = 0;
  engine::DecodeDstRecord({0x03, 0x00, 0x03}, dy, dx);  // X +1 and -1
  EXPECT_EQ(dx, 0);
  engine::DecodeDstRecord({0xC0 | 0x04, 0x00, 0x03}, dy, dx);  // Y +1 and -1, X +9
  EXPECT_EQ(dy, 0);
  EXPECT_EQ(dx, 9);
  engine::DecodeDstRecord({0x00, 0x30, 0x33}, dy, dx);  // Y 27 and 81 both ways
  EXPECT_EQ(dy, 0);
}

TEST(DstRecord, TypesOnOutput) {
  EXPECT_EQ(engine::EncodeDstRecord(3, 40, -40), (TripleRecord{0, 0, 0x43}));
  EXPECT_EQ(engine::EncodeDstRecord(1, 0, 0), engine::kDstJumpRecord);
  EXPECT_EQ(engine::EncodeDstRecord(2, 0, 0).byte3, 0xC3);
  EXPECT_EQ(engine::EncodeDstRecord(27, 0, 0).byte3, 0xC3);
  EXPECT_EQ(engine::EncodeDstRecord(20, 0, 1), (TripleRecord{0x01, 0, 0x03}));
}

TEST(DstRecord, TypesOnInput) {
  struct Case {
    uint8_t byte3;
    int16_t type;
    bool newColour;
  };
  const Case cases[] = {{0x03, 0, false}, {0x83, 1, false}, {0xC3, 2, true}, {0x43, 3, false}, {0x00, 0, false}};
  for (const Case& c : cases) {
    DecodedRecord d = engine::ReadDstRecord({0, 0, c.byte3});
    EXPECT_FALSE(d.end);
    EXPECT_EQ(d.recordType, c.type) << int(c.byte3);
    EXPECT_EQ(d.newColour, c.newColour) << int(c.byte3);
  }
  EXPECT_TRUE(engine::ReadDstRecord(engine::kDstEndRecord).end);
}

TEST(DsbRecord, EncodeAndRead) {
  struct Case {
    int16_t type, dy, dx;
    TripleRecord bytes;
    int16_t readType;
  };
  const Case cases[] = {
      {0, 5, 7, {0x80, 5, 7}, 0},       {0, -5, -7, {0xE0, 5, 7}, 0},
      {1, 121, -1, {0xA1, 121, 1}, 1},  {2, 0, 0, {0x88, 0, 0}, 2},
      {23, 0, 0, {0x88, 0, 0}, 2},      {30, 0, 3, {0x8F, 0, 3}, 2},
      {20, 1, 1, {0x80, 1, 1}, 0},
  };
  for (const Case& c : cases) {
    TripleRecord r = engine::EncodeDsbRecord(c.type, c.dy, c.dx);
    EXPECT_EQ(r, c.bytes) << c.type;
    DecodedRecord d = engine::ReadDsbRecord(r);
    EXPECT_EQ(d.recordType, c.readType) << c.type;
    EXPECT_EQ(d.deltaX, c.dx);
    EXPECT_EQ(d.deltaY, c.dy);
  }
  DecodedRecord start = engine::ReadDsbRecord(engine::kDsbStartColourRecord);
  EXPECT_EQ(start.recordType, 2);
  EXPECT_TRUE(start.newColour);
  EXPECT_EQ(engine::ReadDsbRecord({0x91, 0, 0}).recordType, 2);  // kind 17, the last colour code
  EXPECT_EQ(engine::ReadDsbRecord({0x92, 0, 0}).recordType, 0);
  EXPECT_TRUE(engine::ReadDsbRecord(engine::kDsbEndRecord).end);
}

TEST(DszRecord, EncodeAndRead) {
  struct Case {
    int16_t type, dy, dx;
    TripleRecord bytes;
  };
  const Case cases[] = {
      {0, -5, 7, {5, 7, 0xA0}},  {1, 5, -7, {5, 7, 0xC1}}, {2, 0, 0, {0, 0, 0x83}},
      {23, 0, 0, {0, 0, 0x82}},  {24, 0, 0, {0, 0, 0x85}}, {28, 0, 0, {0, 0, 0x8D}},
      {29, 0, 0, {0, 0, 0x83}},  {3, 0, 0, {0, 0, 0x80}},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::EncodeDszRecord(c.type, c.dy, c.dx), c.bytes) << c.type;
  DecodedRecord d = engine::ReadDszRecord({5, 7, 0xE0}, false);
  EXPECT_EQ(d.deltaY, -5);
  EXPECT_EQ(d.deltaX, -7);
  EXPECT_TRUE(engine::ReadDszRecord(engine::kDszEndRecord, false).end);
}

TEST(DszRecord, MachineCodesKeptOnlyForQep) {
  struct Case {
    uint8_t kind;
    int16_t qepType;
    bool qepNewColour;
  };
  const Case cases[] = {
      {0, 0, false},  {1, 1, false},   {2, 23, false}, {3, 2, true},   {4, 2, true},
      {5, 24, true},  {7, 25, true},   {9, 26, true},  {11, 27, true}, {13, 28, true},
      {14, 2, true},  {15, 0, false},  {31, 0, false},
  };
  for (const Case& c : cases) {
    TripleRecord r{0, 0, uint8_t(0x80 | c.kind)};
    DecodedRecord forQep = engine::ReadDszRecord(r, true);
    EXPECT_EQ(forQep.recordType, c.qepType) << int(c.kind);
    EXPECT_EQ(forQep.newColour, c.qepNewColour) << int(c.kind);
    DecodedRecord other = engine::ReadDszRecord(r, false);
    bool colour = c.kind >= 2 && c.kind <= 14;
    EXPECT_EQ(other.recordType, colour ? 2 : c.qepType) << int(c.kind);
    EXPECT_EQ(other.newColour, colour) << int(c.kind);
  }
}

TEST(KsmRecord, TestsRunInOrderSoTheLastMatchWins) {
  struct Case {
    uint8_t byte3;
    bool modeBefore;
    int16_t type;
    bool modeAfter;
    bool newColour;
  };
  const Case cases[] = {
      {0x97, false, 1, true, false},  {0x97, true, 1, true, false},
      {0x98, true, 0, false, false},  {0x98, false, 0, false, false},
      {0x9B, false, 2, true, true},   {0x9B, true, 2, true, true},
      {0x87, false, 1, true, false},  {0x80, true, 1, true, false},
      {0x80, false, 0, false, false}, {0xE0, false, 0, false, false},
  };
  for (const Case& c : cases) {
    bool mode = c.modeBefore;
    DecodedRecord d = engine::ReadKsmRecord({0, 0, c.byte3}, mode);
    EXPECT_EQ(d.recordType, c.type) << std::hex << int(c.byte3) << " mode " << c.modeBefore;
    EXPECT_EQ(mode, c.modeAfter) << std::hex << int(c.byte3);
    EXPECT_EQ(d.newColour, c.newColour) << std::hex << int(c.byte3);
  }
}

TEST(KsmRecord, EndAndSkippedKinds) {
  for (uint8_t b3 : {0x88, 0xA8, 0xC8}) {
    bool mode = false;
    EXPECT_TRUE(engine::ReadKsmRecord({0, 0, b3}, mode).end) << int(b3);
  }
  for (uint8_t b3 : {0x9C, 0x9D, 0x9E, 0x9F}) {
    bool mode = true;
    DecodedRecord d = engine::ReadKsmRecord({0, 0, b3}, mode);
    EXPECT_TRUE(d.skip) << int(b3);
    EXPECT_TRUE(mode);
  }
  bool mode = false;
  DecodedRecord move = engine::ReadKsmRecord(engine::KsmMoveRecord(-3, 4), mode);
  EXPECT_EQ(move.deltaY, -3);
  EXPECT_EQ(move.deltaX, 4);
}

TEST(Record10o, EncodeAndRead) {
  EXPECT_EQ(engine::Encode10oRecord(0, -3, -4), (TripleRecord{0xE0, 3, 4}));
  EXPECT_EQ(engine::Encode10oRecord(1, 3, 4), (TripleRecord{0x90, 3, 4}));
  EXPECT_EQ(engine::Encode10oRecord(2, 0, 0), (TripleRecord{0x85, 0, 0}));
  EXPECT_EQ(engine::Encode10oRecord(20, 0, 1), (TripleRecord{0x80, 0, 1}));
  DecodedRecord colour = engine::Read10oRecord({0x85, 0, 0});
  EXPECT_EQ(colour.recordType, 2);
  EXPECT_TRUE(colour.newColour);
  DecodedRecord both = engine::Read10oRecord({0x94, 2, 1});
  EXPECT_EQ(both.recordType, 1);
  EXPECT_TRUE(both.newColour);
  DecodedRecord neg = engine::Read10oRecord({0xE0, 2, 1});
  EXPECT_EQ(neg.deltaY, -2);
  EXPECT_EQ(neg.deltaX, -1);
}

}  // namespace
