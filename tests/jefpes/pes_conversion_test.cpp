// PES output of small QEP designs: the header variants and hoop texts, the
// centring between passes, the label, colour list and long or many moves, and
// reading our own files back (PEC and CSewSeg).
#include <gtest/gtest.h>

#include "TestBytes.h"
#include "ConversionFixtures.h"
#include "ModuleState.h"
#include "ThreadTables.h"
#include "pes_reader.h"

using namespace fixture;

namespace {

size_t PecOffset(const std::string& pes) { return Byte(pes, 8) | Byte(pes, 9) << 8 | Byte(pes, 10) << 16; }

}  // namespace

TEST(PesConversion, HeaderVariantAndHoopByDesignSize) {
  struct Case {
    int width, height;
    size_t size;          // header variant: 104 or 137 bytes before the first block
    std::string marker;   // the hoop byte pair at 12, or the six bytes at 23
    const char* hoopSize;
    bool turnedBack;      // read back as written: turned clockwise
  } cases[] = {
      {900, 900, 104, Bytes({0, 0}), "100mm x 100mm", false},
      {1200, 1700, 104, Bytes({1, 0}), "180mm x 130mm", false},
      {1700, 1200, 104, Bytes({1, 0}), "130mm x 180mm", true},
      {1500, 1700, 137, Bytes({0xA0, 0x00, 0x04, 0x01, 0x00, 0x00}), "260mm x 160mm", false},
      {2500, 1500, 137, Bytes({0x04, 0x01, 0xA0, 0x00, 0x01, 0x00}), "160mm x 260mm", false},
  };
  for (const auto& c : cases) {
    TempFolder dir;
    QepDesign d = Box(c.width, c.height);
    d.records.insert(d.records.begin() + 1, {{0, 10, 20}, {0, 30, -60}, {0, -c.width / 4, 5}});
    WriteQep(dir / "a.qep", d);
    ASSERT_EQ(Convert(dir / "a.qep", dir / "a.pes"), 0) << c.width << "x" << c.height;
    const std::string pes = ReadFile(dir / "a.pes");
    EXPECT_EQ(pes.substr(c.size == 104 ? 12 : 23, c.marker.size()), c.marker) << c.width;
    EXPECT_EQ(pes.substr(c.size - 7, 7), "CSewSeg") << c.width;
    EXPECT_EQ(engine::Module().hoopSize, c.hoopSize) << c.width;
    // Read back, every stitch is where it was; the second variant marks a
    // turned design, so only a design turned into the 130 x 180 hoop stays turned.
    ASSERT_EQ(Convert(dir / "a.pes", dir / "b.qep"), 0);
    std::vector<QepRecord> expected = ReadQep(dir / "a.qep");
    if (c.turnedBack)
      for (auto& r : expected) r = {r.type, -r.y, r.x};
    EXPECT_EQ(SameNeedlePositions(expected, ReadQep(dir / "b.qep")), "") << c.width;
  }
  TempFolder dir;
  WriteQep(dir / "big.qep", Box(2100, 2100));
  EXPECT_EQ(Convert(dir / "big.qep", dir / "big.pes"), -100);
  EXPECT_EQ(engine::Module().errorMessage, "PES Design to big for hoops: H: 2100, W: 2100");
  EXPECT_FALSE(std::filesystem::exists(dir / "big.pes"));
}

TEST(PesConversion, PassesCentreTheDesign) {
  // Extents X -300..500 and Y -100..200: moved by (-100, -50); from -301 by -99.
  const std::pair<int, int> cases[] = {{-300, -400}, {-301, -400}};
  for (const auto& [left, firstX] : cases) {
    TempFolder dir;
    QepDesign d;
    d.records = {{0, left, -100}, {0, 500, 200}};
    WriteQep(dir / "a.qep", d);
    ASSERT_EQ(Convert(dir / "a.qep", dir / "a.pes"), 0);
    const std::string pes = ReadFile(dir / "a.pes");
    // The first block: type 0, thread, four points (each long move in halves).
    EXPECT_EQ(engine::BytesToInt16(pes.substr(104 + 4, 2)), 4);
    EXPECT_EQ(engine::BytesToInt16(pes.substr(114, 2)), firstX) << left;
    EXPECT_EQ(engine::BytesToInt16(pes.substr(116, 2)), -150) << left;
  }
}

