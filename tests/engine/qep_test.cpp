/*
 * Runs StitchConvert directly from one file to another, without the work folder and pivot of a
 * full conversion, and checks the bytes it writes. QepBuilder makes the sources, and QepBody,
 * QepRecords, Int16At and Int32At read the results back. As the expected values show, a record
 * takes 5 bytes after a 512-byte header and holds a position, not a move, with Y growing
 * downwards. The header begins with 94 bytes of text, followed by binary fields for display
 * extents, blocks, counts and centre offsets.
 */
#include <gtest/gtest.h>

#include "DstTextHeader.h"
#include "EngineTestSupport.h"
#include "QepFile.h"
#include "StitchConvert.h"

namespace {

using namespace enginetest;
using engine::StitchConvert;
using engine::StitchConvertRequest;

class QepTest : public EngineTest {
 protected:
  int16_t Convert(const std::string& from, const std::string& to, int16_t fromCode = engine::kQep,
                  int16_t toCode = engine::kQep) {
    return StitchConvert(engine::Module(), StitchConvertRequest{fromCode, toCode, from, to});
  }
};

TEST_F(QepTest, AHeaderWithoutRecordsGivesHeaderFirstAndEndRecord) {
  WriteBytes(Path("empty.qep"), std::string(512, '\0'));
  ASSERT_EQ(Convert(Path("empty.qep"), Path("out.qep")), 0);
  std::string out = ReadBytes(Path("out.qep"));
  // 512 header bytes and two records of 5 bytes each.
  ASSERT_EQ(out.size(), 522u);
  EXPECT_EQ(QepRecords(Path("out.qep")), (std::vector<QepRecord>{{5, 0, 0}, {6, 0, 0}}));
  EXPECT_EQ(out.substr(0, 94),
            "LA:empty.qe DSC.   \rST:      1\rCO:  1\r+X:    0\r-X:    0\r+Y:    0\r-Y:    0\rAX:+    0\rAY:+    0\r");
  EXPECT_EQ(out[94], ' ');
  // With no stitches the display extents stay at the centre, 320 across and 240 down.
  EXPECT_EQ(Int16At(out, 95), 320);
  EXPECT_EQ(Int16At(out, 97), 320);
  EXPECT_EQ(Int16At(out, 99), 240);
  EXPECT_EQ(Int16At(out, 101), 240);
  EXPECT_EQ(Int16At(out, 103), 1);
  EXPECT_EQ(Int32At(out, 105), 3);
  // Counted from 1, this is where the record before the end record starts: offset 512 gives 513.
  EXPECT_EQ(Int32At(out, 109), 513);
  EXPECT_EQ(out.substr(113, 499 - 113), std::string(499 - 113, ' '));
  EXPECT_EQ(out.substr(499, 4), std::string(4, '\0'));
  EXPECT_EQ(out.substr(503, 8), std::string(8, '\0'));
  EXPECT_EQ(out[511], ' ');
}

TEST_F(QepTest, TextHeaderCarriesTotalsExtentsAndTheMachineTag) {
  QepBuilder().Stitch(30, -20).Record(2, 30, -20).Stitch(-10, 45).WriteTo(Path("design.qep"));
  struct Case {
    std::string dest;
    std::string tag;
  };
  // The destinations are all converted with the QCD code, so the tag can come only from the file
  // name. The match is case-sensitive: "out.qep" gets blanks where "OUT.QEP" gets a tag.
  for (const Case& k : std::vector<Case>{{"OUT.QEP", "QEP"}, {"out.qep", "   "}, {"X.DST", "TAJ"}, {"X.DSB", "BAR"},
                                         {"X.DSZ", "ZSK"}, {"X.KSM", "PFA"}, {"X.QCD", "   "}}) {
    ASSERT_EQ(Convert(Path("design.qep"), Path(k.dest), engine::kQep, engine::kQcd), 0) << k.dest;
    std::string text = ReadBytes(Path(k.dest)).substr(0, 94);
    // The position (-10, 45) ends 45 below the origin, and the text counts Y upwards, hence "AY:-
    // 45".
    EXPECT_EQ(text, "LA:design.q DSC." + k.tag +
                        "\rST:      5\rCO:  2\r+X:   30\r-X:   10\r+Y:   20\r-Y:   45\rAX:-   10\rAY:-   45\r")
        << k.dest;
  }
}

TEST_F(QepTest, RightAlignedNumbersKeepTheirLastDigits) {
  engine::Conversion c{engine::Module()};
  c.sourcePath = "/x/a-long-name.qep";
  c.destPath = "/x/y.qep";
  c.stitchCount = 123456789;
  c.maxPosX = 123456;
  c.endX = 5;
  c.endY = -7;
  std::string text = engine::BuildDstTextHeader(c);
  // The fields add up as 20 for the label, 11 for ST, 7 for CO, four extents of 9 and two end
  // positions of 10, which gives the offsets used below.
  ASSERT_EQ(text.size(), 94u);
  EXPECT_EQ(text.substr(0, 20), "LA:a-long-n DSC.   \r");
  // Seven columns hold the count, so 123456789 loses its leading digits and keeps 3456789. The
  // five columns of the extents turn 123456 into 23456.
  EXPECT_EQ(text.substr(20, 11), "ST:3456789\r");
  EXPECT_EQ(text.substr(38, 9), "+X:23456\r");
  EXPECT_EQ(text.substr(74, 20), "AX:+    5\rAY:+    7\r");
}

TEST_F(QepTest, ReaderSkipsType4StopsAtTheFirstEndAndReadsMachineFunctions) {
  QepBuilder()
      .Stitch(10, 0)
      .Record(4, 99, 99)
      .Record(31, 12, 0)  // colour change with machine code 1
      .Stitch(20, 5)
      .Record(31, 9, 0)   // trim
      .Record(6, 0, 0)
      .Stitch(50, 50)
      .WriteTo(Path("in.qep"));
  ASSERT_EQ(Convert(Path("in.qep"), Path("out.qep")), 0);
  // The 12 and 9 of the type 31 records are machine codes, not coordinates, so the written records
  // repeat the position of the stitch before them: (10, 0) and (20, 5). The stitch after the end
  // record is not read.
  EXPECT_EQ(QepBody(Path("out.qep")), (std::vector<QepRecord>{{0, 10, 0}, {2, 10, 0}, {0, 20, 5}, {20, 20, 5}}));
  std::string out = ReadBytes(Path("out.qep"));
  EXPECT_EQ(Int16At(out, 103), 1) << "machine-function colour changes open no block";
  EXPECT_EQ(Int32At(out, 105), 7);
}

TEST_F(QepTest, ColourChangesOfEveryCodedTypeOpenABlock) {
  QepBuilder().Stitch(1, 1).Record(2, 1, 1).Record(23, 1, 1).Record(30, 1, 1).Stitch(2, 2).WriteTo(Path("in.qep"));
  ASSERT_EQ(Convert(Path("in.qep"), Path("out.qep")), 0);
  // Types 2, 23 and 30 all come out as type 2. Three changes after the first block make the 4
  // blocks checked below.
  EXPECT_EQ(QepBody(Path("out.qep")), (std::vector<QepRecord>{{0, 1, 1}, {2, 1, 1}, {2, 1, 1}, {2, 1, 1}, {0, 2, 2}}));
  EXPECT_EQ(Int16At(ReadBytes(Path("out.qep")), 103), 4);
}

TEST_F(QepTest, DisplayExtentsAndEndPosition) {
  QepBuilder().Stitch(38, 40).Stitch(-76, -80).Record(31, 9, 0).WriteTo(Path("in.qep"));
  ASSERT_EQ(Convert(Path("in.qep"), Path("out.qep")), 0);
  std::string out = ReadBytes(Path("out.qep"));
  // X is divided by 3.8 and Y by 4 around the centre (320, 240): 38 / 3.8 + 320 = 330 and -80 / 4
  // + 240 = 220.
  EXPECT_EQ(Int16At(out, 95), 330);
  EXPECT_EQ(Int16At(out, 97), 300);
  EXPECT_EQ(Int16At(out, 99), 250);
  EXPECT_EQ(Int16At(out, 101), 220);
  // The end record takes the last 5 bytes; 4 bytes before its offset is the 1-based start of the
  // record ahead of it.
  EXPECT_EQ(Int32At(out, 109), static_cast<double>(out.size() - 5 - 4));
}

// Positions that come back inside the extents and then go beyond them.
TEST_F(QepTest, DisplayExtentsFollowEveryPositionThatGoesBeyondThem) {
  QepBuilder()
      .Stitch(38, 40)
      .Stitch(-76, -80)
      .Stitch(0, 0)
      .Stitch(-75, 39)
      .Stitch(190, -120)
      .Stitch(37, 400)
      .Stitch(-77, 0)
      .WriteTo(Path("in.qep"));
  ASSERT_EQ(Convert(Path("in.qep"), Path("out.qep")), 0);
  std::string out = ReadBytes(Path("out.qep"));
  EXPECT_EQ(Int16At(out, 95), 370);  // 190 / 3.8 + 320
  EXPECT_EQ(Int16At(out, 97), 300);  // -77 / 3.8 + 320 = 299.7
  EXPECT_EQ(Int16At(out, 99), 340);  // 400 / 4 + 240
  EXPECT_EQ(Int16At(out, 101), 210);  // -120 / 4 + 240
}

TEST_F(QepTest, CentreOffsetsAreMinusTheMidpoints) {
  // X sums from -100 to 300; Y sums (upward) from -40 to 0.
  QepBuilder().Stitch(-100, 0).Stitch(0, 40).Stitch(300, 0).WriteTo(Path("in.qep"));
  ASSERT_EQ(Convert(Path("in.qep"), Path("out.qep")), 0);
  std::string out = ReadBytes(Path("out.qep"));
  // The X midpoint is (-100 + 300) / 2 = 100 and the upward Y midpoint (-40 + 0) / 2 = -20; both
  // are stored with the sign turned.
  EXPECT_EQ(Int16At(out, 499), -100);
  EXPECT_EQ(Int16At(out, 501), 20);
}

TEST_F(QepTest, ShortFilesAreReadUpToTheLastCompleteRecord) {
  std::string bytes = QepBuilder().Stitch(10, 10).Stitch(20, 20).NoEnd().Bytes();
  // Cutting 2 bytes leaves 3 of the last record's 5, so that record must be dropped whole.
  WriteBytes(Path("cut.qep"), bytes.substr(0, bytes.size() - 2));
  ASSERT_EQ(Convert(Path("cut.qep"), Path("out.qep")), 0);
  EXPECT_EQ(QepBody(Path("out.qep")), (std::vector<QepRecord>{{0, 10, 10}}));
  // Cut inside the header, it holds no design at all.
  WriteBytes(Path("header-only.qep"), std::string(100, ' '));
  EXPECT_EQ(Convert(Path("header-only.qep"), Path("out.qep")), rt::kInvalidFileFormat);
}

TEST_F(QepTest, ThePaletteIsReadWithinTheHeaderWhateverTheCountSays) {
  // The length is given because the palette contains zero bytes, at which a plain literal would
  // end.
  const std::string palette("\xff\x00\x00\x00\x00\xff", 6);
  struct Case {
    int count;
    size_t paletteBytes;
  };
  // A count of 500 would need 1500 bytes, more than the header has; the result stops at 384, which
  // is 128 colours of 3 bytes. Negative and zero counts give an empty palette.
  for (const Case& k : std::vector<Case>{{2, 6}, {500, 384}, {-3, 0}, {0, 0}}) {
    QepBuilder().Colours(k.count, palette).Stitch(1, 1).WriteTo(Path("in.qep"));
    ASSERT_EQ(Convert(Path("in.qep"), Path("out.qcd"), engine::kQep, engine::kQcd), 0) << k.count;
    rt::BinaryFile in(Path("in.qep"), rt::BinaryFile::Mode::Read);
    int16_t count = 0;
    EXPECT_EQ(engine::ReadQepPalette(in, count).size(), k.paletteBytes) << k.count;
  }
  QepBuilder().Colours(2, palette).WriteTo(Path("in.qep"));
  rt::BinaryFile in(Path("in.qep"), rt::BinaryFile::Mode::Read);
  int16_t count = 0;
  EXPECT_EQ(engine::ReadQepPalette(in, count), palette);
}

TEST_F(QepTest, HeaderExtentsOfQepAndVstSources) {
  QepBuilder().Extents(300, 200, 150, 250).Colours(7).WriteTo(Path("in.qep"));
  engine::Conversion c{engine::Module()};
  c.sourceCode = engine::kQep;
  c.source.Open(Path("in.qep"), rt::BinaryFile::Mode::Read);
  // The file position is moved away first, so the function has to find its fields by itself and
  // then leave the file at the start.
  c.source.Seek(300);
  engine::ReadHeaderExtents(c);
  EXPECT_EQ(c.headerWidth, 500);
  EXPECT_EQ(c.headerHeight, 400);
  EXPECT_EQ(c.plusX, 300);
  EXPECT_EQ(c.minusY, 250);
  EXPECT_EQ(c.sourceColours, 7);
  EXPECT_EQ(c.source.Tell(), 0);

  std::string vst(1100, '\0');
  vst.replace(32, 4, engine::Int32ToBytes(1234));
  vst.replace(36, 4, engine::Int32ToBytes(567));
  vst.replace(78, 2, engine::Int16ToBytes(3));
  WriteBytes(Path("in.vst"), vst);
  engine::Conversion v{engine::Module()};
  v.sourceCode = engine::kVst;
  v.source.Open(Path("in.vst"), rt::BinaryFile::Mode::Read);
  engine::ReadHeaderExtents(v);
  EXPECT_EQ(v.headerWidth, 1234);
  EXPECT_EQ(v.headerHeight, 567);
  EXPECT_EQ(v.sourceColours, 3);
  EXPECT_EQ(v.plusX, 0);
  // A VST source is left at 1024 instead of 0, and its extents stay at 0 because only width and
  // height are filled.
  EXPECT_EQ(v.source.Tell(), 1024);
}

TEST_F(QepTest, AMoveBeyondTheSixteenBitRangeFailsAndLeavesNoFile) {
  // Each position fits 16 bits, but the move between them is -65535 and does not.
  QepBuilder().Stitch(32767, 0).Stitch(-32768, 0).WriteTo(Path("in.qep"));
  EXPECT_EQ(Convert(Path("in.qep"), Path("out.qep")), rt::kOverflow);
  EXPECT_FALSE(rt::FileExists(Path("out.qep")));
}

}  // namespace
