// CND: positions in 1/60 mm rounded half away from zero, the function table
// and the writer's jump mode.
#include <gtest/gtest.h>

#include "DesignMembers.h"
#include "OtherFormatsTest.h"
#include "TestBytes.h"
#include "cnd.h"

using namespace enginetest;
using namespace engine::formats;
using testbytes::Bytes;

// A position goes from tenths to sixtieths of a millimetre by a factor of 6 and is stored as two
// base-128 digits, the high one first: 1234 x 6 = 7404 = 57 x 128 + 108.
TEST(CndCoding, PositionsInSixtiethsOfAMillimetre) {
  CndWriterState s;
  EXPECT_EQ(EncodeCndRecord(engine::kStitch, 1234, 0, s), Bytes({0x81, 57, 108, 0, 0}));
  // 2731 x 6 = 16386 exceeds the 16383 that two digits can hold, so the 16384 of X moves into bit
  // 0x10 of the first byte.
  EXPECT_EQ(EncodeCndRecord(engine::kStitch, 2731, 0, s)[0], static_cast<char>(0x91));  // bit 14 of 16386
  // Bits 0x40 and 0x20 are the signs of X and Y. Y changes direction on the way, so the design's
  // +1 is stored as negative.
  EXPECT_EQ(EncodeCndRecord(9, -1, 1, s), Bytes({0xE3, 0, 6, 0, 6}));                    // kind 3, both negative
  struct {
    int units;
    int tenths;
  } reads[] = {{15, 3}, {14, 2}, {-15, -3}};
  // Reading divides by 6: 15 gives 2.5 and so 3, 14 gives 2.33 and so 2, and -15 gives -3.
  for (auto r : reads) {
    int u = std::abs(r.units);
    CndRecord got = DecodeCndRecord(Bytes({0x81 | (r.units < 0 ? 0x40 : 0), u / 128, u % 128, 0, 0}));
    EXPECT_EQ(got.posX, r.tenths) << r.units;
    EXPECT_EQ(got.type, 7);
  }
  EXPECT_EQ(DecodeCndRecord(Bytes({0x80, 0, 0, 0, 60})).posY, -10);
}

// In a record starting with 0x87 the second byte selects the function, and the last byte can carry
// its value. Code 26 needs both: last byte 1 gives type 11, 0 gives 12 and 2 gives 0. Codes 45 and
// 13 share type 19, and the unlisted code 99 gives -1.
TEST(CndCoding, FunctionTable) {
  struct {
    std::string bytes;
    int type;
    double parameter;
  } cases[] = {
      {Bytes({0x87, 32, 0, 0, 50}), 20, 95},  {Bytes({0x87, 26, 0, 0, 1}), 11, 0}, {Bytes({0x87, 26, 0, 0, 0}), 12, 0},
      {Bytes({0x87, 26, 0, 0, 2}), 0, 0},     {Bytes({0x87, 11, 0, 0, 0}), 13, 0}, {Bytes({0x87, 10, 0, 0, 0}), 14, 0},
      {Bytes({0x87, 19, 0, 0, 20}), 15, -2},  {Bytes({0x87, 20, 0, 0, 20}), 16, -2}, {Bytes({0x87, 7, 0x25, 0, 30}), 17, -3},
      {Bytes({0x87, 9, 0, 0, 0}), 18, 0},     {Bytes({0x87, 45, 0, 0, 0}), 19, 0}, {Bytes({0x87, 13, 0, 0, 0}), 19, 0},
      {Bytes({0x87, 21, 0, 0, 0}), 31, 0},    {Bytes({0x87, 99, 0, 0, 0}), -1, 0},
  };
  for (const auto& c : cases) {
    CndRecord r = DecodeCndRecord(c.bytes);
    EXPECT_EQ(r.type, c.type) << int(c.bytes[1]);
    EXPECT_DOUBLE_EQ(r.parameter, c.parameter) << int(c.bytes[1]);
  }
  // The third byte 0x25 yields 5, so its bit 0x20 does not count towards the value.
  EXPECT_EQ(DecodeCndRecord(Bytes({0x87, 7, 0x25, 0, 30})).functionSevenX, 5);
  // Code 12 sets its own posX of 2; read as a position, the same bytes would give 12 x 128 / 6 =
  // 256.
  EXPECT_EQ(DecodeCndRecord(Bytes({0x87, 12, 0, 0, 0})).posX, 2);
  EXPECT_TRUE(DecodeCndRecord(Bytes({0x87, 45, 0, 0, 0})).colourChange);
}

