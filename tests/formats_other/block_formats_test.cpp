// VP3, SHV, PCS and PCM: the worked values of their codings, the lengths and
// counts they patch, and what happens at their limits.
#include <gtest/gtest.h>

#include "BigEndian.h"
#include "OtherFormatsTest.h"
#include "TestBytes.h"
#include "pcs.h"
#include "shv.h"
#include "vp3.h"

using namespace enginetest;
using namespace engine::formats;
using engine::BytesToInt32BE;
using testbytes::Bytes;

namespace {

int32_t Be32At(const std::string& bytes, size_t at) { return BytesToInt32BE(bytes.substr(at, 4)); }

std::vector<ReadMove> ReadShvFile(const std::string& path) {
  rt::BinaryFile f(path, rt::BinaryFile::Mode::Read);
  ShvReaderState s;
  ReadShvHeader(f, s);
  std::vector<ReadMove> moves;
  ReadMove m;
  while (ReadShvRecord(f, s, m) == ReadResult::Record) moves.push_back(m);
  return moves;
}

std::vector<ReadMove> ReadVp3File(const std::string& path, Vp3ReaderState& s) {
  rt::BinaryFile f(path, rt::BinaryFile::Mode::Read);
  ReadVp3Header(f, s);
  std::vector<ReadMove> moves;
  ReadMove m;
  while (ReadVp3Record(f, s, m) == ReadResult::Record) moves.push_back(m);
  return moves;
}

// A one-colour QEP design of `count` stitches going back and forth.
QepBuilder LongDesign(int count) {
  QepBuilder b;
  b.Colours(1, std::string("\x10\x20\x30", 3));
  for (int i = 0; i < count; ++i) b.Stitch(i % 2 ? 40 : -40, (i / 2) % 2 ? 30 : -30);
  return b;
}

}  // namespace

class Vp3 : public OtherFormatsTest {};

TEST_F(Vp3, OneColourDesignRepeatsItsLastMoveAndPatchesRealLengths) {
  QepBuilder().Colours(1, std::string("\x01\x02\x03", 3)).Stitch(10, 0).Stitch(10, -10).Stitch(5, -5).WriteTo(Path("a.qep"));
  ASSERT_EQ(Convert(engine::kQep, "a.qep", engine::kVp3, "a.vp3"), 0);
  std::string f = ReadBytes(Path("a.vp3"));
  const size_t stitchBlock = kVp3FirstColourBlockOffset + 59;
  EXPECT_EQ(f.substr(stitchBlock), Bytes({0x00, 0x01, 0x00, 0, 0, 0, 9, 0x0A, 0xF6, 0x00,  //
                                          0x0A, 0x00, 0x00, 0xF6, 0xFB, 0x05, 0xFB, 0x05, 0x00}));
  EXPECT_EQ(engine::BytesToInt16BE(f.substr(kVp3ColourCountOffset, 2)), 1);
  EXPECT_EQ(f.substr(kVp3FirstColourBlockOffset + 17, 3), Bytes({1, 2, 3}));
  // Each length counts the bytes from after its own field to the end of its block.
  EXPECT_EQ(Be32At(f, kVp3DesignLengthOffset), static_cast<int32_t>(f.size()) - 71);
  EXPECT_EQ(Be32At(f, kVp3SettingsLengthOffset), static_cast<int32_t>(f.size()) - 105);
  EXPECT_EQ(Be32At(f, kVp3FirstColourBlockOffset + 3), static_cast<int32_t>(f.size() - kVp3FirstColourBlockOffset) - 7);
  // Extents in 0.001 mm: max X, -min Y, min X, -max Y.
  EXPECT_EQ(Be32At(f, kVp3DesignExtentsOffset), 1000);
  EXPECT_EQ(Be32At(f, kVp3DesignExtentsOffset + 4), 1000);
}

