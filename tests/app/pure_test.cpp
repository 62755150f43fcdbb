// The program's arithmetic and texts that need no window.
#include <gtest/gtest.h>

#include <map>

#include "DesignInfo.h"
#include "FileSystem.h"
#include "FileList.h"
#include "FormatList.h"
#include "GridLayout.h"
#include "modGeneral.h"
#include "modImpExp.h"
#include "TempEnv.h"

namespace hoopview {
namespace {

// The reserve taken off the height grows with the grid size: 500 twips for one row, 800 for two,
// 1100 for three. The rest is divided by the number of rows.
TEST(GridGeometry, CellsOfEachGridSize) {
  // A container of 9000 x 6000 twips.
  CellSize one = GridCellSize(9000, 6000, 1);
  // With one cell, 250 twips come off the width and 500 off the height before any division.
  EXPECT_EQ(one.width, 8750);
  EXPECT_EQ(one.height, 5500);
  CellSize three = GridCellSize(9000, 6000, 3);
  EXPECT_EQ(three.width, 2860);   // (9000 - 420) / 3
  EXPECT_EQ(three.height, 1633);  // (6000 - 1100) / 3 = 1633.33
  // Halves round to even: (6001 - 800) / 2 = 2600.5 gives 2600, (6003 - 800) / 2 = 2601.5 gives 2602.
  EXPECT_EQ(GridCellSize(9000, 6001, 2).height, 2600);
  EXPECT_EQ(GridCellSize(9000, 6003, 2).height, 2602);

  // Cell indexes count from 0 along the rows: 5 / 3 gives row 1, and the remainder 2 is the
  // column. The column step is 2860 + 100 = 2960 twips and the row step 1633 + 300 = 1933. The
  // caption starts 50 below the thumbnail and is 210 high, so it ends 40 above the next row. The
  // selection reaches 50 twips beyond the thumbnail on each side.
  CellPlacement p = PlaceCell(5, 3, {2860, 1633});  // row 1, column 2
  EXPECT_EQ(p.thumbnail, (TwipsRect{100 + 2 * 2960, 100 + 1933, 2860, 1633}));
  EXPECT_EQ(p.caption, (TwipsRect{100 + 2 * 2960, 100 + 1933 + 1633 + 50, 2860, 210}));
  EXPECT_EQ(p.selection, (TwipsRect{50 + 2 * 2960, 50 + 1933, 2960, 1733}));
}

// The last start is count - n * n, but never below 0: 10 designs in 3 x 3 give 10 - 9 = 1. A start
// beyond it is pulled back to it. The start need not be a multiple of n, so a page may begin in
// the middle of a row.
TEST(GridScroll, ClampsTheStartToTheLastFullPage) {
  struct Case {
    long count;
    int n;
    long start;
    int max, value;
  } cases[] = {
      {0, 3, 0, 0, 0},     // an empty folder
      {10, 3, 5, 1, 1},    // clamped and written back
      {9, 3, 4, 0, 0},     // a full page never scrolls
      {8, 2, 6, 4, 4},     // the 7th of 8 selected in 2 x 2 shows the last four
      {10, 2, 6, 6, 6},    // the 7th of 10 comes first
      {2000, 4, 1990, 1984, 1984},
      {70000, 4, 69990, 69984, 69984},  // counts beyond 16 bits
  };
  for (const Case& c : cases) {
    GridScroll s = ClampGridScroll(c.count, c.n, c.start);
    EXPECT_EQ(s.max, c.max) << c.count << "/" << c.n;
    EXPECT_EQ(s.value, c.value) << c.count << "/" << c.n;
    // A large change moves by a whole page of cells, a small one by a single row.
    EXPECT_EQ(s.largeChange, c.n * c.n);
    EXPECT_EQ(s.smallChange, c.n);
  }
}

TEST(CellTexts, CaptionTipAndInformationPanel) {
  // Lengths are in tenths of a millimetre: 1200 prints as 120 mm, and inches divide by 254, so
  // 1200 gives 4.72. The last two figures are the lower edge, then the upper, while the tip prints
  // Up first.
  DesignFigures f{1234, 5, 1200, 950, -600, 600, -475, 475};
  EXPECT_EQ(CellCaption("Rose.PES", true, f), "rose.pes - Sti:1234 - Clr:5");
  // With false the figures are left out even though they are passed in. The name is put in lower
  // case either way.
  EXPECT_EQ(CellCaption("Rose.PES", false, f), "rose.pes");
  EXPECT_EQ(CellTipText("/D/Rose.PES", f, Unit::Millimetres, "red<br>blue"),
            "Design: /d/rose.pes\r\nStitches : 1234\r\nColours : 5\r\nWidth : 120 mm\r\nHeight : 95 mm\r\n\r\n"
            "Left : -60 mm\r\nRight : 60 mm\r\nUp : 48 mm\r\nDown : -48 mm\r\nCentred: YES\r\n\r\n"
            "Design Notes: red, blue");
  std::string inches = CellTipText("/d/a.dst", f, Unit::Inches, "");
  EXPECT_NE(inches.find("Width : 4.72 In\r\n"), std::string::npos);
  EXPECT_NE(inches.find("Up : 1.87 In\r\n"), std::string::npos);  // 475 / 254 = 1.870
  EXPECT_EQ(InfoWidthText(1200, Unit::Millimetres), "120 mm");
  EXPECT_EQ(InfoHeightText(950, Unit::Millimetres), "95mm");
  EXPECT_EQ(InfoHeightText(950, Unit::Inches), "3.74 In");
  // Halves of the unit text round away from zero: 125 / 10 = 12.5 -> 13.
  EXPECT_EQ(InfoWidthText(125, Unit::Millimetres), "13 mm");
}

// The two edges of an axis are added and the sum may be at most 1: -500 + 501 = 1 passes, -500 +
// 502 = 2 does not. Both axes must pass, so -10 + 12 = 2 fails the last case although its width is
// even.
TEST(CellTexts, CentredAllowsOneUnitOfDifference) {
  EXPECT_TRUE(IsCentred({0, 0, 0, 0, -500, 501, -10, 10}));
  EXPECT_FALSE(IsCentred({0, 0, 0, 0, -500, 502, -10, 10}));
  EXPECT_FALSE(IsCentred({0, 0, 0, 0, -500, 500, -10, 12}));
}

// The two arguments act independently on the length: true drops one entry, a second argument other
// than 1 drops three, so both together give 29 - 1 - 3 = 25.
TEST(FormatList, EntriesOrderCodesAndParts) {
  std::vector<FormatEntry> main = FormatListEntries(false, 1);
  EXPECT_EQ(main.size(), 29u);
  EXPECT_EQ(FormatListEntries(false, 2).size(), 26u);
  EXPECT_EQ(FormatListEntries(true, 1).size(), 28u);
  EXPECT_EQ(FormatListEntries(true, 0).size(), 25u);
  EXPECT_EQ(main[0].text, "All Supported Formats");
  EXPECT_EQ(main[0].code, kCodeAllFormats);
  for (int i = 1; i <= 3; ++i) {
    // These three entries share one pattern, so they can be told apart by their codes 0, 1 and 2
    // but not by what they match.
    EXPECT_EQ(PatternOfEntry(main[static_cast<size_t>(i)].text), "*.$$$");
    EXPECT_EQ(main[static_cast<size_t>(i)].code, i - 1);
  }
  // Keyed by caption because codes repeat: DSB and VP3 both carry 26. A caption missing from the
  // list yields an empty pattern and code 0, which fails the comparison.
  std::map<std::string, std::pair<std::string, int32_t>> byCaption;
  for (const FormatEntry& e : main) byCaption[CaptionOfEntry(e.text)] = {PatternOfEntry(e.text), e.code};
  EXPECT_EQ(byCaption["Tajima (DSB)"], std::make_pair(std::string("*.DSB"), 26));
  EXPECT_EQ(byCaption["Viking (VP3)"], std::make_pair(std::string("*.VP3"), 26));
  EXPECT_EQ(byCaption["Happy (TAP)"], std::make_pair(std::string("*.TAP"), 5));
  EXPECT_EQ(ExtensionOfEntry(main[4].text), "TAP");
  // The result is dereferenced at once, so the list must contain an entry with code 16.
  const FormatEntry& u = *std::find_if(main.begin(), main.end(), [](const FormatEntry& e) { return e.code == 16; });
  EXPECT_EQ(ExtensionOfEntry(u.text), "U?\?");
  EXPECT_EQ(u.text.size(), std::string("Barudan DOS/2HD (U?\?)").size() + 200 + 5);
}

TEST(FormatList, AllFormatsPatternCoversTheDesignsItNames) {
  std::string pattern = kAllFormatsPattern;
  // 35 separators mean 36 patterns.
  EXPECT_EQ(std::count(pattern.begin(), pattern.end(), ';'), 35);
  // The grid's filter and the batch conversion's test of what is a design.
  for (const char* design : {"a.cnd", "b.QCD", "c.u01", "D.U9Z", "e.Vp3", "f.10o", "g.t05"})
    EXPECT_TRUE(forms::AnyPatternMatches(design, pattern)) << design;
  // Near misses: one digit or three after the u, a letter in place of a digit, a name without a
  // dot, and a design's name followed by a further extension.
  for (const char* other : {"notes.txt", "x.u1", "y.u100", "z.ua1", "dst", "rose.dst.ini", "a.$$$"})
    EXPECT_FALSE(forms::AnyPatternMatches(other, pattern)) << other;
}

TEST(General, PathAndByteHelpers) {
  EXPECT_EQ(StripExtension("a.b.dst"), "a.b");
  EXPECT_EQ(StripExtension("name"), "name");
  EXPECT_EQ(FileNameFromPath("/x/y.pes"), "y.pes");
  EXPECT_EQ(FileNameFromPath("y.pes"), "y.pes");
  // The least significant byte comes first. The length 4 is given because the text would otherwise
  // end at its first zero byte.
  EXPECT_EQ(LongToBytes(255), std::string("\xFF\0\0\0", 4));
  EXPECT_EQ(LongToBytes(-1), std::string(4, '\xFF'));
  // Each size is halved before the subtraction: 14505 / 2 drops to 7252, so left is 7148. Halving
  // the difference 14295 in whole numbers would give 7147.
  Origin o = CentredOrigin(28800, 16200, 14505, 9345);
  EXPECT_EQ(o.left, 14400 - 7252);
  EXPECT_EQ(o.top, 8100 - 4672);
}

TEST(General, OsKindAndTextFromTheKernel) {
  OsInfo linux = OsKindOf("Linux", "6.1.0-18-amd64");
  EXPECT_EQ(linux.kind, 1);
  EXPECT_EQ(linux.text, "Linux, ver. 6.1(6.1.0-18-amd64)");
  // The short version is cut from the text, not read as a number, which would turn 5.10 into 5.1.
  EXPECT_EQ(OsKindOf("Linux", "5.10").text, "Linux, ver. 5.10(5.10)");
  OsInfo unknown = OsKindOf("", "");
  EXPECT_EQ(unknown.kind, 0);
  EXPECT_EQ(unknown.text, "Unknown OS");
  EXPECT_EQ(CurrentOs().kind, 1);
}

TEST(Folders, StripLastFolderAndFolderAbove) {
  // The result is the last folder's own name, not the path that remains without it.
  EXPECT_EQ(StripLastFolder("/a/b"), "b");
  EXPECT_EQ(StripLastFolder("/"), "");
  EXPECT_EQ(StripLastFolder("   "), "");
  EXPECT_EQ(StripLastFolder("plain"), "plain");
  EXPECT_EQ(FolderAbove("/a/b"), "/a");
  EXPECT_EQ(FolderAbove("/a"), "/");
  EXPECT_EQ(FolderAbove("relative"), "");
  EXPECT_TRUE(IsBareFileName(" leading blank.dst"));
  for (const char* bad : {"", ".", "..", "a/b.dst", "../x.dst"}) EXPECT_FALSE(IsBareFileName(bad)) << bad;
}

// A tree that knows a fixed set of folders and records what it is asked.
struct FakeTree {
  std::vector<std::string> existing;
  std::vector<std::string> selected;
  // An empty path stands for the home folder, and a path not in existing gives an empty result.
  // That is how the walk learns that it must go further up.
  std::string ItemPathFor(const std::string& path) const {
    if (path.empty()) return "/home/user";
    return std::find(existing.begin(), existing.end(), path) != existing.end() ? path : "";
  }
  // Records every request, found or not, so a test sees the whole walk.
  void SelectPath(const std::string& path) { selected.push_back(path); }
};

TEST(Folders, SelectLastFolderWalksUpToTheNearestExistingFolder) {
  FakeTree tree{{"/", "/a"}, {}};
  SelectLastFolderIn(tree, "/a/b/c");
  EXPECT_EQ(tree.selected, (std::vector<std::string>{"/a/b/c", "/a/b", "/a"}));

  FakeTree gone{{"/"}, {}};
  SelectLastFolderIn(gone, "/mnt/usb/designs");
  EXPECT_EQ(gone.selected.back(), "/");

  // A path without a slash has no folder above it, so the walk goes straight to the empty path,
  // which resolves to the home folder and ends it.
  FakeTree foreign{{"/"}, {}};
  SelectLastFolderIn(foreign, "C:\\designs");
  EXPECT_EQ(foreign.selected, (std::vector<std::string>{"C:\\designs", ""}));

  FakeTree none{{}, {}};
  SelectLastFolderIn(none, "");
  EXPECT_EQ(none.selected, (std::vector<std::string>{""}));
}

TEST(DesignNotes, InformationFilesAreFoundWithoutRegardToCase) {
  testenv::ScratchFolder scratch;
  std::string folder = scratch.Make("designs");
  scratch.Touch("designs/ROSE.DST.INI", "[Data]\r\nNotes = red<br>blue \r\n");
  scratch.Touch("designs/tulip.pes.ini", "[other]\r\nnotes=not these\r\n");
  rt::NoCaseResolver names;
  // Each lookup runs without an index and then with one, and both must agree. The cast gives the
  // two list items the same type, which the braced list needs.
  for (rt::NoCaseResolver* index : {static_cast<rt::NoCaseResolver*>(nullptr), &names}) {
    EXPECT_EQ(ReadDesignNotes(folder + "/Rose.dst", index), "red<br>blue");
    // The notes key counts only inside the data section, so the one under [other] is passed over.
    EXPECT_EQ(ReadDesignNotes(folder + "/tulip.pes", index), "");
    EXPECT_EQ(ReadDesignNotes(folder + "/none.jef", index), "");
  }
  // A file written after the folder was read is still found when spelt as written.
  scratch.Touch("designs/lily.jef.ini", "[data]\r\nnotes=late\r\n");
  EXPECT_EQ(ReadDesignNotes(folder + "/Lily.JEF", &names), "late");
}

}  // namespace
}  // namespace hoopview
