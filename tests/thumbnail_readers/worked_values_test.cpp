// The worked values of the readers: Pfaff coordinates, PEC displacements,
// PCM thread numbers and PCS palette slots, and the end of an SHV colour block.
#include <gtest/gtest.h>

#include "DesignBytes.h"
#include "DesignFiles.h"
#include "PecValues.h"
#include "PfaffCoordinates.h"
#include "ThreadColours.h"

using namespace thumb;
using readertest::FileBytes;

namespace {

struct PfaffCase {
  int mode;
  int b0, b1, b2;
  int32_t x, y;  // the same triple as X and as Y
};

TEST(WorkedValuesTest, PfaffCoordinatesDecode) {
  const PfaffCase cases[] = {
      {kPfaffModePcm, 0, 3, 51, -593, -568},  // 427*0 + 5*1 - 600 = -595, kind 0 fraction 51: +2
      {kPfaffModePcs, 205, 0, 1, -172, -147},  // 205 read as 204; 427 - 600 = -173, kind 1 fraction 204: +1
      {kPfaffModePcs, 0, 104, 1, 0, 25},       // 427 + 5*34 - 600 = -3, kind 1 fraction 0: +3
      {kPfaffModePcm, 1, 104, 0, 0, 25},       // the same triple in PCM order
      {3, 51, 0, 2, 3, 3},                     // no mode: the correction alone, kind 2 fraction 51
  };
  for (const PfaffCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.b0 << " " << c.b1 << " " << c.b2 << " mode " << c.mode);
    std::string record = FileBytes().Bytes({c.b0, c.b1, c.b2, 0, c.b0, c.b1, c.b2, 0, 0}).Str();
    EXPECT_EQ(DecodePfaffX(record, 0, c.mode), c.x);
    EXPECT_EQ(DecodePfaffY(record, 0, c.mode), c.y);
  }
  EXPECT_EQ(PfaffFraction(0, 51, -595), -593);
  EXPECT_EQ(PfaffFraction(3, 51, 10), 10);  // kinds past 2 add nothing
  EXPECT_EQ(PfaffFraction(2, 50, 10), 10);  // nor fractions off the grid
}

TEST(WorkedValuesTest, PcsFractionsAreMendedInTheBuffer) {
  std::string record = FileBytes().Bytes({205, 0, 1, 0, 154, 0, 2, 0, 0}).Str();
  DecodePfaffX(record, 0, kPfaffModePcs);
  DecodePfaffY(record, 0, kPfaffModePcs);
  EXPECT_EQ(static_cast<uint8_t>(record[0]), 204);
  EXPECT_EQ(static_cast<uint8_t>(record[4]), 153);
  std::string pcm = FileBytes().Bytes({205, 0, 1, 0, 154, 0, 2, 0, 0}).Str();
  DecodePfaffX(pcm, 0, kPfaffModePcm);
  EXPECT_EQ(static_cast<uint8_t>(pcm[0]), 205);  // only PCS files are mended
}

TEST(WorkedValuesTest, PecLongValues) {
  EXPECT_EQ(PecLongValue(0x88, 0x10), -2032);
  EXPECT_EQ(PecLongValue(0x87, 0x10), 1808);
  EXPECT_EQ(PecLongValue(0x9F, 0xF0), -16);
}

TEST(WorkedValuesTest, PecMovesOfEachForm) {
  // short positive, short negative, long, a repeat of both axes, FE as a
  // two-byte repeat of X
  std::string bytes = FileBytes().Bytes({0x05, 0x7F, 0x88, 0x10, 0x9F, 0xF0, 0xB3, 0xC0, 0xFE, 0x01, 0x02}).Str();
  DesignBytes file(bytes);
  PecReader reader(file, 0);
  const PecMove expected[] = {{5, -1}, {-2032, -16}, {-2032, -16}, {-2032, 2}};
  for (const PecMove& e : expected) {
    PecMove m = reader.Move();
    EXPECT_EQ(m.dx, e.dx);
    EXPECT_EQ(m.dy, e.dy);
  }
  EXPECT_EQ(reader.Position(), 11);
}

// A PCM design: colour changes to the threads given (the first is record 0,
// whose thread lies at 41) with `stitches` stitches after each, then an end.
std::string PcmFile(const std::vector<int>& threads, int stitches) {
  FileBytes file;
  file.Bytes({0x32, 0x03, 0, 16}).PadTo(36).Be16(0);
  for (int thread : threads) {
    file.Bytes({0, 0, 0, thread, 0, 0, 0, 0, 3});
    for (int i = 1; i <= stitches; ++i) file.Bytes({0, 1, 10 * i, 0, 0, 1, 3 * i, 0, 0});
  }
  return file.Repeat({0}, 9).Str();
}

TEST(WorkedValuesTest, PcmThreadNumbersPastTheTableTakeNumber14) {
  thumbtest::TempFolder folder;
  CThumbDesign design;
  ASSERT_EQ(readertest::LoadBytes(design, folder, "t.pcm", PcmFile({20, 3}, 2)), 0);
  ASSERT_EQ(design.Colours(), 2);
  EXPECT_EQ(design.NeedleChanges(), 1);
  EXPECT_EQ(readertest::BlockColour(design, 1), PcmThreadColour(14));
  EXPECT_EQ(PcmThreadColour(14), Rgb(192, 192, 192));
  EXPECT_EQ(PcmThreadColour(20), PcmThreadColour(14));
  EXPECT_EQ(PcmThreadColour(16), PcmThreadColour(14));
  EXPECT_EQ(readertest::BlockColour(design, 2), Rgb(0, 128, 128));  // number 3
}