TEST_F(Vp3, ColourBlocksFollowOneAnotherAndReadBackWithOneChangeBetween) {
  std::string palette("\xFF\x00\x00\x00\x00\xFF", 6);
  QepBuilder().Colours(2, palette).Stitch(3, 0).Stitch(6, 0).Record(2, 6, 0).Stitch(6, 4).WriteTo(Path("b.qep"));
  ASSERT_EQ(Convert(engine::kQep, "b.qep", engine::kVp3, "b.vp3"), 0);
  std::string f = ReadBytes(Path("b.vp3"));
  size_t data = kVp3FirstColourBlockOffset + 59 + 10;
  // Two stitches, the change's empty move and its 0 byte: the next block overwrites the last two.
  EXPECT_EQ(f.substr(data, 7), Bytes({3, 0, 3, 0, 0, 0x00, 0x05}));
  EXPECT_EQ(Be32At(f, data - 7), 7);
  size_t second = data + 5;
  EXPECT_EQ(Be32At(f, kVp3FirstColourBlockOffset + 3), static_cast<int32_t>(second - kVp3FirstColourBlockOffset - 7));
  EXPECT_EQ(Be32At(f, second + 7), 600);  // block start X in 0.001 mm
  EXPECT_EQ(f.substr(second + 17, 3), palette.substr(3, 3));

  Vp3ReaderState s;
  std::vector<ReadMove> moves = ReadVp3File(Path("b.vp3"), s);
  ASSERT_EQ(moves.size(), 4u);
  EXPECT_EQ(moves[2].type, engine::kColourChange);
  EXPECT_EQ(moves[2].dx, 0);
  EXPECT_EQ(moves[3].dy, -4);
  EXPECT_EQ(s.colours, palette);
}

// Jumps gather into one long move led by the trim mark 80 03, which lands
// with the needle down: it takes the stitch after the jumps along, so the
// needle comes down where that stitch is, for other programs and for ours.
TEST(Vp3Coding, JumpsGatherIntoOneTravelThatLandsOnTheNextStitch) {
  Vp3WriterState s;
  EXPECT_EQ(Vp3RecordData(engine::kJump, 300, 0, s), "");
  EXPECT_EQ(Vp3RecordData(engine::kJump, 300, 100, s), "");
  EXPECT_EQ(Vp3RecordData(engine::kStitch, 1, 1, s), Bytes({0x80, 0x03, 0x80, 0x01, 0x02, 0x59, 0xFF, 0x9B, 0x80, 0x02}));
  EXPECT_EQ(s.blockBytes, 10);
  // Jumps before a colour change go on into the next block and land on its
  // first stitch; the change closes this block where its last stitch is.
  EXPECT_EQ(Vp3RecordData(engine::kJump, 0, 200, s), "");
  EXPECT_EQ(Vp3ColourChangeData(3, 0, s), Bytes({0, 0, 0}));
  EXPECT_TRUE(s.jumpPending);
  EXPECT_EQ(s.jumpX, 3);
  EXPECT_EQ(s.jumpY, -200);
  Vp3WriterState empty;
  EXPECT_EQ(Vp3ColourChangeData(2, 0, empty), Bytes({0, 0, 2, 0, 0, 0, 0}));
}

// 80 01 and two 16-bit values is a long stitch (other programs write their
// long stitches so, and files written before the trim mark read their jumps
// so); after 80 03 it is a travel that ends with the needle down at its
// landing, where the same design's DST has a stitch. The trim mark itself is
// no record.
TEST_F(Vp3, LongMovesAreStitchesAndATrimmedOneLandsWithTheNeedleDown) {
  QepBuilder().Colours(1, std::string("\x01\x02\x03", 3)).Stitch(10, 0).WriteTo(Path("one.qep"));
  ASSERT_EQ(Convert(engine::kQep, "one.qep", engine::kVp3, "one.vp3"), 0);
  std::string f = ReadBytes(Path("one.vp3"));
  const size_t data = kVp3FirstColourBlockOffset + 59 + 10;
  std::string moves = Bytes({0x80, 0x01, 0x01, 0x2C, 0x00, 0x00, 0x80, 0x02,              // long stitch (300, 0)
                             0x80, 0x03, 0x80, 0x01, 0x00, 0x00, 0xFF, 0x9C, 0x80, 0x02,  // jump (0, -100)
                             0x05, 0x05, 0x00, 0x00});
  f = f.substr(0, data) + moves + f.substr(f.size() - 1);
  f.replace(data - 7, 4, engine::Int32ToBytesBE(static_cast<double>(moves.size() + 2)));
  WriteBytes(Path("one.vp3"), f);
  Vp3ReaderState s;
  std::vector<ReadMove> read = ReadVp3File(Path("one.vp3"), s);
  struct Point {
    int type, x, y;  // +Y up
  };
  const Point want[] = {{engine::kStitch, 300, 0}, {engine::kJump, 300, 100}, {engine::kStitch, 300, 100},
                        {engine::kStitch, 305, 95}, {engine::kStitch, 305, 95}};
  ASSERT_EQ(read.size(), std::size(want));
  int x = 0, y = 0;
  for (size_t i = 0; i < read.size(); ++i) {
    x += read[i].dx, y += read[i].dy;
    EXPECT_EQ(read[i].type, want[i].type) << i;
    EXPECT_EQ(x, want[i].x) << i;
    EXPECT_EQ(y, want[i].y) << i;
  }
}

