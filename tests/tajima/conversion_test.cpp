// Whole conversions through the converter: a small QEP design into every
// format of the 3-byte family, compared with files checked by hand, and back.
#include <filesystem>

#include "FileSystem.h"

#include "ConversionSupport.h"

namespace {

using std::string;

const string kFixture = string(HOOP_TEST_DATA_DIR) + "/two-colours.qep";

const char* const kExtensions[] = {"dst", "dsb", "dsz", "ksm", "10o", "tap", "u01", "t01", "t03", "t04", "t05"};

// Formats that keep no colours get the QEP's palette beside them.
// The bytes of a string literal, NUL bytes included.
template <size_t N>
string Raw(const char (&bytes)[N]) {
  return string(bytes, N - 1);
}

const string kOverrideEntries("\xff\x00\x00\x00\x00\x00\xff\x00", 8);

TEST_F(ConversionTest, SmallDesignIntoEveryFormatOfTheFamily) {
  for (const char* extension : kExtensions) {
    string target = Path(string("two-colours.") + extension);
    ASSERT_EQ(Convert(kFixture, target), 0) << extension;
    string actual = ReadBytes(target);
    string golden = string(HOOP_TEST_DATA_DIR) + "/two-colours." + extension;
    string expected = rt::FileExists(golden) ? rt::ReadWholeFile(golden) : "";
    if (actual != expected) WriteBytes(::testing::TempDir() + "two-colours." + extension, actual);
    EXPECT_EQ(actual, expected) << extension << ": the output is kept in " << ::testing::TempDir();
    EXPECT_EQ(ReadBytes(Path("two-colours.RGB")), kOverrideEntries) << extension;
  }
}

TEST_F(ConversionTest, OurOutputReadsBackToTheSameStitches) {
  std::vector<QepRecord> original = QepRecords(kFixture);
  for (const char* extension : kExtensions) {
    string target = Path(string("two-colours.") + extension);
    string back = Path(string("back-") + extension + ".qep");
    ASSERT_EQ(Convert(kFixture, target), 0) << extension;
    ASSERT_EQ(Convert(target, back), 0) << extension;
    std::vector<QepRecord> records = QepRecords(back);
    EXPECT_EQ(StitchPositions(records), StitchPositions(original)) << extension;
    EXPECT_GE(ColourChanges(records), 1) << extension;
  }
}

TEST_F(ConversionTest, StartColourAddsALeadingOverrideEntry) {
  engine::Module().barudanStartColour = true;
  ASSERT_EQ(Convert(kFixture, Path("start.dsb")), 0);
  string dsb = ReadBytes(Path("start.dsb"));
  EXPECT_EQ(dsb.substr(512, 3), string("\xe9\x00\x00", 3));
  EXPECT_EQ(ReadBytes(Path("start.RGB")), string(4, '\0') + kOverrideEntries);
  // Read back, the start colour selects the first needle and opens no block:
  // the design's own two blocks, in the sidecar's colours after its black entry.
  ASSERT_EQ(Convert(Path("start.dsb"), Path("start.qep")), 0);
  std::vector<QepRecord> records = QepRecords(Path("start.qep"));
  ASSERT_GE(records.size(), 2u);
  EXPECT_NE(records[1].type, 2);
  EXPECT_EQ(ColourChanges(records), ColourChanges(QepRecords(kFixture)));
  string qep = ReadBytes(Path("start.qep"));
  EXPECT_EQ(engine::BytesToInt16(qep.substr(103, 2)), 2);
  EXPECT_EQ(qep.substr(113, 6), rt::ReadWholeFile(kFixture).substr(113, 6));
}

TEST_F(ConversionTest, MoreBlocksThanPaletteColoursTakeDefaultsNotHeaderBytes) {
  string qep = rt::ReadWholeFile(kFixture);
  qep[103] = 1;  // the palette holds red only; the design has two blocks
  WriteBytes(Path("short.qep"), qep);
  ASSERT_EQ(Convert(Path("short.qep"), Path("short.dst")), 0);
  EXPECT_EQ(ReadBytes(Path("short.RGB")), string("\xff\x00\x00\x00\x0a\x55\xa3\x00", 8));
}

TEST_F(ConversionTest, DszMachineCodesSurviveOnlyIntoQep) {
  // Header, a stitch, colour changes with codes 2 (type 23) and 5 (type 24), a stitch, the end.
  string dsz = string(512, ' ') + string("\x01\x01\x80\x00\x00\x82\x00\x00\x85\x01\x01\x80\x00\x00\x90", 15);
  WriteBytes(Path("codes.dsz"), dsz);
  ASSERT_EQ(Convert(Path("codes.dsz"), Path("codes.qep")), 0);
  std::vector<QepRecord> records = QepRecords(Path("codes.qep"));
  ASSERT_EQ(records.size(), 6u);
  EXPECT_EQ(records[2].type, 23);
  EXPECT_EQ(records[3].type, 24);
  string qepBytes = ReadBytes(Path("codes.qep"));
  EXPECT_EQ(engine::BytesToInt16(qepBytes.substr(103, 2)), 2);  // code 2 opens no block

  ASSERT_EQ(Convert(Path("codes.dsz"), Path("codes.dst")), 0);
  string dst = ReadBytes(Path("codes.dst"));
  // Elsewhere both are plain colour changes, and two in a row select one needle.
  EXPECT_EQ(dst.substr(518, 3), string("\x00\x00\xc3", 3));
  EXPECT_NE(dst.substr(521, 3), string("\x00\x00\xc3", 3));
}

TEST_F(ConversionTest, DstSourceIntoQepGetsTheDefaultPaletteInBlockOrder) {
  ASSERT_EQ(Convert(kFixture, Path("plain.dst")), 0);
  std::filesystem::remove(Path("plain.RGB"));
  ASSERT_EQ(Convert(Path("plain.dst"), Path("plain.qep")), 0);
  string qep = ReadBytes(Path("plain.qep"));
  EXPECT_EQ(engine::BytesToInt16(qep.substr(103, 2)), 2);
  EXPECT_EQ(qep.substr(113, 6), string("\x0e\x1f\x7c\x0a\x55\xa3", 6));
  // With the sidecar the design's own colours come back.
  ASSERT_EQ(Convert(kFixture, Path("plain.dst")), 0);
  ASSERT_EQ(Convert(Path("plain.dst"), Path("plain.qep")), 0);
  EXPECT_EQ(ReadBytes(Path("plain.qep")).substr(113, 6), string("\xff\x00\x00\x00\x00\xff", 6));
}

// 10O ends with 87 00 00; only there is it not a colour change.
TEST_F(ConversionTest, TenOClosingRecordAddsNoColourBlock) {
  ASSERT_EQ(Convert(kFixture, Path("closing.10o")), 0);
  ASSERT_EQ(Convert(Path("closing.10o"), Path("closing.qep")), 0);
  EXPECT_EQ(ColourChanges(QepRecords(Path("closing.qep"))), ColourChanges(QepRecords(kFixture)));

  WriteBytes(Path("inner.10o"), string("\x80\x01\x01\x87\x00\x00\x80\x02\x02", 9));
  ASSERT_EQ(Convert(Path("inner.10o"), Path("inner.qep")), 0);
  EXPECT_EQ(ColourChanges(QepRecords(Path("inner.qep"))), 1);
}

TEST_F(ConversionTest, ArbitraryBytesGiveAResultNeverACrash) {
  string noise;
  for (int i = 0; i < 3000; ++i) noise += char((i * 7919 + 13) % 256);
  for (const char* extension : kExtensions) {
    string source = Path(string("noise.") + extension);
    WriteBytes(source, noise);
    int16_t result = Convert(source, Path("noise.qep"));
    EXPECT_TRUE(result == 0 || result > 0) << extension << " " << result;
  }
}

// A KSM travel as another program writes it: a 99 that moves, then 97, 80
// and 98. The same design's DST has jumps at the first three and the needle
// down at the 98, as here, point by point.
TEST_F(ConversionTest, KsmTravelStartingWithAMoving99IsJumps) {
  const string records = Raw("\x00\x00\x87\x00\x00\x98"   // start, jump mode off
                       "\x00\x0a\x80\x00\x0a\x80"  // two stitches of 10 to the right
                       "\x05\x14\xb9"   // 99 with Y down: the travel starts
                       "\x05\x14\xb7\x05\x14\xa0"  // 97, then a plain record in jump mode
                       "\x05\x14\xb8"   // 98: the needle comes down
                             "\x00\x0a\x80\x00\x00\x93\x00\x00\x88");
  WriteBytes(Path("travel.ksm"), string(512, ' ') + records);
  ASSERT_EQ(Convert(Path("travel.ksm"), Path("travel.qep")), 0);
  // The start and first end records stay as jumps of no move, as before.
  std::vector<QepRecord> read;
  QepRecord last{0, 0, 0};
  for (const QepRecord& r : QepRecords(Path("travel.qep"))) {
    if (!(r.type == 1 && r.x == last.x && r.y == last.y)) read.push_back(r);
    last = r;
  }
  const QepRecord want[] = {{0, 10, 0}, {0, 20, 0}, {1, 40, 5}, {1, 60, 10}, {1, 80, 15}, {0, 100, 20}, {0, 110, 20}};
  ASSERT_EQ(read.size(), std::size(want) + 2);  // the QEP first and end records around them
  for (size_t i = 0; i < std::size(want); ++i) {
    EXPECT_EQ(read[i + 1].type, want[i].type) << i;
    EXPECT_EQ(read[i + 1].x, want[i].x) << i;
    EXPECT_EQ(read[i + 1].y, want[i].y) << i;
  }
}

// Needle selects that frame the stitches open no block: a DSB that starts
// with E9 00 00 and ends with a colour change before F8, a KSM whose last
// colour change comes right before its end records, a U01 with two needle
// selects in a row before its first stitch.
TEST_F(ConversionTest, ColourChangesWithoutStitchesOnBothSidesOpenNoBlock) {
  struct Case {
    const char* name;
    string file;
  };
  const string header(512, ' ');
  const Case cases[] = {
      {"framed.dsb", header + Raw("\xe9\x00\x00\xe1\x05\x05\x80\x00\x0a\x80\x00\x0a"
                                  "\x88\x00\x00\x80\x0a\x00\x80\x0a\x00\x89\x00\x00\xf8\x00\x00")},
      {"framed.ksm", header + Raw("\x00\x00\x87\x00\x00\x8b\x00\x00\x98\x00\x0a\x80\x00\x0a\x80"
                                  "\x00\x00\x8c\x00\x00\x98\x0a\x00\x80\x0a\x00\x80\x00\x00\x9b\x00\x00\x88")},
      {"framed.u01", string(128, '0') + string(128, '\0') +
                         Raw("\xe9\x00\x00\xea\x00\x00\x80\x00\x0a\x80\x00\x0a"
                             "\x88\x00\x00\x80\x0a\x00\x80\x0a\x00\xf8\x00\x00")},
  };
  for (const Case& c : cases) {
    WriteBytes(Path(c.name), c.file);
    ASSERT_EQ(Convert(Path(c.name), Path("framed.qep")), 0) << c.name;
    std::vector<QepRecord> read = QepRecords(Path("framed.qep"));
    EXPECT_EQ(ColourChanges(read), 1) << c.name;
    EXPECT_EQ(engine::BytesToInt16(ReadBytes(Path("framed.qep")).substr(103, 2)), 2) << c.name;
    int stitches = 0;
    for (const QepRecord& r : read) stitches += r.type == 0;
    EXPECT_EQ(stitches, 4) << c.name;
  }
}

}  // namespace
