/*
 * Checks the encoders and readers of the 3-byte stitch records of DST, DSB, DSZ, KSM and 10o, one
 * format at a time. An encoder takes a record type and a move, Y before X, and gives a
 * TripleRecord; a reader turns one into a DecodedRecord holding type, moves and flags such as
 * newColour, end and skip. The KSM reader also carries a KsmReaderState from record to record, so
 * there the order of calls matters.
 */
#include <gtest/gtest.h>

#include "TajimaRecords.h"

namespace {

using engine::DecodedRecord;
using engine::TripleRecord;

// A DST move is a sum of 1, 3, 9, 27 and 81, each added, subtracted or left out, so 121 is the
// farthest a record reaches on an axis. Both axes share the three bytes, so all 243 x 243 pairs
// are tried to show that neither disturbs the other.
TEST(DstRecord, TernaryRoundTripOverTheWholeRange) {
  for (int x = -121; x <= 121; ++x) {
    for (int y = -121; y <= 121; ++y) {
      TripleRecord record = engine::EncodeDstRecord(0, int16_t(y), int16_t(x));
      int16_t dy = 0, dx = 0;
      engine::DecodeDstRecord(record, dy, dx);
      ASSERT_EQ(dx, x) << "y " << y;
      ASSERT_EQ(dy, y) << "x " << x;
      // These two bits carry no distance and stay set whatever the move.
      ASSERT_EQ(record.byte3 & 0x03, 0x03);
    }
  }
}

// Fixes the place of each digit, which a round trip can't do: encoder and decoder could agree on a
// wrong layout. For X, byte 1 holds 1 and 9, byte 2 holds 3 and 27, byte 3 holds 81. So 41 is 0x0A
// (-1, -9), 0x0A (-3, -27) and 0x07 (+81 and the two fixed bits).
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
  // Y sits in the high bits: 0xA0 is +1 and +9 in byte 1 and +3 and +27 in byte 2, and 0x20 in
  // byte 3 is +81.
  EXPECT_EQ(engine::EncodeDstRecord(0, 121, 0), (TripleRecord{0xA0, 0xA0, 0x23}));
}

// When a digit has both its plus and its minus bit set, the decoder must count both, so they
// cancel, and must still add the record's other digits.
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
  // Type 3 loses its move: 40 and -40 leave no distance bits, only the type in byte 3.
  EXPECT_EQ(engine::EncodeDstRecord(3, 40, -40), (TripleRecord{0, 0, 0x43}));
  EXPECT_EQ(engine::EncodeDstRecord(1, 0, 0), engine::kDstJumpRecord);
  EXPECT_EQ(engine::EncodeDstRecord(2, 0, 0).byte3, 0xC3);
  // Types 2 and 27 share one DST code, so which of them was meant is lost; type 20 below becomes a
  // plain stitch.
  EXPECT_EQ(engine::EncodeDstRecord(27, 0, 0).byte3, 0xC3);
  EXPECT_EQ(engine::EncodeDstRecord(20, 0, 1), (TripleRecord{0x01, 0, 0x03}));
}

// The top two bits of byte 3 give the type: 0x80 is a jump, 0x40 type 3, and both together a
// colour change. The last case shows that the reader doesn't need the two low bits.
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