class Shv : public OtherFormatsTest {};

TEST_F(Shv, ColourLengthsCountUnitsAndTheLastStitchReadsBack) {
  std::string palette("\xC0\xC0\xC0\x00\x00\xFF", 6);
  QepBuilder()
      .Colours(2, palette)
      .Stitch(1, 0).Stitch(2, 0).Stitch(3, 0)
      .Record(2, 8, -5)
      .Stitch(9, -5).Stitch(10, -5)
      .WriteTo(Path("a.qep"));
  ASSERT_EQ(Convert(engine::kQep, "a.qep", engine::kShv, "garden.shv"), 0);
  std::string f = ReadBytes(Path("garden.shv"));
  EXPECT_EQ(f.substr(kShvNameLengthOffset, 13), "\x0cgarden      ");
  EXPECT_EQ(Be32At(f, kShvStitchLengthOffset), 7);
  // The table's last two bytes, where other programs start reading stitches,
  // end a long move: no empty move for them to sew at the origin.
  std::string table = ShvColourEntry(4, 29) + ShvColourEntry(2, 1);
  table.replace(26, 2, "\x80\x02");
  EXPECT_EQ(f.substr(kShvColourTableOffset, 28), table);
  EXPECT_EQ(f.substr(kShvColourTableOffset + 28), Bytes({1, 0, 1, 0, 1, 0, 5, 0xFB, 1, 0, 1, 0}));

  // The record that fills the first block stays a stitch, and a colour change
  // without move follows it: the positions are those of the design.
  auto moves = ReadShvFile(Path("garden.shv"));
  ASSERT_EQ(moves.size(), 7u);
  EXPECT_EQ(moves[3].type, engine::kStitch);
  EXPECT_EQ(moves[3].dx, 5);
  EXPECT_EQ(moves[3].dy, 5);
  EXPECT_EQ(moves[4].type, engine::kColourChange);
  EXPECT_EQ(moves[4].dx, 0);
  EXPECT_EQ(moves[4].dy, 0);
  EXPECT_EQ(moves[4].newBlocks, 1);
  EXPECT_EQ(moves[6].type, engine::kStitch);  // the last colour's last stitch is kept
  ASSERT_EQ(Convert(engine::kShv, "garden.shv", engine::kQep, "back.qep"), 0);
  EXPECT_EQ(QepBody(Path("back.qep")), (std::vector<QepRecord>{{0, 1, 0}, {0, 2, 0}, {0, 3, 0}, {0, 8, -5},
                                                               {2, 8, -5}, {0, 9, -5}, {0, 10, -5}}));
}

TEST(ShvCoding, JumpsAndThreadColours) {
  ShvWriterState s;
  ShvRecordData(engine::kJump, 200, 0, s);
  ShvRecordData(engine::kJump, 100, -100, s);
  EXPECT_EQ(ShvRecordData(engine::kStitch, 0, 0, s), Bytes({0x80, 0x01, 0x01, 0x2C, 0x00, 0x64, 0x80, 0x02, 0, 0}));
  EXPECT_EQ(s.units, 5);
  EXPECT_EQ(ShvColourToRgb(2), Bytes({0, 0, 255}));
  EXPECT_EQ(ShvColourToRgb(45), Bytes({128, 128, 128}));
  EXPECT_EQ(ShvNameOfPath("/x/garden.shv"), "garden");
}