TEST(WorkedValuesTest, PcmOfHeaderOnlyLoadsWithoutBlocks) {
  thumbtest::TempFolder folder;
  CThumbDesign design;
  std::string bytes = FileBytes().Bytes({0x32, 0x03}).PadTo(48).Str();
  EXPECT_EQ(readertest::LoadBytes(design, folder, "h.pcm", bytes), 0);
  EXPECT_TRUE(design.Blocks().empty());
  EXPECT_EQ(readertest::LoadBytes(design, folder, "s.pcm", bytes.substr(0, 41)), -2);
}

// A PCS design of two palette colours, red and blue: records at 14, the
// X and Y triples in PCS order (fraction, thirds, whole).
std::string PcsFile(const std::vector<std::vector<int>>& records, int positions) {
  FileBytes file;
  file.Bytes({0x32, 0x03, 2, 0}).Bytes({255, 0, 0, 0, 0, 0, 255, 0}).Le16(positions);
  for (const std::vector<int>& r : records) {
    if (r[0] < 0) file.Bytes({-r[0] - 1, 0, 0, 0, 0, 0, 0, 0, 3});   // change to colour -r[0] - 1
    else file.Bytes({0, 3 * r[0], 1, 0, 0, 3 * r[1], 1, 0, 0});   // whole 1, fraction 0
  }
  return file.Str();
}

TEST(WorkedValuesTest, PcsBlocksFillThePaletteFromItsFirstSlot) {
  thumbtest::TempFolder folder;
  struct Case {
    const char* name;
    std::vector<std::vector<int>> records;
    ThumbColour first, second;
    int16_t needleChanges;
  };
  const Case cases[] = {
      // The usual file opens with a change; the first block takes its colour.
      {"opening.pcs", {{-2}, {34, 29}, {36, 29}, {-1}, {36, 31}, {38, 31}}, Rgb(0, 0, 255), Rgb(255, 0, 0), 1},
      // Without one the first block takes byte 0 of its first record and
      // still fills slot 1 rather than the slot before it.
      {"plain.pcs", {{34, 29}, {36, 29}, {-2}, {36, 31}, {38, 31}}, Rgb(255, 0, 0), Rgb(0, 0, 255), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CThumbDesign design;
    ASSERT_EQ(readertest::LoadBytes(design, folder, c.name, PcsFile(c.records, 4)), 0);
    ASSERT_EQ(design.Colours(), 2);
    EXPECT_EQ(design.NeedleChanges(), c.needleChanges);
    EXPECT_EQ(readertest::BlockColour(design, 1), c.first);
    EXPECT_EQ(readertest::BlockColour(design, 2), c.second);
    EXPECT_EQ(design.DesignWidth(), 20);  // X 0 to 20, Y 0 to 10
    EXPECT_EQ(design.DesignHeight(), 10);
  }
}

// An SHV design: name "ab", a small 2 x 2 image, the colour records and the
// stitch items.
std::string ShvFile(const std::vector<std::pair<int, int>>& colours, const std::string& items) {
  FileBytes file;
  file.PadTo(86).Bytes({2}).Text("ab");
  // The image takes 2 * 2 / 2 bytes, so I = 2 + n + 94 = 98.
  file.Bytes({2, 2}).PadTo(97).Bytes({static_cast<int>(colours.size())});
  file.PadTo(98 + 15).Be24(0);
  for (const auto& [count, thread] : colours) file.Be32(count).Bytes({thread}).Repeat({0}, 9);
  return file.Text(items).Str();
}

TEST(WorkedValuesTest, ShvLongMoveCountsFourTowardsTheBlock) {
  std::string items = FileBytes()
                          .Bytes({0x80, 0x01}).Be16(100).Be16(-50)  // counts 4
                          .Bytes({0x80, 0x02})                      // counts 0
                          .Repeat({1, 1}, 6)                        // the 6th of these ends block 1
                          .Repeat({2, 0}, 3)
                          .Str();
  thumbtest::TempFolder folder;
  CThumbDesign design;
  ASSERT_EQ(readertest::LoadBytes(design, folder, "d.shv", ShvFile({{10, 3}, {3, 0}}, items)), 0);
  ASSERT_EQ(design.Colours(), 2);
  EXPECT_EQ(design.BlockPointCount(1), 7);
  EXPECT_EQ(design.BlockPointCount(2), 3);
  EXPECT_EQ(design.NeedleChanges(), 1);
  EXPECT_EQ(design.DesignWidth(), 112);
  EXPECT_EQ(design.DesignHeight(), 50);
  EXPECT_EQ(readertest::BlockColour(design, 1), ShvThreadColour(3));
  EXPECT_EQ(ShvThreadColour(3), Rgb(255, 0, 0));  // file number 3 is entry 4
}

}  // namespace