// Byte 1 holds 0x80, the signs (0x40 for minus Y, 0x20 for minus X) and a kind in the low five
// bits; bytes 2 and 3 are the sizes of Y and X. A jump of Y 121, X -1 is therefore 0x80 + 0x20 + 1
// = 0xA1, then 121 and 1.
TEST(DsbRecord, EncodeAndRead) {
  struct Case {
    int16_t type, dy, dx;
    TripleRecord bytes;
    // Differs from type where the format has no own code: 23 and 30 are read back as 2, and 20 as
    // 0.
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
  // Kind 18 lies just past the colour codes and falls back to a stitch.
  EXPECT_EQ(engine::ReadDsbRecord({0x92, 0, 0}).recordType, 0);
  EXPECT_TRUE(engine::ReadDsbRecord(engine::kDsbEndRecord).end);
}

// DSZ puts the flags last and swaps the sign bits of DSB: 0x20 is minus Y and 0x40 minus X. Y -5,
// X 7 gives 5, 7, 0xA0. Types 24 to 28 have odd kinds from 5 to 13, while 29 has none of its own
// and gets the kind of type 2.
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

// The second argument of ReadDszRecord says whether the destination is QEP. If so, kinds 2, 5, 7,
// 9, 11 and 13 keep their types 23 to 28; otherwise each becomes an ordinary colour change of type
// 2.
TEST(DszRecord, MachineCodesKeptOnlyForQep) {
  struct Case {
    uint8_t kind;
    int16_t qepType;
    bool qepNewColour;
  };
  // Kind 2 is the odd one: for QEP it is type 23 without a new colour, for other destinations a
  // colour change.
  const Case cases[] = {
      {0, 0, false},  {1, 1, false},   {2, 23, false}, {3, 2, true},   {4, 2, true},
      {5, 24, true},  {7, 25, true},   {9, 26, true},  {11, 27, true}, {13, 28, true},
      {14, 2, true},  {15, 2, true},   {16, 0, false}, {19, 2, true},  {20, 0, false}, {31, 0, false},
  };
  for (const Case& c : cases) {
    TripleRecord r{0, 0, uint8_t(0x80 | c.kind)};
    DecodedRecord forQep = engine::ReadDszRecord(r, true);
    EXPECT_EQ(forQep.recordType, c.qepType) << int(c.kind);
    EXPECT_EQ(forQep.newColour, c.qepNewColour) << int(c.kind);
    DecodedRecord other = engine::ReadDszRecord(r, false);
    // Without QEP the colour kinds are 2 to 15 and 19, so 16 and 20 are checked as neighbours that
    // stay stitches.
    bool colour = (c.kind >= 2 && c.kind <= 15) || c.kind == 19;
    EXPECT_EQ(other.recordType, colour ? 2 : c.qepType) << int(c.kind);
    EXPECT_EQ(other.newColour, colour) << int(c.kind);
  }
}

TEST(KsmRecord, ModeRecordsSwitchJumpModeAndTheLastMatchWins) {
  struct Case {
    TripleRecord record;
    bool modeBefore;
    bool skip;
    int16_t type;
    bool modeAfter;
  };
  const Case cases[] = {
      // 97 and 98 without a move only switch the mode; with one they move.
      {{0, 0, 0x97}, false, true, 1, true},   {{0, 0, 0x98}, true, true, 0, false},
      {{1, 2, 0x97}, false, false, 1, true},  {{1, 2, 0x98}, true, false, 0, false},
      {{0, 0, 0x99}, true, false, 0, false},  {{1, 2, 0x87}, false, false, 1, true},
      {{1, 2, 0x80}, true, false, 1, true},   {{1, 2, 0x80}, false, false, 0, false},
      {{1, 2, 0xE0}, false, false, 0, false},
      // A plain record of no move brings the needle down where jumps ended.
      {{0, 0, 0x80}, true, false, 0, true},
  };
  for (const Case& c : cases) {
    engine::KsmReaderState state;
    state.jumpMode = c.modeBefore;
    // Needle codes are treated differently before the first stitch, so the cases start with the
    // design already begun.
    state.begun = true;
    DecodedRecord d = engine::ReadKsmRecord(c.record, state);
    std::string name = std::to_string(c.record.byte1) + " " + std::to_string(c.record.byte3);
    EXPECT_EQ(d.skip, c.skip) << name;
    // A skipped record is dropped by the caller, so its type doesn't matter.
    if (!c.skip) EXPECT_EQ(d.recordType, c.type) << name;
    EXPECT_EQ(state.jumpMode, c.modeAfter) << name;
    EXPECT_FALSE(d.newColour) << name;
  }
}

// 8B to 92, 9D, 9E (the needles of other programs) and our 9B change colour
// after the record's move and leave jump mode on for the travel to the next block.
TEST(KsmRecord, NeedleCodesChangeColourAfterTheirMove) {
  // 0xAB is 0x8B with the minus Y bit, to show that sign bits don't hide the needle code.
  for (uint8_t b3 : {0x8B, 0x8C, 0x90, 0x92, 0x9B, 0x9D, 0x9E, 0xAB}) {
    engine::KsmReaderState state;
    state.begun = true;
    DecodedRecord change = engine::ReadKsmRecord({0, 0, b3}, state);
    EXPECT_EQ(change.recordType, 2) << int(b3);
    EXPECT_TRUE(change.newColour) << int(b3);
    EXPECT_TRUE(state.jumpMode) << int(b3);
    EXPECT_FALSE(state.changeFollows) << int(b3);

    // With a move the code gives two records: the reader returns the stitch and sets
    // changeFollows, and KsmColourChange then returns the change with no move and clears the flag.
    // A caller that didn't ask for it would lose the colour change.
    state = engine::KsmReaderState{};
    state.begun = true;
    DecodedRecord move = engine::ReadKsmRecord({3, 4, uint8_t(b3 | 0x20)}, state);
    EXPECT_EQ(move.recordType, 0) << int(b3);
    EXPECT_EQ(move.deltaY, -3) << int(b3);
    EXPECT_EQ(move.deltaX, 4) << int(b3);
    EXPECT_FALSE(move.newColour) << int(b3);
    ASSERT_TRUE(state.changeFollows) << int(b3);
    DecodedRecord then = engine::KsmColourChange(state);
    EXPECT_EQ(then.recordType, 2);
    EXPECT_TRUE(then.newColour);
    EXPECT_EQ(then.deltaX, 0);
    EXPECT_FALSE(state.changeFollows);
  }
}

// Until a stitch sets begun, a needle code only picks the first colour: it is dropped without a
// move and is a plain jump with one. Counting it as a change would put an empty colour block at
// the start.
TEST(KsmRecord, ANeedleChosenBeforeTheFirstStitchIsNoChange) {
  engine::KsmReaderState state;
  state.jumpMode = true;
  EXPECT_TRUE(engine::ReadKsmRecord({0, 0, 0x8B}, state).skip);
  DecodedRecord moving = engine::ReadKsmRecord({5, 0, 0x8B}, state);
  EXPECT_EQ(moving.recordType, 1);
  EXPECT_FALSE(moving.newColour);
  EXPECT_FALSE(state.changeFollows);
  // 0x98 ends jump mode and moves, so this is the first stitch; the same kind of needle code now
  // counts as a change.
  engine::ReadKsmRecord({1, 1, 0x98}, state);
  EXPECT_TRUE(state.begun);
  EXPECT_TRUE(engine::ReadKsmRecord({0, 0, 0x8C}, state).newColour);
}

TEST(KsmRecord, EndAndUnknownKinds) {
  // The sign bits are ignored here too: 0xA8 and 0xC8 end the design just as 0x88 does.
  for (uint8_t b3 : {0x88, 0xA8, 0xC8}) {
    engine::KsmReaderState state;
    EXPECT_TRUE(engine::ReadKsmRecord({0, 0, b3}, state).end) << int(b3);
  }
  // A code we do not know keeps its move; without one it is dropped.
  for (uint8_t b3 : {0x9C, 0x9F}) {
    engine::KsmReaderState state;
    state.jumpMode = true;
    EXPECT_TRUE(engine::ReadKsmRecord({0, 0, b3}, state).skip) << int(b3);
    DecodedRecord d = engine::ReadKsmRecord({7, 0, b3}, state);
    EXPECT_FALSE(d.skip) << int(b3);
    EXPECT_EQ(d.recordType, 1) << int(b3);
    EXPECT_EQ(d.deltaY, 7) << int(b3);
    EXPECT_TRUE(state.jumpMode);
  }
  engine::KsmReaderState state;
  DecodedRecord move = engine::ReadKsmRecord(engine::KsmMoveRecord(-3, 4), state);
  EXPECT_EQ(move.deltaY, -3);
  EXPECT_EQ(move.deltaX, 4);
}

// Byte 1 holds the flags, with 0x10 for a jump and 0x04 for a colour change; bytes 2 and 3 are the
// sizes of Y and X.
TEST(Record10o, EncodeAndRead) {
  EXPECT_EQ(engine::Encode10oRecord(0, -3, -4), (TripleRecord{0xE0, 3, 4}));
  EXPECT_EQ(engine::Encode10oRecord(1, 3, 4), (TripleRecord{0x90, 3, 4}));
  EXPECT_EQ(engine::Encode10oRecord(2, 0, 0), (TripleRecord{0x85, 0, 0}));
  EXPECT_EQ(engine::Encode10oRecord(20, 0, 1), (TripleRecord{0x80, 0, 1}));
  DecodedRecord colour = engine::Read10oRecord({0x85, 0, 0});
  EXPECT_EQ(colour.recordType, 2);
  EXPECT_TRUE(colour.newColour);
  // Jump and colour bits can stand together: the type is then the jump's, and only newColour tells
  // of the change.
  DecodedRecord both = engine::Read10oRecord({0x94, 2, 1});
  EXPECT_EQ(both.recordType, 1);
  EXPECT_TRUE(both.newColour);
  DecodedRecord neg = engine::Read10oRecord({0xE0, 2, 1});
  EXPECT_EQ(neg.deltaY, -2);
  EXPECT_EQ(neg.deltaX, -1);
}

}  // namespace