TEST(PesConversion, LabelColourListAndPecHeader) {
  TempFolder dir;
  QepDesign d;
  d.colours = 2;
  d.palette = Bytes({0, 0, 0, 240, 240, 240});
  d.records = {{1, 10, 10}, {0, 20, 10}, {0, 30, 20}, {2, 30, 20}, {0, 40, 20}, {0, 50, 30}};
  WriteQep(dir / "a.qep", d);
  ASSERT_EQ(Convert(dir / "a.qep", dir / "rose.pes"), 0);
  const std::string pes = ReadFile(dir / "rose.pes");
  const size_t pec = PecOffset(pes);
  EXPECT_EQ(pes.substr(pec, 20), "LA:ROSE            \r");
  EXPECT_EQ(pes.substr(pec + 32, 4), Bytes({0xFF, 0x00, 0x06, 0x26}));
  EXPECT_EQ(pes.substr(pec + 48, 3), Bytes({1, 20, 29}));  // colours - 1, then PecThreads of black and white
  // A leading jump makes an empty jump block; colour 2 starts at block 2.
  EXPECT_EQ(pes.substr(104, 6), Bytes({1, 0, 20, 0, 0, 0}));
  EXPECT_EQ(pes.substr(110, 2), Bytes({0x03, 0x80}));
  EXPECT_EQ(engine::BytesToInt16(pes.substr(89, 2)), 3);  // blocks
  EXPECT_EQ(pes.substr(pec - 18, 12), Bytes({2, 0, 0, 0, 20, 0, 2, 0, 29, 0, 0, 0}));
  // The PEC stitch header: its count points past the end mark.
  const size_t stitchHeader = pec + 512;
  const size_t count = Byte(pes, stitchHeader + 2) | Byte(pes, stitchHeader + 3) << 8;
  EXPECT_EQ(Byte(pes, stitchHeader + count - 1), 0xFF);
  // One colour change, and the first writes 2.
  const std::string stitches = pes.substr(stitchHeader + 20, count - 21);
  EXPECT_NE(stitches.find(Bytes({0xFE, 0xB0, 0x02})), std::string::npos);
  // Three thumbnail images (whole design, two blocks) and the thread list.
  EXPECT_EQ(pes.size(), stitchHeader + count + 6 + 3 * 216 + 2 * 12 + 6 + 3 + 126);
}

TEST(PesConversion, LongFoldedJumpsAndLargeDesignsReadBackExactly) {
  TempFolder dir;
  QepDesign folded;  // a pending jump of 1100 and then 1900 more: beyond 12 bits together
  folded.records = {{0, -1450, 0}, {0, -1440, 5}, {1, -350, 5}, {1, 1550, 5}, {0, 1540, 0}, {0, 1530, 5}};
  WriteQep(dir / "folded.qep", folded);
  ASSERT_EQ(Convert(dir / "folded.qep", dir / "folded.pes"), 0);
  ASSERT_EQ(Convert(dir / "folded.pes", dir / "folded-back.qep"), 0);
  EXPECT_EQ(SameNeedlePositions(ReadQep(dir / "folded.qep"), ReadQep(dir / "folded-back.qep")), "");

  QepDesign many;  // 40,000 stitches
  for (int i = 0; i < 40000; ++i) many.records.push_back({0, (i * 37) % 800 - 400, (i * 53) % 600 - 300});
  WriteQep(dir / "many.qep", many);
  ASSERT_EQ(Convert(dir / "many.qep", dir / "many.pes"), 0);
  ASSERT_EQ(Convert(dir / "many.pes", dir / "many-back.qep"), 0);
  EXPECT_EQ(SameNeedlePositions(ReadQep(dir / "many.qep"), ReadQep(dir / "many-back.qep")), "");
  ASSERT_EQ(Convert(dir / "many.qep", dir / "many.jef"), 0);
  ASSERT_EQ(Convert(dir / "many.jef", dir / "many-jef.qep"), 0);
  EXPECT_EQ(SameNeedlePositions(ReadQep(dir / "many.qep"), ReadQep(dir / "many-jef.qep")), "");
}

