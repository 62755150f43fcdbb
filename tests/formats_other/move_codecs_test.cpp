// The record codings of EXP, VST, XXX, EMD and extensionless designs.
#include <gtest/gtest.h>

#include "RuntimeError.h"
#include "TestBytes.h"
#include "emd.h"
#include "exp.h"
#include "noext.h"
#include "vst.h"
#include "xxx.h"

using namespace engine;
using namespace engine::formats;
using testbytes::Bytes;

namespace {

template <typename Reader>
std::vector<ReadMove> ReadAll(const std::string& bytes, Reader read) {
  testbytes::TempFolder folder;
  rt::BinaryFile f = folder.Open("design", bytes);
  std::vector<ReadMove> moves;
  ReadMove m;
  while (read(f, m) == ReadResult::Record) moves.push_back(m);
  return moves;
}

void ExpectMove(const ReadMove& m, int type, int dx, int dy, int newBlocks = 0) {
  EXPECT_EQ(m.type, type);
  EXPECT_EQ(m.dx, dx);
  EXPECT_EQ(m.dy, dy);
  EXPECT_EQ(m.newBlocks, newBlocks);
}

}  // namespace

TEST(Exp, EncodesControlPairsBeforeTheMove) {
  bool trim = false;
  EXPECT_EQ(EncodeExpRecord(kStitch, 5, -3, false, trim), Bytes({5, 0xFD}));
  EXPECT_EQ(EncodeExpRecord(kColourChange, 0, 0, false, trim), Bytes({0x80, 0x01, 0, 0}));
  EXPECT_EQ(EncodeExpRecord(26, 0, 0, false, trim), Bytes({0x80, 0x01, 0, 0}));
  EXPECT_EQ(EncodeExpRecord(kDstFlag40, 1, 1, false, trim), Bytes({0x80, 0x80, 1, 1}));
  EXPECT_EQ(EncodeExpRecord(kStitch, 1, 1, true, trim), Bytes({0x80, 0x04, 1, 1}));
  trim = true;
  EXPECT_EQ(EncodeExpRecord(kStitch, 1, 1, false, trim), Bytes({0x80, 0x04, 1, 1}));
  EXPECT_FALSE(trim);
}

TEST(Exp, ReadsControlPairsDroppedPairsAndMoves) {
  auto moves = ReadAll(Bytes({0x80, 0x80, 0x12, 0x34, 0x56, 0x78, 0x80, 0x00, 0x80, 0x01, 0x80, 0x04, 3, 4, 0x80, 0x02, 0xFF, 0x01, 9}),
                       ReadExpRecord);
  ASSERT_EQ(moves.size(), 4u);
  ExpectMove(moves[0], kStitch, 0x56, 0x78);
  ExpectMove(moves[1], kStitch, -128, 0);
  ExpectMove(moves[2], kJump, 3, 4, 1);  // the last control pair gives the type; the block is counted
  ExpectMove(moves[3], kJump, -1, 1);
}

TEST(Vst, EncodesColourChangesTrimsAndCodedChanges) {
  bool code23 = false;
  EXPECT_EQ(EncodeVstRecord(kColourChange, 3, -4, code23), Bytes({3, 4, 0x1E, 0, 0, 0x3C}));
  EXPECT_EQ(EncodeVstRecord(kColourChange, 0, 0, code23), Bytes({0, 0, 0x3C}));
  EXPECT_EQ(EncodeVstRecord(kJump, -2, 2, code23), Bytes({0xFE, 0xFE, 0x1E}));
  EXPECT_EQ(EncodeVstRecord(kTrim, 1, 0, code23), Bytes({0, 0, 0x14, 1, 0, 0x0A}));
  EXPECT_EQ(EncodeVstRecord(kVstFunction71, 0, 0, code23), Bytes({0, 0, 71}));
  EXPECT_EQ(EncodeVstRecord(25, 0, 0, code23), Bytes({0, 0, 0x3C, 0, 0, 0x0A}));
  code23 = true;
  EXPECT_EQ(EncodeVstRecord(kColourChange, 0, 0, code23), Bytes({0, 0, 0x28, 0, 0, 0x0A}));
  EXPECT_FALSE(code23);
}