TEST_F(Shv, BitmapSizesBeyondTheFileAreReported) {
  std::string f = ShvHeader("x", "n", 1);
  f[99] = static_cast<char>(0xFF);  // a large bitmap whose size runs past the end
  f[100] = static_cast<char>(0xFF);
  f[101] = 1;
  WriteBytes(Path("bad.shv"), f);
  EXPECT_EQ(Convert(engine::kShv, "bad.shv", engine::kQep, "out.qep"), rt::kInputPastEnd);
  EXPECT_FALSE(rt::FileExists(Path("out.qep")));
}

TEST_F(Shv, FiftyThousandStitchesConvertBothWays) {
  LongDesign(50000).WriteTo(Path("long.qep"));
  ASSERT_EQ(Convert(engine::kQep, "long.qep", engine::kShv, "long.shv"), 0);
  EXPECT_EQ(Be32At(ReadBytes(Path("long.shv")), kShvStitchLengthOffset), 50001);
  ASSERT_EQ(Convert(engine::kQep, "long.qep", engine::kVp3, "long.vp3"), 0);
  ASSERT_EQ(Convert(engine::kVp3, "long.vp3", engine::kQep, "back.qep"), 0);
  EXPECT_EQ(QepBody(Path("back.qep")).size(), 50000u);
}

class Pcs : public OtherFormatsTest {};

TEST_F(Pcs, RecordsOfAStitchAtTheCentre) {
  std::string record;
  ASSERT_TRUE(PcsPositionRecord(0, 0, record));
  EXPECT_EQ(record, Bytes({0x00, 0x68, 0x01, 0x00, 0x00, 0x59, 0x01, 0x00, 0x00}));
  ASSERT_TRUE(PcmPositionRecord(0, 0, record));
  EXPECT_EQ(record, Bytes({0x00, 0x01, 0x68, 0x00, 0x00, 0x01, 0x59, 0x00, 0x00}));
  EXPECT_FALSE(PcsPositionRecord(601, 0, record));
  EXPECT_FALSE(PcmPositionRecord(0, 576, record));  // Y -576 upwards
}

TEST_F(Pcs, PositionsOutsideTheRangeLeaveNoFile) {
  for (auto [x, y] : {std::pair{601, 0}, {0, 576}}) {
    QepBuilder().Stitch(100, 0).Stitch(x, y).WriteTo(Path("far.qep"));
    EXPECT_EQ(Convert(engine::kQep, "far.qep", engine::kPcs, "far.pcs"), engine::kPcsRangeRefusal);
    EXPECT_FALSE(rt::FileExists(Path("far.pcs")));
    EXPECT_EQ(Convert(engine::kQep, "far.qep", engine::kPcm, "far.pcm"), engine::kPcsRangeRefusal);
    EXPECT_FALSE(rt::FileExists(Path("far.pcm")));
  }
}

TEST(PcsPaletteSlots, RepeatedColoursShareASlot) {
  PcsPalette p = BuildPcsPalette(Bytes({255, 0, 0, 0, 0, 255, 255, 0, 0}));
  EXPECT_EQ(p.blockSlots, (std::vector<int16_t>{0, 1, 0}));
  EXPECT_EQ(p.slotBytes, Bytes({0, 255, 0, 0, 0, 0, 0, 255}));
  std::string many;
  for (int i = 0; i < 18; ++i) many += Bytes({i, 0, 0});
  EXPECT_EQ(BuildPcsPalette(many).blockSlots[17], 0);
  EXPECT_EQ(DefaultPcsPalette().blockSlots.size(), 15u);
}

TEST_F(Pcs, JumpsFoldIntoTheNextPositionAndTheCountIsPatched) {
  QepBuilder().Stitch(10, 0).Record(1, 100, 0).Stitch(110, 0).WriteTo(Path("j.qep"));
  ASSERT_EQ(Convert(engine::kQep, "j.qep", engine::kPcs, "j.pcs"), 0);
  std::string f = ReadBytes(Path("j.pcs"));
  const size_t records = 70;
  ASSERT_EQ(f.size(), records + 9 * 4);  // colour 1, two stitches, closing record
  EXPECT_EQ(Int16At(f, kPcsRecordCountOffset), 2);
  EXPECT_EQ(f.substr(records, 9), PcsColourChangeRecord(0));
  EXPECT_EQ(f.substr(records + 27), std::string(9, '\0'));
}

