// The destination and source steps of the 3-byte family, driven directly on a
// conversion's state.
#include <gtest/gtest.h>

#include "Conversion.h"
#include "ModuleState.h"
#include "TajimaRecords.h"
#include "TempFolder.h"
#include "TripleSteps.h"
#include "UxxHeader.h"

namespace {

using engine::Conversion;
using engine::ReadOutcome;
using engine::TripleRecord;
using std::string;

string Triples(std::initializer_list<TripleRecord> records) {
  string s;
  for (const TripleRecord& r : records) s += r.Bytes();
  return s;
}

// Gives each test a conversion whose source and dest are files in a fresh folder, so single steps
// can be called without a whole conversion around them.
class StepsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Module().barudanStartColour = false;
  }
  // The module is shared by all tests, so an option left on here would change the DSB output of
  // later ones.
  void TearDown() override { engine::Module().barudanStartColour = false; }

  void OpenSource(const string& bytes) {
    WriteBytes(folder / "source", bytes);
    c.source.Open(folder / "source", rt::BinaryFile::Mode::Read);
  }
  void OpenDest(const string& prefix = "") {
    c.dest.Open(folder / "dest", rt::BinaryFile::Mode::Create);
    c.dest.Write(prefix);
  }
  // Closes dest first so that all bytes are on disk; nothing more can be written to it until
  // OpenDest is called again.
  string Written() {
    c.dest.Close();
    return ReadBytes(folder / "dest");
  }
  // Sets only the record's own fields. Other state in the conversion, such as jump mode, carries
  // over from one call to the next as it does in a real run.
  void Encode(const engine::FormatSteps& steps, int16_t type, int16_t dy, int16_t dx) {
    c.recordType = type;
    c.deltaY = dy;
    c.deltaX = dx;
    steps.EncodeRecord(c);
  }

  // Declared before the conversion so that it is destroyed after it, once the files in it are no
  // longer in use.
  TempFolder folder;
  Conversion c{engine::Module()};
};

// A mode record is written only where the mode changes, so the second jump has none. The colour
// record leaves jump mode on, which is why the end record is preceded by another jump-off.
TEST_F(StepsTest, KsmWritesJumpModeRecordsAroundRuns) {
  OpenDest();
  const auto& ksm = engine::formats::KsmSteps();
  Encode(ksm, 0, 1, 2);  // the start record left jump mode on
  Encode(ksm, 1, 3, 4);
  Encode(ksm, 1, 5, 6);
  Encode(ksm, 0, -1, -2);
  Encode(ksm, 2, 0, 0);
  ksm.WriteEndRecord(c);
  EXPECT_EQ(Written(), Triples({engine::kKsmJumpOffRecord, {1, 2, 0x80},
                                engine::kKsmJumpOnRecord, {3, 4, 0x80}, {5, 6, 0x80},
                                engine::kKsmJumpOffRecord, {1, 2, 0xE0},
                                engine::kKsmColourRecord, engine::kKsmJumpOffRecord,
                                engine::kKsmFirstEndRecord, engine::kKsmEndRecord}));
}

// The choice is made once, at the first record: after a first record of type 2 or 24 the stitch
// that follows doesn't bring the start colour in late. Nine bytes are the start colour and two
// records, six the two records alone.
TEST_F(StepsTest, DsbStartColourComesBeforeTheFirstRecordUnlessItIsAColourChange) {
  struct Case {
    bool option;
    int16_t firstType;
    bool inserted;
  };
  const Case cases[] = {{true, 0, true}, {true, 1, true}, {true, 2, false}, {true, 24, false}, {false, 0, false}};
  for (const Case& k : cases) {
    Conversion fresh{engine::Module()};
    // Each case needs a new conversion, as startColourWritten and the rest of the state would
    // carry over.
    std::swap(c, fresh);
    engine::Module().barudanStartColour = k.option;
    OpenDest();
    Encode(engine::formats::DsbSteps(), k.firstType, 0, 1);
    Encode(engine::formats::DsbSteps(), 0, 0, 1);
    string bytes = Written();
    EXPECT_EQ(c.startColourWritten, k.inserted) << k.firstType;
    EXPECT_EQ(bytes.size(), k.inserted ? 9u : 6u) << k.firstType;
    if (k.inserted) {
      EXPECT_EQ(bytes.substr(0, 3), engine::kDsbStartColourRecord.Bytes());
    }
  }
}

// The pending trim comes out as six jumps of Y 3 and -3 by turns, which add up to zero, and then a
// jump without a move, so the needle ends where it began. The flag must be cleared, or the next
// record would be trimmed again.
TEST_F(StepsTest, DstTrimFigureAndPiecesOfASplitMove) {
  OpenDest();
  const auto& dst = engine::formats::DstSteps();
  c.trimPending = true;
  Encode(dst, 20, 0, 0);
  c.splitPending = 1;
  Encode(dst, 0, 0, 42);  // a piece of a long stitch is a jump
  c.splitPending = 0;
  Encode(dst, 3, 5, 5);
  string expected;
  for (int16_t dy : {3, -3, 3, -3, 3, -3}) expected += engine::EncodeDstRecord(1, dy, 0).Bytes();
  expected += engine::kDstJumpRecord.Bytes();
  expected += engine::EncodeDstRecord(1, 0, 42).Bytes();
  expected += Triples({{0, 0, 0x43}});
  EXPECT_EQ(Written(), expected);
  EXPECT_FALSE(c.trimPending);
}