TEST(Vst, DecodesCodesForTheDestination) {
  ReadMove m;
  VstRecordEffects e;
  DecodeVstRecord(Bytes({0, 0, 0x28}), true, false, m, e);
  ExpectMove(m, kCode23Change, 0, 0, 1);
  EXPECT_TRUE(e.code23Pending);
  DecodeVstRecord(Bytes({0, 0, 0x28}), false, true, m, e);
  ExpectMove(m, kColourChange, 0, 0, 0);
  DecodeVstRecord(Bytes({5, 0xFB, 0x14}), true, false, m, e);
  ExpectMove(m, kStitch, 5, 5);
  EXPECT_EQ(e.qepFunction, 9);
  EXPECT_TRUE(e.trimPending);
  DecodeVstRecord(Bytes({1, 2, 0x1E}), false, false, m, e);
  ExpectMove(m, kJump, 1, -2);
}

TEST(Vst, HeaderCarriesSizeCentreAndName) {
  VstHeaderFields f;
  f.name = "a-very-long-design-name.vst";
  f.minSumX = -300;
  f.maxSumX = 500;
  f.minSumY = -10;
  f.maxSumY = 20;
  f.colourCount = 3;
  f.year = 2026;
  f.month = 12;
  std::string h = VstHeaderFieldBytes(f);
  ASSERT_EQ(h.size(), 123u);
  EXPECT_EQ(h.substr(0, 3), "VST");
  EXPECT_EQ(h.substr(16, 16), std::string("a-very-long-des") + '\0');
  EXPECT_EQ(h.substr(32, 4), Bytes({0x20, 0x03, 0, 0}));  // width 800
  EXPECT_EQ(h.substr(36, 4), Bytes({30, 0, 0, 0}));
  EXPECT_EQ(h.substr(80, 2), Bytes({0x9C, 0xFF}));  // centre X -100
  EXPECT_EQ(h.substr(82, 2), Bytes({5, 0}));        // 20 - 15
  EXPECT_EQ(h.substr(40, 3), Bytes({0xEA, 0x07, 12}));
  EXPECT_EQ(h.substr(46, 5), "VORLA");
  EXPECT_EQ(h.substr(78, 2), Bytes({3, 0}));
}

TEST(Xxx, GathersJumpsAndWritesLongForms) {
  XxxWriterState s;
  bool merged = false;
  std::string out;
  for (auto [x, y] : {std::pair{1, 2}, {3, 4}, {5, 6}}) out += EncodeXxxRecord(kJump, kStitch, x, y, s, merged);
  EXPECT_EQ(out, "");
  // The long jump alone, as other programs write it: no empty move after it.
  EXPECT_EQ(EncodeXxxRecord(kStitch, kJump, 1, 1, s, merged), Bytes({0x7E, 9, 0, 12, 0, 1, 1}));
  EXPECT_EQ(EncodeXxxRecord(kStitch, kStitch, 121, 0, s, merged), Bytes({0x7D, 0x79, 0, 0, 0}));
  EXPECT_EQ(EncodeXxxRecord(kStitch, kStitch, -121, 0, s, merged), Bytes({0x87, 0}));
}

