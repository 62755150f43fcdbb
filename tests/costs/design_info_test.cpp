// Design information files beside real folders: their names, whole values,
// line breaks and the colour keys.
#include <filesystem>

#include "ColourGrid.h"
#include "CostFixture.h"
#include "DesignInfo.h"
#include "RuntimeError.h"

namespace hoopview::testing_costs {
namespace {

namespace fs = std::filesystem;
using DesignInfoFiles = CostFixture;

std::vector<std::string> Names(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  // A directory is listed in no fixed order. The sort is by byte, so capitals come before small
  // letters: TULIP before rose.
  std::sort(names.begin(), names.end());
  return names;
}

TEST_F(DesignInfoFiles, OnlyTheFileNameIsLowerCasedAndAnyCaseIsFound) {
  std::string folder = scratch.Make("My Designs");
  scratch.Touch("My Designs/Rose.DST", "design");
  WriteDesignInfo("notes", "red", folder + "/Rose.DST");
  // The folder keeps its capitals and the design its own name; just the information file's name is
  // lowered.
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"Rose.DST", "rose.dst.ini"}));
  EXPECT_EQ(ReadDesignInfo("notes", folder + "/Rose.DST"), "red");

  // A file another program named in capitals is the one read and replaced.
  scratch.Touch("My Designs/TULIP.PES.INI", "[DATA]\r\nNOTES=from windows\r\n");
  // Section and key are found in any case too: notes matches NOTES under [DATA].
  EXPECT_EQ(ReadDesignInfo("notes", folder + "/Tulip.pes"), "from windows");
  WriteDesignInfo("notes", "changed", folder + "/Tulip.pes");
  EXPECT_EQ(Names(folder), (std::vector<std::string>{"Rose.DST", "TULIP.PES.INI", "rose.dst.ini"}));
  // The value is replaced in place, with the file's own spelling of the section and key and its CR
  // LF line ends.
  EXPECT_EQ(Bytes(folder + "/TULIP.PES.INI"), "[DATA]\r\nNOTES=changed\r\n");
}

TEST_F(DesignInfoFiles, LongValuesAreReadWholeAndSurviveOtherWrites) {
  std::string folder = scratch.Make("designs");
  std::string notes;
  for (int i = 0; notes.size() < 2000; ++i) notes += "line " + std::to_string(i) + "<br>";
  notes.resize(2000);
  scratch.Touch("designs/lily.jef.ini", "[data]\r\nnotes=" + notes + "\r\nclrdesc1=" + std::string(900, 'c') + "\r\n");
  EXPECT_EQ(ReadDesignInfo("notes", folder + "/lily.jef"), notes);
  // Writing one key rewrites the file around the others, so both long values are read again
  // afterwards to show that nothing was cut.
  WriteDesignInfo("tone1", "light", folder + "/lily.jef");
  EXPECT_EQ(ReadDesignInfo("notes", folder + "/lily.jef"), notes);
  EXPECT_EQ(ReadDesignInfo("clrdesc1", folder + "/lily.jef"), std::string(900, 'c'));
}

TEST_F(DesignInfoFiles, LineBreaksRoundTripThroughTheBreakMark) {
  // A CR LF pair is one break, not two, while two line feeds in a row give two marks and so keep
  // the empty line.
  EXPECT_EQ(NotesToStored("a\r\nb\rc\nd\n\ne"), "a<br>b<br>c<br>d<br><br>e");
  EXPECT_EQ(StoredNotesToText("a<br>b<br><br>c", "\n"), "a\nb\n\nc");
  EXPECT_EQ(StoredNotesToText("red<br>blue", ", "), "red, blue");
  std::string folder = scratch.Make("designs");
  // Written raw, the second line would become a threadcode1-style entry of its own. The write is
  // refused before the file is made; callers convert breaks with NotesToStored first.
  EXPECT_THROW(WriteDesignInfo("notes", "a\nthreadcode=1", folder + "/x.dst"), rt::RuntimeError);
  EXPECT_FALSE(rt::FileExists(folder + "/x.dst.ini"));
  WriteDesignInfo("notes", NotesToStored("one\ntwo"), folder + "/x.dst");
  EXPECT_EQ(StoredNotesToText(ReadDesignNotes(folder + "/x.dst"), "\n"), "one\ntwo");
}

TEST_F(DesignInfoFiles, AMissingOrUnreadableFileReadsEmpty) {
  std::string folder = scratch.Make("designs");
  EXPECT_EQ(ReadDesignInfo("notes", folder + "/none.dst"), "");
  scratch.Make("designs/dir.dst.ini");  // a folder where the file would be
  EXPECT_EQ(ReadDesignInfo("notes", folder + "/dir.dst"), "");
  // A key is the column's word followed by the colour number, counted from 1.
  EXPECT_EQ(ColourInfoKey(kClrDescColumn, 1), "clrdesc1");
  EXPECT_EQ(ColourInfoKey(kThreadCodeColumn, 12), "threadcode12");
  // Stitches come from the design and have no stored key, so asking for one is an error.
  EXPECT_THROW(ColourInfoKey(kStitchesColumn, 1), rt::RuntimeError);
}

}  // namespace
}  // namespace hoopview::testing_costs
