/*
 * Checks how a design's colours move between formats: as catalogue numbers for a destination, as a
 * palette read from a source, and through sidecar files next to the design. The fixture tests
 * build a small source byte by byte, write it to the test's own folder and pass the opened reader
 * to the engine. Palettes are strings of three bytes per colour, while override entries take four.
 * The sidecar tests work on plain strings, except the last, which follows real files through
 * replacing and reading back.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "ColourSidecars.h"
#include "DesignColours.h"
#include "RuntimeError.h"
#include "TempFolder.h"

namespace {

using std::string;

// A QEP header (blanks) with the given palette.
string QepHeaderWith(const string& palette) {
  // The count goes to bytes 103 and 104, low byte first, and the palette starts at 113. Six
  // palette bytes give a count of 2. The palette overwrites blanks one for one, so the header
  // stays 512 bytes long while the palette has at most 399.
  string header(512, ' ');
  int16_t count = int16_t(palette.size() / 3);
  header[103] = char(count & 0xFF);
  header[104] = char(count >> 8);
  header.replace(113, palette.size(), palette);
  return header;
}

// Appends byte by byte, so zeros are kept; a string built from a plain literal would end at the
// first one.
string Bytes(std::initializer_list<int> values) {
  string s;
  for (int v : values) s += char(v);
  return s;
}

constexpr int16_t kDst = 0, kDsz = 2, kQep = 4, kXxx = 13, kEmd = 14, kJef = 15, kU01 = 17, kPes = 18, kPcm = 19, kPcs = 20, kHus = 21;

class DesignColoursTest : public ::testing::Test {
 protected:
  // Every call rewrites the same file, so finish with one reader before asking for the next.
  rt::BinaryFile Source(const string& bytes) {
    WriteBytes(folder / "source", bytes);
    return rt::BinaryFile(folder / "source", rt::BinaryFile::Mode::Read);
  }
  // GoogleTest builds a new fixture for each test, so no sidecar is left over from another one.
  TempFolder folder;
};

TEST_F(DesignColoursTest, MapColoursToThreadsByDestination) {
  rt::BinaryFile qep = Source(QepHeaderWith(Bytes({255, 0, 0, 0, 0, 255})));
  // Red and blue give one byte each here, but two each for HUS: 3, 0 and 1, 0.
  EXPECT_EQ(engine::MapColoursToThreads(kQep, kPcm, qep), Bytes({8, 2}));
  EXPECT_EQ(engine::MapColoursToThreads(kQep, kHus, qep), Bytes({3, 0, 1, 0}));
  EXPECT_EQ(engine::MapColoursToThreads(kQep, kJef, qep), Bytes({10, 76}));
  // PES takes the nearest of threads 1 to 64: pure blue is 67 of the 94, 1 of the 64.
  EXPECT_EQ(engine::MapColoursToThreads(kQep, kPes, qep), Bytes({28, 1}));
  // A DST source yields no numbers, even though the reader holds a QEP palette.
  EXPECT_EQ(engine::MapColoursToThreads(kDst, kPes, qep), "");
  for (int16_t source : {kDsz, kU01}) {
    string numbers = engine::MapColoursToThreads(source, kJef, qep);
    ASSERT_EQ(numbers.size(), 94u);
    EXPECT_EQ(numbers.front(), 1);
    EXPECT_EQ(numbers.back(), 94);
  }
}

TEST_F(DesignColoursTest, QepPaletteFromDesignsWithoutColours) {
  string design = folder / "design.dst";
  rt::BinaryFile dst = Source(string(512, ' '));
  string defaults = Bytes({14, 31, 124, 10, 85, 163, 0, 135, 119});
  EXPECT_EQ(engine::SourcePaletteColours(kDst, dst, design, 3, 128), defaults);

  // An override file with fewer entries than blocks: the rest are defaults.
  WriteBytes(folder / "design.rgb", Bytes({1, 2, 3, 0, 4, 5, 6, 0}));
  // The fourth byte of each entry is dropped. The third block takes the third default, 0, 135,
  // 119, not the first: defaults go by block position.
  EXPECT_EQ(engine::SourcePaletteColours(kDst, dst, design, 3, 128), Bytes({1, 2, 3, 4, 5, 6, 0, 135, 119}));

  // More blocks than the default table has threads fail like the lookup does.
  std::filesystem::remove(folder / "design.rgb");
  EXPECT_THROW(engine::SourcePaletteColours(kDst, dst, design, 95, 128), rt::RuntimeError);
}

TEST_F(DesignColoursTest, EmdColoursComeFromItsColFile) {
  string design = folder / "design.emd";
  rt::BinaryFile emd = Source(string(48, '\0'));
  EXPECT_EQ(engine::SourcePaletteColours(kEmd, emd, design, 2, 128), Bytes({14, 31, 124, 10, 85, 163}));
  WriteBytes(folder / "design.col", "2\r\n1,255,0,0\r\n2,0,0,255\r\n");
  // One block is asked for, yet both colours come back: the file's own count decides.
  EXPECT_EQ(engine::SourcePaletteColours(kEmd, emd, design, 1, 128), Bytes({255, 0, 0, 0, 0, 255}));
  WriteBytes(folder / "design.col", "3\r\n1,255,0,0\r\n");
  // The count promises three rows and one follows. The result is empty, not the row that was read
  // and not the defaults.
  EXPECT_EQ(engine::SourcePaletteColours(kEmd, emd, design, 1, 128), "");
}

TEST_F(DesignColoursTest, CatalogueNumbersOutsideTheTableUseTheFallback) {
  // PES: the PEC section's count byte is colours - 1, the index list follows.
  string pes(600, '\0');
  const int pec = 100;
  // A count byte of 2 means three indexes: 0 and 95 fall outside the table and turn black, 5 is
  // found.
  pes[pec + 48] = 2;
  pes[pec + 49] = 0;
  pes[pec + 50] = 95;
  pes[pec + 51] = 5;
  rt::BinaryFile pesFile = Source(pes);
  EXPECT_EQ(engine::PesPaletteColours(pesFile, pec), Bytes({0, 0, 0, 0, 0, 0, 237, 23, 31}));

  string jef(200, '\0');
  // Two colours, with their numbers four bytes apart at 116 and 120. The block count of 1 passed
  // below does not shorten the list.
  jef[24] = 2;
  jef[116] = 79;  // outside 1..78
  jef[120] = 2;
  rt::BinaryFile jefFile = Source(jef);
  EXPECT_EQ(engine::SourcePaletteColours(kJef, jefFile, "", 1, 128), Bytes({0, 0, 0, 240, 240, 240}));

  string pcm(20, '\0');
  // Here the numbers sit two bytes apart, at 5 and 7. Number 8 is red, matching the mapping to PCM
  // in the first test.
  pcm[3] = 2;
  pcm[5] = 16;  // outside 0..15
  pcm[7] = 8;
  rt::BinaryFile pcmFile = Source(pcm);
  EXPECT_EQ(engine::SourcePaletteColours(kPcm, pcmFile, "", 1, 128), Bytes({0, 0, 0, 255, 0, 0}));
}

TEST_F(DesignColoursTest, XxxAndPcsColoursFollowTheBlocksNeedlesAndSlots) {
  // Records: a stitch, a colour change, a stitch, the end pair; four bytes;
  // then palette entries 0, R, G, B for needles 0, 1 and 2.
  string xxx = string(256, '\0') + Bytes({0x01, 0x01, 0x7F, 0x08, 0x02, 0x02, 0x7F, 0x7F}) + string(4, '\0') +
               Bytes({0, 1, 1, 1, 0, 2, 2, 2, 0, 3, 3, 3});
  rt::BinaryFile xxxFile = Source(xxx);
  engine::PaletteSources sources;
  // Two blocks sewn with needles 0 and 2 take the first and third entries; the unused second is
  // skipped.
  sources.xxxNeedles = {0, 2};
  sources.colourCount = 2;
  EXPECT_EQ(engine::DesignPaletteColours(sources, kXxx, xxxFile, 128), Bytes({1, 1, 1, 3, 3, 3}));

  string pcs = string(4, '\0') + Bytes({10, 20, 30, 0, 40, 50, 60, 0});
  rt::BinaryFile pcsFile = Source(pcs);
  // Three slots give two colours, slot 1 and then slot 0: the limit passed is 2, and colourCount
  // is still 2 from above.
  sources.pcsSlots = {1, 0, 1};
  EXPECT_EQ(engine::DesignPaletteColours(sources, kPcs, pcsFile, 2), Bytes({40, 50, 60, 10, 20, 30}));
}

TEST_F(DesignColoursTest, PaletteIsCutToTheDestinationLimit) {
  string palette;
  for (int i = 0; i < 128; ++i) palette += Bytes({i, i, i});
  string header = QepHeaderWith(palette);
  header[103] = char(130);  // a count beyond what the header can hold
  rt::BinaryFile qep = Source(header + string(600, '\x7f'));
  // The limit of 300 is above the count of 130, so the cut to 128 does not come from the limit.
  // The last check uses a limit of 2, giving 6 bytes.
  string colours = engine::SourcePaletteColours(kQep, qep, "", 1, 300);
  ASSERT_EQ(colours.size(), 128u * 3);
  EXPECT_EQ(colours.substr(127 * 3), Bytes({127, 127, 127}));
  EXPECT_EQ(engine::SourcePaletteColours(kQep, qep, "", 1, 2).size(), 6u);
}

TEST(ColourSidecars, SidecarNameNeedsARealExtension) {
  struct Case {
    const char* design;
    const char* sidecar;
  };
  // An extension is three characters after a dot, with a name before it. In "/d/rose.d/t" the dot
  // is in the right place, but a slash follows it, so it belongs to a folder.
  const Case cases[] = {
      {"/d/rose.dst", "/d/rose.RGB"}, {"/d/Rose.U01", "/d/Rose.RGB"}, {"/d/rose.10O", "/d/rose.RGB"},
      {"/d/rose", ""},                {"/d/rosedst", ""},             {"/d/rose.ds", ""},
      {"/d.x/rosedst", ""},           {"/d/.dst", ""},                {"/d/rose.d/t", ""},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(engine::SidecarPathOf(c.design, "RGB"), c.sidecar) << c.design;
}

TEST(ColourSidecars, OverrideEntriesWithStartColourAndFill) {
  string palette = Bytes({255, 0, 0, 0, 0, 255, 1, 2, 3});
  // The start colour adds a black entry in front: 4 + 3 * 4 = 16 bytes.
  string withStart = engine::ColourOverrideBytes(palette, 3, true);
  ASSERT_EQ(withStart.size(), 16u);
  EXPECT_EQ(withStart, Bytes({0, 0, 0, 0, 255, 0, 0, 0, 0, 0, 255, 0, 1, 2, 3, 0}));
  // More blocks than palette colours: the rest come from the default table,
  // never from the bytes after the palette.
  EXPECT_EQ(engine::ColourOverrideBytes(palette.substr(0, 3), 3, false),
            Bytes({255, 0, 0, 0, 10, 85, 163, 0, 0, 135, 119, 0}));
  EXPECT_EQ(engine::ColourOverrideBytes("", 0, false), "");
}

TEST(ColourSidecars, ColFileTextAndParse) {
  string text = engine::ColFileText(Bytes({255, 0, 0, 0, 0, 255}), 2);
  EXPECT_EQ(text, "2\r\n1,255,0,0\r\n2,0,0,255\r\n");
  EXPECT_EQ(engine::ParseColFile(text), Bytes({255, 0, 0, 0, 0, 255}));
  EXPECT_EQ(engine::ColFileText("", 1), "1\r\n1,14,31,124\r\n");
  // One missing value in the last row rejects the whole text, including the good first row.
  EXPECT_EQ(engine::ParseColFile("2\r\n1,255,0,0\r\n2,0,0"), std::nullopt);
  EXPECT_EQ(engine::ParseColFile(""), std::nullopt);
  // A count of zero is a valid, empty palette, unlike the empty text above, which does not parse.
  EXPECT_EQ(engine::ParseColFile("0\r\n"), "");
}

TEST(ColourSidecars, FoundWithoutCaseAndWritingReplacesEveryVariant) {
  TempFolder folder;
  string design = folder / "rose.dst";
  WriteBytes(folder / "rose.rgb", Bytes({9, 9, 9, 0}));
  EXPECT_EQ(engine::ReadColourOverrideFile(design), Bytes({9, 9, 9, 0}));

  engine::ReplaceColourOverrideFile(design, Bytes({1, 2, 3, 0}));
  EXPECT_FALSE(std::filesystem::exists(folder / "rose.rgb"));
  EXPECT_EQ(ReadBytes(folder / "rose.RGB"), Bytes({1, 2, 3, 0}));

  engine::ReplaceColFile(design, "1\r\n1,1,2,3\r\n");
  EXPECT_EQ(engine::ReadColFile(folder / "ROSE.DST"), Bytes({1, 2, 3}));  // names match without case
  EXPECT_EQ(engine::ReadColFile(design), Bytes({1, 2, 3}));

  // Without a real extension nothing is written beside the design.
  engine::ReplaceColourOverrideFile(folder / "rose", Bytes({1, 2, 3, 0}));
  // The two files are the override and the colour list; rose.dst itself was never written.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 2);
  EXPECT_EQ(engine::ReadColourOverrideFile(folder / "missing.dst"), std::nullopt);
}

}  // namespace
