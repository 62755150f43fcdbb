// The readers of formats with colours of their own: VST, QEP, XXX, JEF, SEW,
// EMD and VP3.
#include <gtest/gtest.h>

#include "DesignFiles.h"
#include "ThreadColours.h"

using namespace thumb;
using readertest::BlockColour;
using readertest::FileBytes;
using readertest::LoadBytes;

namespace {

// A QEP header: the four extent fields as the engine writes them (5
// characters right-aligned after "+X:" and so on), a palette and the offsets.
FileBytes QepHeader(const std::string& plusX, const std::string& minusX, int offsetX = 0) {
  auto field = [](const std::string& v) { return std::string(5 - std::min<size_t>(5, v.size()), ' ') + v; };
  FileBytes file;
  file.PadTo(512, ' ');
  file.Put(38, "+X:" + field(plusX) + "\r-X:" + field(minusX) + "\r+Y:" + field("30") + "\r-Y:" +
                   field("40") + "\r");
  file.Put(113, FileBytes().Bytes({10, 20, 30, 40, 50, 60}).Str());
  file.PutLe16(499, offsetX).PutLe16(501, 0);
  return file;
}

FileBytes& QepRecord(FileBytes& file, int type, int x, int y) { return file.Bytes({type}).Le16(x).Le16(y); }

TEST(ColourReadersTest, QepTakesItsExtentsFromTheWholeTextFields) {
  thumbtest::TempFolder folder;
  CThumbDesign design;
  FileBytes file = QepHeader("12345", "20");
  QepRecord(file, 0, 1, 1);
  ASSERT_EQ(LoadBytes(design, folder, "a.qep", file.Str()), 0);
  EXPECT_EQ(design.MaxX(), 12345);  // the first digit is kept, as the engine reads it
  EXPECT_EQ(design.MinX(), 20);
  EXPECT_EQ(design.MaxY(), 30);
  EXPECT_EQ(design.MinY(), 40);
  EXPECT_EQ(design.DesignWidth(), 12365);
  EXPECT_EQ(design.DesignHeight(), 70);
}

TEST(ColourReadersTest, QepBlocksAndOffsets) {
  thumbtest::TempFolder folder;
  for (int offsetX : {7, 6000}) {
    SCOPED_TRACE(offsetX);
    CThumbDesign design;
    FileBytes file = QepHeader("100", "100", offsetX);
    QepRecord(file, 2, 0, 0);  // opens a block: stepped over, the colour moves on
    QepRecord(file, 0, 1, 2);
    QepRecord(file, 1, 3, 4);
    QepRecord(file, 9, 50, 50);  // neither a point nor a change
    QepRecord(file, 25, 0, 0);   // a change with a machine code
    QepRecord(file, 0, 5, 6);
    QepRecord(file, 0, 7, 8);
    ASSERT_EQ(LoadBytes(design, folder, "b.qep", file.Str()), 0);
    ASSERT_EQ(design.Blocks().size(), 2u);
    EXPECT_EQ(design.NeedleChanges(), 1);
    int ox = offsetX > 5000 ? 0 : offsetX;
    EXPECT_EQ(design.Blocks()[0].points[0].x, 1 + ox);
    EXPECT_EQ(design.Blocks()[0].points[1].y, 4);
    EXPECT_EQ(design.Blocks()[0].colour, Rgb(40, 50, 60));
  }
}

TEST(ColourReadersTest, VstRecordsOfCodeTenArePoints) {
  thumbtest::TempFolder folder;
  FileBytes header;
  header.PadTo(1024).PutLe32(32, 200).PutLe32(36, 100).PutLe16(80, 10).PutLe16(82, -20);
  header.Put(123, FileBytes().Bytes({1, 2, 3, 4, 5, 6}).Str());
  CThumbDesign design;
  std::string one = header.Str() + FileBytes().Bytes({5, 5, 10}).Str();
  ASSERT_EQ(LoadBytes(design, folder, "a.vst", one), 0);
  EXPECT_TRUE(design.Blocks().empty());  // one point makes no block
  EXPECT_EQ(design.Colours(), 1);
  EXPECT_EQ(design.MaxX(), 110);
  EXPECT_EQ(design.MinY(), -70);
  EXPECT_EQ(design.DesignWidth(), 200);

  std::string two = header.Str() + FileBytes()
                                       .Bytes({5, 5, 10, 1, 1, 0, 2, 2, 10})
                                       .Bytes({0, 0, '<'})
                                       .Bytes({1, 0, 10, 1, 0, 10})
                                       .Str();
  ASSERT_EQ(LoadBytes(design, folder, "b.vst", two), 0);
  ASSERT_EQ(design.Blocks().size(), 2u);
  EXPECT_EQ(design.Blocks()[0].points[1].x, 10 + 8);  // from the centre, moves without a point count
  EXPECT_EQ(design.Blocks()[0].points[1].y, -20 + 8);
  EXPECT_EQ(design.Blocks()[1].colour, Rgb(4, 5, 6));
  EXPECT_EQ(LoadBytes(design, folder, "c.vst", one + "x"), -2);
}

// XXX: header, the pairs given, the end pair, then a colour table at +7.
std::string XxxFile(const FileBytes& pairs, bool endPair = true) {
  FileBytes file;
  file.PadTo(256).Text(pairs.Str());
  if (endPair) {
    file.Bytes({0x7F, 0x7F}).Repeat({0}, 5);
    for (int k = 0; k < 20; ++k) file.Bytes({k, 100 + k, 200, 0});
  }
  return file.Str();
}

TEST(ColourReadersTest, XxxColourCodes) {
  thumbtest::TempFolder folder;
  CThumbDesign design;
  FileBytes pairs;
  pairs.Bytes({1, 1, 2, 2}).Bytes({0x7F, 0x0A});   // block 1 ends; colour 2 next
  pairs.Bytes({0x7D}).Le16(300).Le16(-300);        // a long move
  pairs.Bytes({0x7F, 0x1D, 1, 0}).Bytes({0x7F, 0x08});  // 0x1D is no change; 8 the next colour
  pairs.Bytes({0, 1});
  ASSERT_EQ(LoadBytes(design, folder, "a.xxx", XxxFile(pairs)), 0);
  ASSERT_EQ(design.Colours(), 3);
  EXPECT_EQ(design.NeedleChanges(), 2);
  EXPECT_EQ(BlockColour(design, 1), Rgb(0, 100, 200));
  EXPECT_EQ(BlockColour(design, 2), Rgb(1, 101, 200));
  EXPECT_EQ(design.PaletteColour(), 2);
  EXPECT_EQ(BlockColour(design, 3), Rgb(2, 102, 200));
  EXPECT_EQ(design.BlockPointCount(2), 2);
  EXPECT_EQ(design.Stitches(), 2 + 2 + 1 + 3);  // each block counts one more
  EXPECT_EQ(design.DesignWidth(), 304);
  EXPECT_EQ(design.DesignHeight(), 300);
}

TEST(ColourReadersTest, XxxWithoutEndPairTakesColoursFromTheFileStart) {
  thumbtest::TempFolder folder;
  CThumbDesign design;
  std::string bytes = XxxFile(FileBytes().Bytes({1, 1, 2, 2}), false);
  bytes[0] = 9, bytes[1] = 8, bytes[2] = 7;
  ASSERT_EQ(LoadBytes(design, folder, "b.xxx", bytes), 0);
  EXPECT_EQ(BlockColour(design, 1), Rgb(9, 8, 7));
}

TEST(ColourReadersTest, JefAndSewStopAtTheEndPair) {
  thumbtest::TempFolder folder;
  FileBytes pairs;
  pairs.Bytes({0x80, 0x01});                         // opens: stepped over
  pairs.Bytes({1, 2, 0x80, 0x02, 3, 4, 5, 6});      // 0x80 pairs are skipped
  pairs.Bytes({0x80, 0x01, 1, 1, 1, 1, 0x80, 0x01});  // ends in a change
  pairs.Bytes({0x80, 0x10, 50, 50, 50, 50});        // then the end
  FileBytes jef;
  jef.Le32(124).PadTo(116).Le32(5).Le32(7);
  jef.Text(pairs.Str());
  FileBytes sew;
  sew.Le16(2).Bytes({5, 0, 7, 0}).PadTo(7544).Text(pairs.Str());
  for (auto [name, bytes] : {std::pair{"a.jef", jef.Str()}, std::pair{"a.sew", sew.Str()}}) {
    SCOPED_TRACE(name);
    CThumbDesign design;
    ASSERT_EQ(LoadBytes(design, folder, name, bytes), 0);
    ASSERT_EQ(design.Colours(), 2);
    EXPECT_EQ(design.NeedleChanges(), 2);
    EXPECT_EQ(design.BlockPointCount(1), 3);
    // The pairs after the end are not read; a SEW design's extents are those
    // of its stitches, from (1, 2) to (11, 14), without the file's origin.
    const bool sew = std::string(name) == "a.sew";
    EXPECT_EQ(design.DesignWidth(), sew ? 10 : 11);
    EXPECT_EQ(design.DesignHeight(), sew ? 12 : 14);
    EXPECT_EQ(BlockColour(design, 1), JefThreadColour(7));  // the opening change moved it on
  }
}

TEST(ColourReadersTest, EmdColoursFromItsColFileElseDefaults) {
  thumbtest::TempFolder folder;
  FileBytes file;
  file.PadTo(48).Bytes({1, 1, 2, 2, 0x80, 0x2A, 3, 3, 4, 4, 0x80, 0xFD, 5, 5, 6, 6});
  CThumbDesign design;
  ASSERT_EQ(LoadBytes(design, folder, "a.emd", file.Str()), 0);
  ASSERT_EQ(design.Colours(), 3);
  EXPECT_EQ(design.NeedleChanges(), 1);  // 0xFD ends a block in the same colour
  EXPECT_EQ(BlockColour(design, 1), PecThreadColour(1));
  EXPECT_EQ(BlockColour(design, 2), PecThreadColour(2));
  EXPECT_EQ(BlockColour(design, 3), PecThreadColour(2));

  folder.Write("B.COL", "2\r\n1,10,20,30\r\n2,,40,50,60\n");
  ASSERT_EQ(LoadBytes(design, folder, "b.emd", file.Str()), 0);
  EXPECT_EQ(BlockColour(design, 1), Rgb(10, 20, 30));
  EXPECT_EQ(BlockColour(design, 2), Rgb(40, 50, 60));
}

// A VP3 file with the given colour sections: (start x, start y, flags, r, stitch bytes).
struct Vp3Section {
  int startX, startY, flags, red;
  std::string stitches;
};
std::string Vp3File(const std::vector<Vp3Section>& sections) {
  FileBytes file;
  file.Text("%vsm%").PadTo(6).Be16(4).PadTo(12).Bytes({0, 2, 0});  // B = 12
  file.PadTo(12 + 8).Le16(0).PadTo(12 + 34).Bytes({0, 3, 0});  // T = 46
  file.PadTo(46 + 42).Be16(0).PadTo(88 + 26).Be16(0).PadTo(114 + 3);  // U = 117
  file.Bytes({static_cast<int>(sections.size())});
  for (const Vp3Section& s : sections) {
    size_t p = file.Size();
    file.Bytes({0, 5, 0}).PadTo(p + 7).Be32(s.startX).Be32(s.startY).PadTo(p + 17);
    file.Bytes({s.red, 0, 0}).PadTo(p + 25).Be16(0).PadTo(p + 27);  // Q = P + 27
    file.Be16(0).Be16(0).Be32(s.flags).Be32(0).Bytes({0, 1, 0, 0});
    file.Be24(static_cast<int>(s.stitches.size()) + 2).Bytes({0, 0, 0}).Text(s.stitches);
  }
  return file.Str();
}

// Every section starts at its own start position, whether its flags are set
// or not (some programs set them in the first section only).
TEST(ColourReadersTest, Vp3SectionsAreBlocksFromTheirStartPositions) {
  thumbtest::TempFolder folder;
  std::string moves = FileBytes().Bytes({10, 0, 0x80, 0x03, 0, 10}).Str();
  std::string longMove = FileBytes().Bytes({0x80, 0x01}).Be16(-100).Be16(0).Bytes({5, 5}).Str();
  CThumbDesign design;
  ASSERT_EQ(LoadBytes(design, folder, "a.vp3",
                      Vp3File({{1000, -2000, 1, 7, moves}, {-5000, 1000, 0, 8, longMove}, {0, 0, 0, 9, moves}})),
            0);
  ASSERT_EQ(design.Colours(), 3);
  EXPECT_EQ(design.NeedleChanges(), 2);
  EXPECT_EQ(design.BlockPointCount(1), 3);  // the 0x80 record stores a point too
  EXPECT_EQ(design.BlockPointCount(2), 2);
  EXPECT_EQ(design.Blocks()[2].colour, Rgb(9, 0, 0));
  // From (10, 20): to (20, 30); from (-50, -10): (-150, -10) and (-145, -5);
  // from (0, 0): to (10, 10). The extents include the origin.
  EXPECT_EQ(design.DesignWidth(), 170);
  EXPECT_EQ(design.DesignHeight(), 40);
  EXPECT_EQ(design.Blocks()[0].points[0].x, 85);  // centred: x0 = 150 - 85
  EXPECT_EQ(design.Blocks()[0].points[0].y, 10);  // y0 = 10 - 20, Y not turned
  EXPECT_EQ(design.Blocks()[1].points[0].x, -85);
  EXPECT_EQ(design.Blocks()[2].points.back().x, 75);
}

}  // namespace