// A colour change is the mark and an empty move, as every program writes it;
// its own move goes before it.
TEST(Xxx, ColourChangesAreTheMarkAndAnEmptyMoveAndMergeWhenRepeated) {
  XxxWriterState s;
  bool merged = false;
  EXPECT_EQ(EncodeXxxRecord(kColourChange, kStitch, 0, 0, s, merged), Bytes({0x7F, 0x08, 0, 0}));
  EXPECT_EQ(EncodeXxxRecord(kColourChange, kStitch, 2, 3, s, merged), Bytes({2, 3, 0x7F, 0x08, 0, 0}));
  EXPECT_EQ(EncodeXxxRecord(kJump, kStitch, 5, 0, s, merged), "");
  EXPECT_EQ(EncodeXxxRecord(kColourChange, kJump, 0, 0, s, merged), Bytes({0x7E, 5, 0, 0, 0, 0x7F, 0x08, 0, 0}));
  EXPECT_FALSE(merged);
  EXPECT_EQ(EncodeXxxRecord(kColourChange, kColourChange, 2, 3, s, merged), Bytes({2, 3}));
  EXPECT_TRUE(merged);
}

// The mark carries no move: the empty move after it (and after a long jump)
// belongs to it, and anything else after it is read as what it is, so files
// of the older layout 00 00 7F 08 read as well.
TEST(Xxx, ColourMarksAndLongJumpsTakeOnlyTheirEmptyMove) {
  XxxReaderState state;
  auto read = [&state](rt::BinaryFile& f, ReadMove& m) { return ReadXxxRecord(f, state, m); };
  auto moves = ReadAll(Bytes({0x7E, 0x2C, 0x01, 0, 0, 0, 0,  // long jump (300, 0) and its empty move
                              5, 5, 0x7F, 0x08, 0, 0,        // stitch, colour change
                              0, 0, 0x7F, 0x08, 6, 6,        // older layout: empty stitch, change, stitch
                              0, 0}),                        // a later empty move is a stitch
                       read);
  ASSERT_EQ(moves.size(), 7u);
  ExpectMove(moves[0], kJump, 300, 0);
  ExpectMove(moves[1], kStitch, 5, 5);
  ExpectMove(moves[2], kColourChange, 0, 0, 1);
  ExpectMove(moves[3], kStitch, 0, 0);
  ExpectMove(moves[4], kColourChange, 0, 0, 1);
  ExpectMove(moves[5], kStitch, 6, 6);
  ExpectMove(moves[6], kStitch, 0, 0);
}

TEST(Xxx, ReadsLongFormsNeedlesAndTheEnd) {
  XxxReaderState state;
  auto read = [&state](rt::BinaryFile& f, ReadMove& m) { return ReadXxxRecord(f, state, m); };
  auto moves = ReadAll(Bytes({0x7D, 0x2C, 0x01, 0x9C, 0xFF,   // long stitch (300, -100)
                              0x7F, 0x01, 4, 5,               // jump marked by other software
                              0x7F, 0x08, 1, 2,               // next needle
                              0x7F, 0x0C, 0, 0,               // needle 3
                              0x7F, 0x18, 0x7F, 0x7F,         // two skipped bytes
                              0x7B, 0x10,                     // a plain move of 123
                              0x7F, 0x7F, 9, 9}),
                       read);
  ASSERT_EQ(moves.size(), 6u);
  ExpectMove(moves[0], kStitch, 300, -100);
  ExpectMove(moves[1], kJump, 4, 5);
  ExpectMove(moves[2], kColourChange, 0, 0, 1);
  ExpectMove(moves[3], kStitch, 1, 2);
  ExpectMove(moves[4], kColourChange, 0, 0, 1);
  ExpectMove(moves[5], kStitch, 123, 16);
  EXPECT_EQ(state.blockNeedles, (std::vector<int16_t>{0, 1, 3}));
}

TEST(Xxx, ColourBlockFollowsTheRecords) {
  std::string block = XxxColourBlock(true, Bytes({255, 0, 0, 0, 0, 255}));
  EXPECT_EQ(block.substr(0, 14), Bytes({0x7F, 0x18, 0, 0, 0x7F, 0x7F, 0x03, 0x14, 0, 0, 0, 255, 0, 0}));
  EXPECT_EQ(block.size(), 6u + 4 + 8 + 101 + 6);
  EXPECT_EQ(block.substr(block.size() - 6), Bytes({0xFF, 0xFF, 0xFF, 0, 1, 0}));
  EXPECT_EQ(XxxColourBlock(false, "").substr(6, 4), std::string(4, '\0'));
}