TEST(PesConversion, FirstStitchAndStartPointComeBackExactly) {
  // Odd sizes whose halves a rounding would push up (X -401..402, Y -301..302)
  // leave the design where it is: the start value holds half the size
  // truncated, and the reader takes it back the same way.
  TempFolder dir;
  QepDesign d;
  d.records = {{0, -30, -20}, {0, -10, -10}, {0, -401, -301}, {0, 402, 302}, {0, 0, 0}};
  WriteQep(dir / "a.qep", d);
  ASSERT_EQ(Convert(dir / "a.qep", dir / "a.pes"), 0);
  ASSERT_EQ(Convert(dir / "a.pes", dir / "b.qep"), 0);
  const std::vector<QepRecord> back = ReadQep(dir / "b.qep");
  ASSERT_FALSE(back.empty());
  // The first stitch is the start point, read as a stitch; the stitch after
  // it is sewn, not taken for the move to the start.
  EXPECT_EQ(back.front().x, -30);
  EXPECT_EQ(back.front().y, -20);
  std::vector<std::pair<int, int>> stitches;
  for (const auto& r : back)
    if (r.type == 0) stitches.emplace_back(r.x, r.y);
  // Long moves come back in the halves the PES output cut them into.
  EXPECT_EQ(stitches, (std::vector<std::pair<int, int>>{
                          {-30, -20}, {-10, -10}, {-206, -156}, {-401, -301}, {1, 1}, {402, 302}, {201, 151}, {0, 0}}));
}

TEST(PesConversion, PesToPesReadsTheBlocksAndMissingThreadsTakeTheLast) {
  TempFolder dir;
  QepDesign d;  // one palette colour, three blocks
  d.palette = Bytes({255, 255, 0});
  d.records = {{0, 5, 5}, {0, 25, 5}, {2, 25, 5}, {0, 45, 25}, {2, 45, 25}, {0, 65, 5}, {0, 85, 45}};
  WriteQep(dir / "a.qep", d);
  ASSERT_EQ(Convert(dir / "a.qep", dir / "a.pes"), 0);
  const std::string pes = ReadFile(dir / "a.pes");
  const size_t pec = PecOffset(pes);
  EXPECT_EQ(pes.substr(pec + 48, 4), Bytes({2, 13, 13, 13}));

  // The CSewSeg blocks hold every point, centred, with the colour changes
  // where the thread changes.
  d.colours = 3;
  d.palette = Bytes({255, 255, 0, 0, 0, 0, 255, 255, 0});
  WriteQep(dir / "a.qep", d);
  ASSERT_EQ(Convert(dir / "a.qep", dir / "a.pes"), 0);
  rt::BinaryFile file(dir / "a.pes", rt::BinaryFile::Mode::Read);
  engine::pes::PesReader blocks;
  blocks.ReadHeader(file, true);
  engine::pes::PesReader::Record r;
  std::vector<QepRecord> points;
  int x = 0, y = 0;
  while (blocks.ReadRecord(r)) {
    x += r.deltaX;
    y -= r.deltaY;
    points.push_back({r.type, x, y});
  }
  EXPECT_EQ(SameNeedlePositions(ReadQep(dir / "a.qep"), points), "");
  int changes = 0;
  for (const auto& p : points) changes += p.type == 2;
  EXPECT_EQ(changes, 2);
  // A PES source converts to PES (its blocks read in the first two passes).
  ASSERT_EQ(Convert(dir / "a.pes", dir / "b.pes"), 0);
  ASSERT_EQ(Convert(dir / "b.pes", dir / "b.qep"), 0);
  changes = 0;
  for (const auto& q : ReadQep(dir / "b.qep")) changes += q.type == 2;
  EXPECT_EQ(changes, 2);
}