// Reads DST records into a QEP destination, writing each as the QEP writer
// would (type byte, position left 0), so the reader's insertion shows.
void ReadDstIntoQep(Conversion& c) {
  // Each record must be written before the next is read, because the reader puts its trim mark
  // among records already in dest.
  const auto& dst = engine::formats::DstSteps();
  while (dst.ReadRecord(c) == ReadOutcome::Record) c.dest.Write(string(1, char(c.recordType)) + string(4, '\0'));
}

// When the fifth jump is read, four are already written, so the mark goes in ahead of those 20
// bytes. The jumps before the first stitch give no mark, and the sixth and seventh of the later
// run add no second one.
TEST_F(StepsTest, FifthJumpInARowMarksATrimBeforeTheRun) {
  TripleRecord jump = engine::EncodeDstRecord(1, 0, 10), stitch = engine::EncodeDstRecord(0, 0, 1);
  // Three jumps before the design begins are never marked; then a stitch and
  // a run of seven jumps, marked once.
  OpenSource(Triples({jump, jump, jump, jump, jump, stitch, jump, jump, jump, jump, jump, jump, jump, stitch,
                      engine::kDstEndRecord}));
  c.destCode = engine::kQep;
  // Stands in for the QEP header, so the records start at byte 517.
  OpenDest(string(517, ' '));
  ReadDstIntoQep(c);
  string bytes = Written().substr(517);
  string types;
  // The mark's type byte is 31, which is no single digit, so it is shown as 9.
  for (size_t at = 0; at < bytes.size(); at += 5) types += char('0' + (bytes[at] == 31 ? 9 : bytes[at]));
  EXPECT_EQ(types, "111110" "9" "1111" "111" "0");
  // A QEP record has five bytes: the mark is the seventh record, index 6, so it starts at byte 30.
  size_t trim = types.find('9') * 5;
  EXPECT_EQ(bytes.substr(trim, 5), string("\x1f\x09\x00\x00\x00", 5));
}

// Blocks have 12 bytes and at least one byte is always added: 512 goes up to 43 x 12 = 516, but
// 516, already whole, grows by a full block to 528.
TEST_F(StepsTest, WrapperPaddingToWholeBlocks) {
  struct Case {
    size_t length;
    size_t padded;
    int blocks;
  };
  const Case cases[] = {{512, 516, 43}, {516, 528, 44}, {12, 24, 2}};
  for (const Case& k : cases) {
    Conversion fresh{engine::Module()};
    std::swap(c, fresh);
    OpenDest(string(k.length, '\x01'));
    c.wrapperOutput = true;
    engine::formats::DstSteps().WriteTrailer(c);
    string bytes = Written();
    ASSERT_EQ(bytes.size(), k.padded) << k.length;
    // The block count goes into the first two bytes, low byte first. The file is filled with 1s so
    // that an unwritten count (257) or padding that isn't zero would show.
    EXPECT_EQ(uint8_t(bytes[0]) | (uint8_t(bytes[1]) << 8), k.blocks);
    EXPECT_EQ(bytes.substr(k.length), string(k.padded - k.length, '\0'));
  }
  // DSZ-layout wrappers (T04, T05) are not padded.
  Conversion fresh{engine::Module()};
  std::swap(c, fresh);
  OpenDest(string(512, '\x01'));
  c.wrapperOutput = true;
  engine::formats::DszSteps().WriteTrailer(c);
  EXPECT_EQ(Written().size(), 512u);
}

// The running position goes (10, 5), (-20, -15), (-15, -15). The extents are its farthest points
// on each side, given as positive numbers, and width and height are their sums: 10 + 20 and 5 +
// 15.
TEST_F(StepsTest, UxxExtentsScanToTheEndRecordOrTheEndOfTheFile) {
  string head = engine::formats::UxxHead();
  ASSERT_EQ(head.size(), 256u);
  // (+10, +5), (-30, -20), (+5, 0), end, then a move the scan must not see.
  string records = Triples({{0x80, 5, 10}, {0xE0, 20, 30}, {0x80, 0, 5}, engine::kDsbEndRecord, {0x80, 100, 100}});
  for (bool withEnd : {true, false}) {
    // Nine bytes are the three moves alone, so the scan has to stop at the end of the file.
    string body = withEnd ? records : records.substr(0, 9);
    OpenSource(head + body);
    engine::formats::UxxExtents e = engine::formats::GetUxxExtents(c.source);
    // The scan leaves the source at the first record, ready for the reader.
    EXPECT_EQ(c.source.Tell(), 256);
    EXPECT_EQ(e.plusX, 10);
    EXPECT_EQ(e.minusX, 20);
    EXPECT_EQ(e.plusY, 5);
    EXPECT_EQ(e.minusY, 15);
    EXPECT_EQ(e.width, 30);
    EXPECT_EQ(e.height, 20);
    c.source.Close();
  }
}

// The X offset is added and the Y offset subtracted: 2 + 100 = 102 and 1 - 50 = -49. The second
// record has its own move again, so the offset isn't applied twice.
TEST_F(StepsTest, DsbReaderAddsPassOffsetsToTheFirstRecordOfEachPass) {
  OpenSource(Triples({{0x80, 1, 2}, {0x80, 1, 2}}));
  c.passOffsetX = 100;
  c.passOffsetY = 50;
  const auto& dsb = engine::formats::DsbSteps();
  ASSERT_EQ(dsb.ReadRecord(c), ReadOutcome::Record);
  EXPECT_EQ(c.deltaX, 102);
  EXPECT_EQ(c.deltaY, -49);
  ASSERT_EQ(dsb.ReadRecord(c), ReadOutcome::Record);
  EXPECT_EQ(c.deltaX, 2);
  // The source has no end record; running out of bytes ends it as well.
  EXPECT_EQ(dsb.ReadRecord(c), ReadOutcome::End);
}

}  // namespace