class Cnd : public OtherFormatsTest {};

TEST_F(Cnd, JumpsAreWrittenInJumpModeAndReadBackAsItsFunctions) {
  QepBuilder().Stitch(10, 0).Record(1, 20, 0).Record(1, 30, 0).Stitch(40, 0).WriteTo(Path("j.qep"));
  ASSERT_EQ(Convert(engine::kQep, "j.qep", engine::kCnd, "j.cnd"), 0);
  // One function 9 opens the run of two jumps and one function 10 closes it before the next
  // stitch. The positions between them are ordinary 0x81 records, so only the mode tells a jump
  // from a stitch.
  EXPECT_EQ(ReadBytes(Path("j.cnd")), Bytes({0x81, 0, 60, 0, 0,  0x87, 9, 0, 0, 0,  0x81, 0, 120, 0, 0,
                                             0x81, 1, 52, 0, 0,  0x87, 10, 0, 0, 0, 0x81, 1, 112, 0, 0}));
  ASSERT_EQ(Convert(engine::kCnd, "j.cnd", engine::kQcd, "j.qcd"), 0);
  // A function record's position bytes read as a position too (9 x 128 / 6 = 192).
  EXPECT_EQ(QepBody(Path("j.qcd")), (std::vector<QepRecord>{
                                        {7, 10, 0}, {18, 192, 0}, {7, 20, 0}, {7, 30, 0}, {14, 213, 0}, {7, 40, 0}}));
}

TEST_F(Cnd, FunctionsWithAParameterKeepItInTheQcdRecord) {
  WriteBytes(Path("f.cnd"), Bytes({0x87, 7, 0x05, 0, 30, 0x87, 32, 0, 0, 50, 0x87, 45, 0, 0, 0}));
  ASSERT_EQ(Convert(engine::kCnd, "f.cnd", engine::kQcd, "f.qcd"), 0);
  // A parameter is kept in Y times 100: -3 becomes -300 and 95 becomes 9500. The 5 from function 7
  // is still in X of the record after it, while code 45 shows its bytes as a position, 45 x 128 /
  // 6 = 960.
  EXPECT_EQ(QepBody(Path("f.qcd")), (std::vector<QepRecord>{{17, 5, -300}, {20, 5, 9500}, {19, 960, 0}}));
  // The one colour change, code 45, makes two colour blocks.
  EXPECT_EQ(Int16At(ReadBytes(Path("f.qcd")), 103), 2);
  ASSERT_EQ(Convert(engine::kQcd, "f.qcd", engine::kCnd, "back.cnd"), 0);
  EXPECT_EQ(ReadBytes(Path("back.cnd")), ReadBytes(Path("f.cnd")));
}

// ConvertDesign goes through ~temp.qep in two steps; neither may cut long
// moves into pieces, which would lead to where function records "stand".
TEST_F(Cnd, TheTwoStepRoadBetweenCndAndQcdAddsNoPieces) {
  QepBuilder().Stitch(10, 0).Record(1, 200, 0).Stitch(210, 100).Record(20, 210, 100).Stitch(0, 0).WriteTo(Path("j.qep"));
  ASSERT_EQ(Convert(engine::kQep, "j.qep", engine::kCnd, "j.cnd"), 0);
  ASSERT_EQ(Convert(engine::kCnd, "j.cnd", engine::kQcd, "direct.qcd"), 0);
  ASSERT_EQ(engine::ConvertDesign(engine::Module(), Path("j.cnd"), Path("road.qcd")), 0) << engine::Module().errorMessage;
  // The direct conversion serves as the yardstick: a piece added in either step would show up as
  // an extra record.
  EXPECT_EQ(QepBody(Path("road.qcd")), QepBody(Path("direct.qcd")));
  ASSERT_EQ(engine::ConvertDesign(engine::Module(), Path("road.qcd"), Path("back.cnd")), 0) << engine::Module().errorMessage;
  EXPECT_EQ(ReadBytes(Path("back.cnd")), ReadBytes(Path("j.cnd")));
}