TEST(PesConversion, AColourOfMoreThan32767StitchesGoesOnInBlocksOfTheSameColour) {
  TempFolder dir;
  QepDesign d;  // 70,000 stitches of one colour, then a second colour
  for (int i = 0; i < 70000; ++i) d.records.push_back({0, (i % 200) - 100, (i / 200) % 100 - 50});
  d.records.push_back({2, 0, 0});
  d.records.push_back({0, 10, 10});
  d.colours = 2;
  d.palette = Bytes({255, 0, 0, 0, 0, 255});
  WriteQep(dir / "long.qep", d);
  ASSERT_EQ(Convert(dir / "long.qep", dir / "long.pes"), 0);

  // The PEC part, which other programs sew from, holds every stitch.
  ASSERT_EQ(Convert(dir / "long.pes", dir / "back.qep"), 0);
  EXPECT_EQ(SameNeedlePositions(ReadQep(dir / "long.qep"), ReadQep(dir / "back.qep")), "");

  // The CSewSeg part: every block within its 16-bit count, the points joined
  // by stitches, and one colour change only.
  rt::BinaryFile file(dir / "long.pes", rt::BinaryFile::Mode::Read);
  engine::pes::PesReader blocks;
  blocks.ReadHeader(file, true);
  engine::pes::PesReader::Record r;
  std::vector<QepRecord> points;
  int x = 0, y = 0, changes = 0;
  while (blocks.ReadRecord(r)) {
    x += r.deltaX;
    y -= r.deltaY;
    points.push_back({r.type, x, y});
    changes += r.type == 2;
  }
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(SameNeedlePositions(ReadQep(dir / "long.qep"), points), "");
  int stitches = 0;
  for (const auto& p : points) stitches += p.type == 0;
  EXPECT_GE(stitches, 70000);
}

// PES and PEC hold only threads 1 to 64, the ones other programs and machines
// know: colours nearest to a thread above 64 take the nearest of the 64.
// Read back, the three colours stay three blocks.
TEST(PesConversion, ThreadNumbersAreTheNearestOfTheFirst64) {
  TempFolder dir;
  QepDesign d;
  d.colours = 3;
  d.palette = Bytes({0, 255, 0, 255, 0, 255, 85, 255, 170});  // nearest of all 94: 71, 92 and 82
  d.records = {{0, 10, 10}, {0, 20, 10}, {2, 20, 10}, {0, 40, 20}, {0, 50, 30}, {2, 50, 30}, {0, 60, 40}, {0, 70, 30}};
  WriteQep(dir / "a.qep", d);
  ASSERT_EQ(Convert(dir / "a.qep", dir / "a.pes"), 0);
  const std::string pes = ReadFile(dir / "a.pes");
  const size_t pec = PecOffset(pes);
  ASSERT_EQ(Byte(pes, pec + 48), 2);
  for (int k = 0; k < 3; ++k) {
    const int red = Byte(d.palette, 3 * k), green = Byte(d.palette, 3 * k + 1), blue = Byte(d.palette, 3 * k + 2);
    const auto first64 = threads::PecThreads.first(64);
    const int nearest = threads::NearestThread(first64, red, green, blue).number;
    EXPECT_LE(nearest, 64);
    EXPECT_EQ(Byte(pes, pec + 49 + k), nearest) << "colour " << k + 1;
  }
  ASSERT_EQ(Convert(dir / "a.pes", dir / "b.qep"), 0);
  int changes = 0;
  for (const QepRecord& r : ReadQep(dir / "b.qep")) changes += r.type == 2;
  EXPECT_EQ(changes, 2);
}