TEST(Emd, ControlPairsAndTheirMoves) {
  EXPECT_EQ(EncodeEmdRecord(kJump, 1, -1), Bytes({0x80, 0x80, 1, 0xFF}));
  // A colour change stands alone, its move before it as a jump: a pair after
  // it would be sewn.
  EXPECT_EQ(EncodeEmdRecord(kColourChange, 0, 0), Bytes({0x80, 0x2A}));
  EXPECT_EQ(EncodeEmdRecord(kColourChange, 3, -4), Bytes({0x80, 0x80, 3, 0xFC, 0x80, 0x2A}));
  EXPECT_EQ(EncodeEmdRecord(kStitch, 2, 2), Bytes({2, 2}));
  std::string h = EmdHeaderStart();
  EXPECT_EQ(h.substr(0, 6), std::string("JEMD0\0", 6));
  EXPECT_EQ(h.substr(28, 2), Bytes({0xE8, 0xFF}));
  // The start mark is no record, nor the empty move our earlier files wrote
  // after it; a move after it is the design's first record as it stands.
  auto moves = ReadAll(Bytes({0x80, 0x7D, 0, 0, 0x80, 0x80, 5, 5, 0x80, 0x2A, 0x80, 0x11, 1, 2, 0x80, 0xFD, 3, 3}),
                       ReadEmdRecord);
  ASSERT_EQ(moves.size(), 3u);
  ExpectMove(moves[0], kJump, 5, 5);
  ExpectMove(moves[1], kColourChange, 0, 0, 1);
  ExpectMove(moves[2], kStitch, 1, 2);
  moves = ReadAll(Bytes({0x80, 0x7D, 10, 0, 0x80, 0xFD}), ReadEmdRecord);
  ASSERT_EQ(moves.size(), 1u);
  ExpectMove(moves[0], kStitch, 10, 0);
}

TEST(NoExtension, MoveCodesPutTheSignInTheLowestBit) {
  NoExtWriterState s;
  EXPECT_EQ(EncodeNoExtRecord(kStitch, -3, 5, s), Bytes({0x0A, 0x07}));
  EXPECT_EQ(EncodeNoExtRecord(kJump, 0, 0, s), Bytes({0xFF, 0x01, 0, 0}));
  std::string needles;
  for (int i = 0; i < 5; ++i) needles += EncodeNoExtRecord(kColourChange, 0, 0, s).substr(1, 1);
  EXPECT_EQ(needles, Bytes({0x0A, 0x0B, 0x0C, 0x0D, 0x09}));
  EXPECT_EQ(EncodeNoExtRecord(23, 0, 0, s).substr(0, 2), Bytes({0xFF, 0x08}));
  EXPECT_EQ(EncodeNoExtRecord(29, 0, 0, s), Bytes({0, 0}));
  EXPECT_THROW(NoExtMoveCode(-127), rt::RuntimeError);
  std::string text = NoExtTextBlock(42);
  EXPECT_EQ(text.substr(0, 2), "1 ");
  EXPECT_EQ(text.substr(135, 4), "Hoop");
  EXPECT_EQ(text.substr(168), " 42");
}

TEST(NoExtension, PendingControlPairsGoToTheNextMoves) {
  NoExtReaderState state;
  auto read = [&state](rt::BinaryFile& f, ReadMove& m) { return ReadNoExtRecord(f, state, m); };
  auto moves = ReadAll(Bytes({0xFF, 0x09, 0xFF, 0x01, 0x0A, 0x07, 2, 2, 0xFF, 0x08, 0, 0, 0xFF, 0x18, 4, 4}), read);
  ASSERT_EQ(moves.size(), 3u);
  ExpectMove(moves[0], kJump, -3, 5);
  ExpectMove(moves[1], kColourChange, 1, 1, 1);
  ExpectMove(moves[2], kCode23Change, 0, 0);
}