// Going on to another format, a function record carries no move: the design
// keeps its positions and colour blocks, and its jumps stay jumps.
TEST_F(Cnd, ADesignGoingToDstKeepsItsBlocksPositionsAndJumps) {
  QepBuilder()
      .Colours(2, std::string("\xFF\0\0\0\0\xFF", 6))
      .Stitch(10, 0).Stitch(40, 30).Record(1, 140, 30).Record(1, 240, -50).Stitch(250, -40)
      .Record(2, 250, -40).Stitch(200, 20).Stitch(150, 60)
      .WriteTo(Path("d.qep"));
  ASSERT_EQ(Convert(engine::kQep, "d.qep", engine::kCnd, "d.cnd"), 0);
  ASSERT_EQ(engine::ConvertDesign(engine::Module(), Path("d.cnd"), Path("d.dst")), 0) << engine::Module().errorMessage;
  ASSERT_EQ(Convert(engine::kDst, "d.dst", engine::kQep, "back.qep"), 0);
  std::vector<QepRecord> back = QepBody(Path("back.qep"));
  std::vector<std::pair<int, int>> stitches;
  int changes = 0, jumps = 0;
  std::pair<int, int> changeAt;
  for (const auto& r : back) {
    if (r.type == 0) stitches.emplace_back(r.x, r.y);
    if (r.type == 1) ++jumps;
    if (r.type == 2) {
      ++changes;
      changeAt = {r.x, r.y};
    }
  }
  // These are absolute positions, so a function record wrongly taken as a move, such as function 9
  // at (192, 0), would shift the stitches after it or add one.
  EXPECT_EQ(stitches, (std::vector<std::pair<int, int>>{{10, 0}, {40, 30}, {250, -40}, {200, 20}, {150, 60}}));
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(changeAt, std::make_pair(250, -40));
  // Only a lower bound for the design's two jumps, so extra jump records on the way do not fail
  // the test.
  EXPECT_GE(jumps, 2);
  EXPECT_EQ(Int16At(ReadBytes(Path("back.qep")), 103), 2);
  // Into QCD and back the file stays as it was.
  ASSERT_EQ(engine::ConvertDesign(engine::Module(), Path("d.cnd"), Path("d.qcd")), 0);
  ASSERT_EQ(engine::ConvertDesign(engine::Module(), Path("d.qcd"), Path("again.cnd")), 0);
  EXPECT_EQ(ReadBytes(Path("again.cnd")), ReadBytes(Path("d.cnd")));
}

// PES output reads its source three times: each pass starts out of jump mode,
// though the design ended in it.
TEST_F(Cnd, EveryPesPassStartsOutOfJumpMode) {
  // The design ends with two jumps and no stitch to end the mode. If it carried over into the next
  // pass, the stitches at 10, 40 and 70 would be taken for jumps and be missing below.
  QepBuilder().Stitch(10, 0).Stitch(40, 30).Stitch(70, 0).Record(1, 140, 30).Record(1, 240, -50).WriteTo(Path("e.qep"));
  ASSERT_EQ(Convert(engine::kQep, "e.qep", engine::kCnd, "e.cnd"), 0);
  ASSERT_EQ(engine::ConvertDesign(engine::Module(), Path("e.cnd"), Path("e.pes")), 0) << engine::Module().errorMessage;
  ASSERT_EQ(Convert(engine::kPes, "e.pes", engine::kQep, "back.qep"), 0);
  std::vector<std::pair<int, int>> stitches;
  // Successive stitches at the same point count once, so a repeated position does not disturb the
  // count of three.
  for (const auto& r : QepBody(Path("back.qep")))
    if (r.type == 0 && (stitches.empty() || stitches.back() != std::make_pair(r.x, r.y))) stitches.emplace_back(r.x, r.y);
  ASSERT_EQ(stitches.size(), 3u);
  // Distances from the first stitch are compared, not positions, so a shift of the whole design in
  // the PES file cancels out: 40 - 10 = 30 and 70 - 10 = 60.
  EXPECT_EQ(stitches[1].first - stitches[0].first, 30);
  EXPECT_EQ(stitches[2].first - stitches[0].first, 60);
}