TEST_F(Pcs, PcmColourChangesBeyondSixteenTakeTheirThreadFromTheFullMapping) {
  std::string palette;
  for (int i = 0; i < 18; ++i) palette += i == 17 ? Bytes({255, 255, 0}) : Bytes({0, 0, 0});
  QepBuilder b;
  b.Colours(18, palette);
  for (int i = 0; i < 18; ++i) b.Stitch(i, 0).Record(2, i, 0);
  b.WriteTo(Path("many.qep"));
  ASSERT_EQ(Convert(engine::kQep, "many.qep", engine::kPcm, "many.pcm"), 0);
  std::string f = ReadBytes(Path("many.pcm"));
  EXPECT_EQ(f.substr(2, 2), Bytes({0, 16}));
  EXPECT_EQ(f.substr(4, 2), Bytes({0, 0}));
  // The 17th change starts block 18, yellow: PcmThreads 12.
  size_t at = f.rfind(PcmColourChangeRecord(12));
  EXPECT_NE(at, std::string::npos);
  EXPECT_EQ((at - kPcmFirstRecordOffset) % 9, 0u);
}

TEST_F(Pcs, AcountOfSlotsBeyondTheFileIsReported) {
  WriteBytes(Path("bad.pcs"), Bytes({0x32, 0x03, 0xFF, 0x7F, 0, 0, 0, 0}));
  EXPECT_EQ(Convert(engine::kPcs, "bad.pcs", engine::kQep, "out.qep"), rt::kInputPastEnd);
  EXPECT_FALSE(rt::FileExists(Path("out.qep")));
}

TEST_F(Pcs, PcmReadingEndsAtTheEmptyRecord) {
  std::string f = Bytes({0x32, 0x03, 0x00, 0x10}) + std::string(32, '\0') + Bytes({0, 1}) + PcmColourChangeRecord(0);
  std::string record;
  ASSERT_TRUE(PcmPositionRecord(10, 0, record));
  f += record + std::string(9, '\0') + record;
  WriteBytes(Path("e.pcm"), f);
  ASSERT_EQ(Convert(engine::kPcm, "e.pcm", engine::kQep, "e.qep"), 0);
  EXPECT_EQ(QepBody(Path("e.qep")), (std::vector<QepRecord>{{0, 10, 0}}));
}

// A colour-change record holds no position: the stitch after it stays a
// stitch, and a jump after it stays a jump.
TEST_F(Pcs, ColourChangesTakeNoRecordAlong) {
  std::string a, b, jump;
  ASSERT_TRUE(PcsPositionRecord(10, 0, a));
  ASSERT_TRUE(PcsPositionRecord(50, -20, b));
  ASSERT_TRUE(PcsPositionRecord(90, 0, jump));
  jump[8] = 4;
  std::string pcs = Bytes({0x32, 0x03, 0x02, 0x00}) + Bytes({255, 0, 0, 0, 0, 0, 255, 0}) + Bytes({3, 0}) +
                    PcsColourChangeRecord(0) + a + PcsColourChangeRecord(1) + b + PcsColourChangeRecord(0) + jump +
                    a + std::string(9, '\0');
  WriteBytes(Path("c.pcs"), pcs);
  ASSERT_EQ(Convert(engine::kPcs, "c.pcs", engine::kQep, "c.qep"), 0);
  EXPECT_EQ(QepBody(Path("c.qep")), (std::vector<QepRecord>{{0, 10, 0}, {2, 10, 0}, {0, 50, -20}, {2, 50, -20},
                                                            {1, 90, 0}, {0, 10, 0}}));
  EXPECT_EQ(Int16At(ReadBytes(Path("c.qep")), 103), 3);

  std::string pa, pb;
  ASSERT_TRUE(PcmPositionRecord(10, 0, pa));
  ASSERT_TRUE(PcmPositionRecord(50, -20, pb));
  std::string pcm = Bytes({0x32, 0x03, 0x00, 0x10}) + std::string(32, '\0') + Bytes({0, 2}) +
                    PcmColourChangeRecord(0) + pa + PcmColourChangeRecord(5) + pb + std::string(9, '\0');
  WriteBytes(Path("c.pcm"), pcm);
  ASSERT_EQ(Convert(engine::kPcm, "c.pcm", engine::kQep, "m.qep"), 0);
  EXPECT_EQ(QepBody(Path("m.qep")), (std::vector<QepRecord>{{0, 10, 0}, {2, 10, 0}, {0, 50, -20}}));
}
