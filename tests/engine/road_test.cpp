/*
 * Exercises whole operations: ConvertDesign, TransformDesign and ExportDesignFile, from the source
 * file to the finished destination. An operation first brings the source into the pivot
 * "~temp.qep" in the work folder, by a plain copy if it is already QEP and by a conversion if not,
 * and the second step makes the destination from that pivot. Progress and errors collect as "|"
 * items in the module's errorMessage, which many tests compare word for word. Callers share the
 * work folder and take turns through a lock file. After success or failure alike, the tests expect
 * no work files left and, on failure, the old destination in place.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <thread>

#include "DesignMembers.h"
#include "EngineOperation.h"
#include "EngineTestSupport.h"
#include "FileLock.h"
#include "Hooks.h"
#include "HoopChecks.h"
#include "QepFile.h"
#include "RuntimeError.h"
#include "SectorController.h"

namespace {

using namespace enginetest;

// Points APPDATA at the test's own folder, because that path appears in the message items. The two
// helpers build the items a conversion starts with and those of its first step, so a test only
// spells out what follows them.
class RoadTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    setenv("APPDATA", folder_.c_str(), 1);
  }
  void TearDown() override {
    unsetenv("APPDATA");
    EngineTest::TearDown();
  }
  std::string StartItems(const std::string& src, const std::string& dst) const {
    return "|CD src: " + src + "|CD dst: " + dst + "|CD Environ App Data Folder: " + folder_ +
           "|Actual App Path Used: " + engine::Module().workFolder;
  }
  std::string FirstStepItems(const std::string& src) const {
    return "|RT SRC File: " + src + "|RT DST File: " + WorkPath("~temp.qep");
  }
};

TEST_F(RoadTest, QepSourceIsCopiedToThePivotAndConvertedOnce) {
  QepBuilder().Stitch(10, 10).WriteTo(Path("in.qep"));
  ASSERT_EQ(engine::ConvertDesign(engine::Module(), Path("in.qep"), Path("out.qcd")), 0);
  // "Reached to SC" appears once because the QEP source was only copied in the first step; a
  // source of another format shows it twice.
  EXPECT_EQ(engine::Module().errorMessage, StartItems(Path("in.qep"), Path("out.qcd")) +
                                               FirstStepItems(Path("in.qep")) +
                                               "|RT: Files same format, exiting|About to SC|Reached to SC");
  EXPECT_EQ(QepBody(Path("out.qcd")), (std::vector<QepRecord>{{0, 10, 10}}));
  EXPECT_TRUE(WorkFiles().empty());
}

// The pivot of a same-format source may share the source's file: the road
// must leave the source as it was, also when it is read-only.
TEST_F(RoadTest, APivotOfTheSourceLeavesTheSourceAsItWas) {
  QepBuilder().Stitch(10, 10).Stitch(-5, 7).WriteTo(Path("in.qep"));
  const std::string before = ReadBytes(Path("in.qep"));
  // With the source read-only, anything that writes to the pivot through a shared file would fail
  // or show up in the comparison below.
  std::filesystem::permissions(Path("in.qep"), std::filesystem::perms::owner_read);
  ASSERT_EQ(engine::ConvertDesign(engine::Module(), Path("in.qep"), Path("out.dst")), 0);
  ASSERT_EQ(engine::TransformDesign(engine::Module(), engine::Transform::FlipVertically, Path("in.qep"), Path("turned.qep")), 0);
  EXPECT_EQ(ReadBytes(Path("in.qep")), before);
  EXPECT_EQ(std::filesystem::status(Path("in.qep")).permissions(), std::filesystem::perms::owner_read);
  // A count of 1 means that no second name for the source's file was left behind in the work
  // folder.
  EXPECT_EQ(std::filesystem::hard_link_count(Path("in.qep")), 1u);
  EXPECT_EQ(QepBody(Path("turned.qep")), (std::vector<QepRecord>{{0, 10, -10}, {0, -5, -7}}));
  EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(RoadTest, OtherSourcesAreConvertedIntoThePivotFirst) {
  QepBuilder().Stitch(10, 10).WriteTo(Path("in.qcd"));
  ASSERT_EQ(engine::ConvertDesign(engine::Module(), Path("in.qcd"), Path("out.qep")), 0);
  // Here the first step converts as well, so "Reached to SC" comes once before "About to SC" and
  // once after it.
  EXPECT_EQ(engine::Module().errorMessage, StartItems(Path("in.qcd"), Path("out.qep")) +
                                               FirstStepItems(Path("in.qcd")) +
                                               "|Reached to SC|About to SC|Reached to SC");
  std::string out = ReadBytes(Path("out.qep"));
  EXPECT_EQ(out.substr(0, 20), "LA:~temp.qe DSC.QEP\r") << "made from the pivot into $TEMP.TMP";
  EXPECT_EQ(QepBody(Path("out.qep")), (std::vector<QepRecord>{{0, 10, 10}}));
  EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(RoadTest, TheDataFolderItemShowsTheFolderUsedWhenAppDataIsUnset) {
  QepBuilder().Stitch(1, 1).WriteTo(Path("in.qep"));
  const char* saved = std::getenv("XDG_DATA_HOME");
  // The value is copied because the pointer from getenv may no longer be valid after setenv
  // changes the variable.
  const std::string savedXdg = saved ? saved : "";
  // The fixture has set APPDATA, and it must be gone for the fallback to XDG_DATA_HOME to be used.
  // The result of the conversion is not checked, as only the message matters here.
  unsetenv("APPDATA");
  setenv("XDG_DATA_HOME", Path("xdg").c_str(), 1);
  engine::ConvertDesign(engine::Module(), Path("in.qep"), Path("out.qcd"));
  // Restores the variable for later tests; one that was unset before is removed and not set to an
  // empty text.
  if (saved) setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
  else unsetenv("XDG_DATA_HOME");
  EXPECT_NE(engine::Module().errorMessage.find("|CD Environ App Data Folder: " + Path("xdg") + "|Actual App Path Used: "),
            std::string::npos)
      << engine::Module().errorMessage;
}

// The second step converts the pivot "~temp.qep" into "$TEMP.TMP": the label
// is the pivot's name and the tag comes from the "P" that ends "$TEMP.TMP".
TEST_F(RoadTest, ADstMadeByConvertDesignCarriesThePivotsLabelAndTheQepTag) {
  QepBuilder().Colours(1, std::string("\xff\x00\x00", 3)).Stitch(30, -20).Stitch(-10, 45).WriteTo(Path("in.qep"));
  ASSERT_EQ(engine::ConvertDesign(engine::Module(), Path("in.qep"), Path("out.dst")), 0);
  std::string out = ReadBytes(Path("out.dst"));
  ASSERT_GT(out.size(), 512u);
  EXPECT_EQ(out.substr(0, 94),
            "LA:~temp.qe DSC.QEP\rST:      4\rCO:  1\r+X:   30\r-X:   10\r+Y:   20\r-Y:   45\rAX:-   10\rAY:-   45\r");
  EXPECT_EQ(out.substr(94, 499 - 94), std::string(499 - 94, ' '));
  EXPECT_EQ(Int16At(out, 499), -10);  // X sums from -10 to 30
  EXPECT_EQ(Int16At(out, 501), 12);   // upward Y sums from -45 to 20, cut toward zero
  EXPECT_EQ(out.substr(503, 9), std::string(9, ' ')) << "the zero bytes belong to QEP and QCD";
  EXPECT_EQ(out.substr(512, 3), std::string("\x00\x00\x83", 3));
  // The sidecar takes 4 bytes for a colour: the three from the palette and a zero.
  EXPECT_EQ(ReadBytes(Path("out.RGB")), std::string("\xff\x00\x00\x00", 4));
  EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(RoadTest, TransformsKeepTheTextAndTurnTheDesignInPlace) {
  QepBuilder().Stitch(10, 0).Stitch(10, -20).WriteTo(Path("d.qep"));
  ASSERT_EQ(engine::ConvertDesign(engine::Module(), Path("d.qep"), Path("d.qep")), 0);
  // A transform adds to the message and does not start it again, so the text so far is kept for
  // the comparison below.
  std::string afterConvert = engine::Module().errorMessage;
  ASSERT_EQ(engine::TransformDesign(engine::Module(), engine::Transform::RotateCW90, Path("d.qep"), Path("d.qep")), 0);
  // Positions have Y downwards, so a clockwise turn takes (x, y) to (-y, x): (10, 0) becomes (0,
  // 10) and (10, -20) becomes (20, 10). The later transforms work on the result of the one before,
  // so the order of these calls matters.
  EXPECT_EQ(QepBody(Path("d.qep")), (std::vector<QepRecord>{{0, 0, 10}, {0, 20, 10}}));
  EXPECT_EQ(engine::Module().errorMessage, afterConvert + FirstStepItems(Path("d.qep")) +
                                               "|RT: Files same format, exiting|About to SC|Reached to SC");
  ASSERT_EQ(engine::TransformDesign(engine::Module(), engine::Transform::RotateCCW90, Path("d.qep"), Path("d.qep")), 0);
  EXPECT_EQ(QepBody(Path("d.qep")), (std::vector<QepRecord>{{0, 10, 0}, {0, 10, -20}}));
  ASSERT_EQ(engine::TransformDesign(engine::Module(), engine::Transform::FlipHorizontally, Path("d.qep"), Path("d.qep")), 0);
  EXPECT_EQ(QepBody(Path("d.qep")), (std::vector<QepRecord>{{0, -10, 0}, {0, -10, -20}}));
  ASSERT_EQ(engine::TransformDesign(engine::Module(), engine::Transform::FlipVertically, Path("d.qep"), Path("d.qep")), 0);
  EXPECT_EQ(QepBody(Path("d.qep")), (std::vector<QepRecord>{{0, -10, 0}, {0, -10, 20}}));
  ASSERT_EQ(engine::TransformDesign(engine::Module(), engine::Transform::Centre, Path("d.qep"), Path("d.qep")), 0);
  // The header now reads +X 0, -X 10, +Y 0, -Y 20: a jump of (5, 10 up) first.
  EXPECT_EQ(QepBody(Path("d.qep")), (std::vector<QepRecord>{{1, 5, -10}, {0, -5, -10}, {0, -5, 10}}));
  EXPECT_TRUE(WorkFiles().empty());
}

// A SEW header step with its hoop check, until the SEW codec is built.
class HoopCheckedSew : public engine::FormatSteps {
 public:
  const char* Name() const override { return "SEW"; }
  void WriteDestinationHeader(engine::Conversion& c) const override {
    // The extents must be read first, since the hoop check works on the sizes they fill in. A
    // refusal thrown here ends the conversion before a record is encoded.
    engine::ReadHeaderExtents(c);
    engine::CheckSewHoop(c);
  }
};

// Takes the JEF steps' place for the warning test. Unlike the SEW check, the JEF check returns
// normally, so encoding goes on and writes one "j" for each record it is given.
class HoopCheckedJef : public engine::FormatSteps {
 public:
  const char* Name() const override { return "JEF"; }
  void WriteDestinationHeader(engine::Conversion& c) const override {
    engine::ReadHeaderExtents(c);
    engine::CheckJefHoop(c);
  }
  void EncodeRecord(engine::Conversion& c) const override { c.dest.Write("j"); }
};

TEST_F(RoadTest, ARefusalReplacesTheTextAndLeavesTheDestinationUntouched) {
  HoopCheckedSew sew;
  // Declared after sew, so it is destroyed first, while the steps it was given still exist.
  ScopedSteps swap(engine::kSew, sew);
  // The extents add up to 950 by 950, a size that SEW refuses in either direction.
  QepBuilder().Extents(475, 475, 475, 475).Stitch(1, 1).WriteTo(Path("big.qep"));
  WriteBytes(Path("out.sew"), "old design");
  EXPECT_EQ(engine::ConvertDesign(engine::Module(), Path("big.qep"), Path("out.sew")), -100);
  // The whole text is compared: the items gathered since the start of the conversion must be gone,
  // leaving only the refusal.
  EXPECT_EQ(engine::Module().errorMessage, "SEW Design to big for hoops: H: 950, W: 950");
  EXPECT_EQ(ReadBytes(Path("out.sew")), "old design");
  EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(RoadTest, AJefTooBigForTheHoopsIsWrittenWithAWarning) {
  HoopCheckedJef jef;
  ScopedSteps swap(engine::kJef, jef);
  // 1200 + 1200 makes a width of 2400, too wide for the hoops, with a height of 200.
  QepBuilder().Extents(1200, 1200, 100, 100).Stitch(1, 1).WriteTo(Path("wide.qep"));
  EXPECT_EQ(engine::ConvertDesign(engine::Module(), Path("wide.qep"), Path("out.jef")), -101);
  EXPECT_EQ(engine::Module().errorMessage, "Design to big for hoops");
  EXPECT_EQ(ReadBytes(Path("out.jef")), "j");
  EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(RoadTest, FailuresLeaveTheOldDesignAndNoTemporaryFiles) {
  WriteBytes(Path("out.qep"), "old design");
  struct Case {
    const char* name;
    std::string source;
    int16_t result;
  };
  QepBuilder().Stitch(32767, 0).Stitch(-32768, 0).WriteTo(Path("overflow.qcd"));
  QepBuilder().Stitch(32767, 0).Stitch(-32768, 0).WriteTo(Path("overflow.qep"));
  // The same overflowing design fails at different points by its extension: a QCD is converted in
  // the first step, while a QEP is only copied there and fails when the pivot is converted. The
  // missing file fails before either.
  const Case cases[] = {
      {"missing source", Path("missing.qcd"), rt::kFileNotFound},
      {"first-step conversion fails", Path("overflow.qcd"), rt::kOverflow},
      {"second-step conversion fails", Path("overflow.qep"), rt::kOverflow},
  };
  for (const Case& k : cases) {
    EXPECT_EQ(engine::ConvertDesign(engine::Module(), k.source, Path("out.qep")), k.result) << k.name;
    EXPECT_EQ(ReadBytes(Path("out.qep")), "old design") << k.name;
    EXPECT_TRUE(WorkFiles().empty()) << k.name;
  }
  // This looks at the message of the last row, where the second step's converter failed. The WTTD
  // items are for failures around the converter, such as a destination that cannot be written.
  EXPECT_EQ(engine::Module().errorMessage.find("|WTTD"), std::string::npos) << "the converter reports its own failures";
}

TEST_F(RoadTest, AMissingSourceAddsTheFirstStepsErrorItems) {
  EXPECT_EQ(engine::ConvertDesign(engine::Module(), Path("missing.qcd"), Path("out.qep")), 53);
  EXPECT_EQ(engine::Module().errorMessage, StartItems(Path("missing.qcd"), Path("out.qep")) +
                                               FirstStepItems(Path("missing.qcd")) +
                                               "|RT Error Number: 53|RT Error Message: File not found");
}

// The last-error record names the step whose error items the text carries,
// with the same number and text; every member starts it afresh, and a failure
// the converter reports itself leaves it empty, as it adds no error items.
TEST_F(RoadTest, TheLastErrorRecordMatchesTheErrorItems) {
  using engine::ConversionStep;
  QepBuilder().Stitch(10, 10).WriteTo(Path("in.qep"));
  QepBuilder().Stitch(32767, 0).Stitch(-32768, 0).WriteTo(Path("overflow.qep"));
  struct Case {
    const char* name;
    std::function<int16_t()> run;
    ConversionStep step;
    const char* prefix;
  };
  // The order of the rows matters: "converted" and "transform" each follow a failure, so they pass
  // only if the record of that failure was cleared.
  const Case cases[] = {
      {"missing source", [&] { return engine::ConvertDesign(engine::Module(), Path("missing.qcd"), Path("out.qep")); },
       ConversionStep::Reading, "RT"},
      {"converted", [&] { return engine::ConvertDesign(engine::Module(), Path("in.qep"), Path("out.dst")); }, ConversionStep::None, ""},
      {"destination folder missing", [&] { return engine::ConvertDesign(engine::Module(), Path("in.qep"), Path("missing/out.dst")); },
       ConversionStep::Writing, "WTTD"},
      {"transform", [&] { return engine::TransformDesign(engine::Module(), engine::Transform::Centre, Path("in.qep"), Path("in.qep")); },
       ConversionStep::None, ""},
      {"converter's own failure", [&] { return engine::ConvertDesign(engine::Module(), Path("overflow.qep"), Path("out.qep")); },
       ConversionStep::None, ""},
  };
  for (const Case& k : cases) {
    int16_t result = k.run();
    // Taken after the run, as the record belongs to the module and is rewritten by each operation.
    const engine::ConversionError& last = engine::Module().lastError;
    EXPECT_EQ(last.step, k.step) << k.name;
    if (k.step == ConversionStep::None) {
      EXPECT_EQ(last.number, 0) << k.name;
      // With no step recorded there are no error items to look for in the text.
      continue;
    }
    EXPECT_EQ(last.number, result) << k.name;
    // Builds the two items from the record itself, so the text and the record cannot drift apart
    // unnoticed.
    std::string items = std::string("|") + k.prefix + " Error Number: " + std::to_string(result) + "|" + k.prefix +
                        " Error Message: " + last.text;
    EXPECT_NE(engine::Module().errorMessage.find(items), std::string::npos) << k.name << engine::Module().errorMessage;
  }
}

// A script may convert before the desktop program ever ran and made the folder.
TEST_F(RoadTest, AMissingWorkFolderIsMadeWithItsParentsForTheUserAlone) {
  // Three levels are missing here, so the parents have to be made as well as the last folder.
  engine::Module().workFolder = Path("fresh/data/Vorla");
  QepBuilder().Stitch(10, 10).WriteTo(Path("in.qep"));
  ASSERT_EQ(engine::ConvertDesign(engine::Module(), Path("in.qep"), Path("out.dst")), 0) << engine::Module().errorMessage;
  // Each level is checked, because a parent open to others would pass if only the last folder were
  // looked at.
  for (const char* folder : {"fresh", "fresh/data", "fresh/data/Vorla"})
    EXPECT_EQ(std::filesystem::status(Path(folder)).permissions(), std::filesystem::perms::owner_all) << folder;
  EXPECT_EQ(QepBody(Path("in.qep")), (std::vector<QepRecord>{{0, 10, 10}}));
  EXPECT_TRUE(std::filesystem::exists(Path("out.dst")));
  // The lock file stays in the folder after the operation. WorkFiles() does not count it, or the
  // last check would fail.
  EXPECT_TRUE(std::filesystem::exists(WorkPath(engine::kWorkFolderLockName))) << "the first operation takes turns too";
  EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(RoadTest, AWorkFolderThatCannotBeMadeFailsNamingTheFolder) {
  QepBuilder().Stitch(10, 10).WriteTo(Path("in.qep"));
  WriteBytes(Path("plain"), "a file, not a folder");
  // The first path has a plain file as its parent, the second is itself a plain file. Both must
  // give the same error, and the file must keep its content.
  for (const std::string& folder : {Path("plain/Vorla"), Path("plain")}) {
    engine::Module().workFolder = folder;
    EXPECT_EQ(engine::ConvertDesign(engine::Module(), Path("in.qep"), Path("out.dst")), rt::kPathNotFound) << folder;
    EXPECT_NE(engine::Module().errorMessage.find("|CD Error Number: 76|CD Error Message: Path not found: " + folder),
              std::string::npos)
        << engine::Module().errorMessage;
    EXPECT_FALSE(std::filesystem::exists(Path("out.dst")));
  }
  EXPECT_EQ(ReadBytes(Path("plain")), "a file, not a folder");
}

TEST_F(RoadTest, AFailedCopyLeavesTheDestinationAndRemovesTheTemporaryFile) {
  QepBuilder().Stitch(1, 1).WriteTo(Path("in.qep"));
  std::filesystem::create_directory(Path("folder.qcd"));  // cannot be replaced by a file
  int16_t result = engine::ConvertDesign(engine::Module(), Path("in.qep"), Path("folder.qcd"));
  // The conversion itself works and only the final replacement fails, so the error is reported
  // with the WTTD prefix.
  EXPECT_GT(result, 0);
  EXPECT_TRUE(std::filesystem::is_directory(Path("folder.qcd")));
  EXPECT_TRUE(WorkFiles().empty());
  EXPECT_NE(engine::Module().errorMessage.find("|WTTD Error Number: "), std::string::npos);
  // rfind with position 0 asks whether the name starts with ".~", the mark of a temporary file
  // written next to the destination.
  for (auto& e : std::filesystem::directory_iterator(folder_))
    EXPECT_EQ(e.path().filename().string().rfind(".~", 0), std::string::npos) << "temporary left beside";
}

TEST_F(RoadTest, AReadOnlyDestinationIsReplaced) {
  QepBuilder().Stitch(1, 1).WriteTo(Path("in.qep"));
  WriteBytes(Path("out.qcd"), "old");
  // On POSIX a rename over a file needs write permission on the folder, not on the file it
  // replaces, so a read-only design can still give way to a new one.
  std::filesystem::permissions(Path("out.qcd"), std::filesystem::perms::owner_read);
  ASSERT_EQ(engine::ConvertDesign(engine::Module(), Path("in.qep"), Path("out.qcd")), 0);
  EXPECT_EQ(QepBody(Path("out.qcd")), (std::vector<QepRecord>{{0, 1, 1}}));
}

TEST_F(RoadTest, SecondStepWithoutAKnownFormatReturnsTwoAndWritesNothing) {
  QepBuilder().Stitch(1, 1).WriteTo(Path("in.qep"));
  // An unknown extension is answered with the code 2 and not with an error number. The export
  // calls below get the same answer for an empty source name and for an unknown source format.
  EXPECT_EQ(engine::ConvertDesign(engine::Module(), Path("in.qep"), Path("out.abc")), 2);
  EXPECT_FALSE(rt::FileExists(Path("out.abc")));
  EXPECT_EQ(engine::ExportDesignFile(engine::Module(), "", Path("out.qep"), {}), 2);
  EXPECT_EQ(engine::ExportDesignFile(engine::Module(), Path("in.abc"), Path("out.qep"), {}), 2);
  EXPECT_TRUE(WorkFiles().empty());
}

TEST_F(RoadTest, OperationsAreNotReentrant) {
  QepBuilder().Stitch(1, 1).WriteTo(Path("in.qcd"));
  bool refused = false;
  rt::Hooks hooks;
  // The hook runs in the middle of the outer conversion, on the same thread, and tries to start a
  // second one.
  hooks.doEvents = [&] {
    try {
      engine::ConvertDesign(engine::Module(), Path("in.qcd"), Path("other.qep"));
    } catch (const rt::RuntimeError& e) {
      refused = e.description().find("busy") != std::string::npos;
    }
  };
  rt::ScopedHooks scoped(hooks);
  EXPECT_EQ(engine::ConvertDesign(engine::Module(), Path("in.qcd"), Path("out.qep")), 0);
  // The flag is set only inside the hook, so this also proves that the conversion called doEvents
  // at all.
  EXPECT_TRUE(refused);
  EXPECT_FALSE(rt::FileExists(Path("other.qep")));
  EXPECT_FALSE(engine::Module().busy);
}

// Another caller of the same work folder (a process or a thread with an
// engine of its own) holds its lock: the operation waits, then gives a clear
// error and touches nothing.
TEST_F(RoadTest, AWorkFolderThatStaysBusyGivesAClearErrorAndNothingIsTouched) {
  QepBuilder().Stitch(1, 1).WriteTo(Path("in.qep"));
  WriteBytes(Path("out.dst"), "old");
  rt::FileLock other;
  // The lock is held until the test ends, so both operations below meet a busy folder.
  ASSERT_TRUE(other.Acquire(WorkPath(engine::kWorkFolderLockName), 0));
  // A short wait keeps the test quick, and the value comes back in the error text as "0.2
  // seconds".
  setenv("HOOPCONV_LOCK_WAIT", "0.2", 1);
  EXPECT_EQ(engine::ConvertDesign(engine::Module(), Path("in.qep"), Path("out.dst")), rt::kPermissionDenied);
  EXPECT_NE(engine::Module().errorMessage.find("|CD Error Number: 70|CD Error Message: The work folder " +
                                               engine::Module().workFolder +
                                               " is in use by another conversion; gave up after 0.2 seconds"),
            std::string::npos)
      << engine::Module().errorMessage;
  // A transform uses the same work folder, so it has to wait for the same lock and give up in the
  // same way.
  EXPECT_EQ(engine::TransformDesign(engine::Module(), engine::Transform::Centre, Path("in.qep"), Path("in.qep")), rt::kPermissionDenied);
  unsetenv("HOOPCONV_LOCK_WAIT");
  EXPECT_EQ(ReadBytes(Path("out.dst")), "old");
  EXPECT_FALSE(rt::FileExists(Path("out.RGB")));
  EXPECT_TRUE(WorkFiles().empty());
  EXPECT_FALSE(engine::Module().busy);
  // With the variable removed the default is back at once, so the setting is read anew and not
  // kept from an earlier call.
  EXPECT_EQ(engine::WorkFolderWaitSeconds(), engine::kDefaultWorkFolderWaitSeconds);
}

TEST_F(RoadTest, ThreadsWithEnginesOfTheirOwnTakeTurnsInOneWorkFolder) {
  const std::string work = engine::Module().workFolder;
  QepBuilder().Colours(1, std::string("\x01\x02\x03", 3)).Stitch(10, 10).Stitch(20, 0).WriteTo(Path("a.qep"));
  QepBuilder().Colours(1, std::string("\x04\x05\x06", 3)).Stitch(-30, 5).WriteTo(Path("b.qep"));
  // Each thread first makes its own reference file and then repeats the conversion 40 times. Both
  // go through the same pivot name in one folder, so a missed turn would show up as a failed call
  // or as bytes from the other design.
  auto convertMany = [&](const std::string& from, const std::string& to, int& wrong) {
    // What the fixture set on the main thread does not reach this thread's state, so the folder
    // and the stitch length are set again.
    engine::Module().workFolder = work;  // the state of each thread is its own
    engine::Module().maxStitchLen = 50;
    ASSERT_EQ(engine::ConvertDesign(engine::Module(), from, to + ".first.dst"), 0);
    const std::string want = ReadBytes(to + ".first.dst");
    for (int i = 0; i < 40; ++i)
      if (engine::ConvertDesign(engine::Module(), from, to) != 0 || ReadBytes(to) != want) ++wrong;
  };
  // Each thread has a counter of its own and they are read only after both joins, so no locking is
  // needed. std::ref is required because std::thread copies its arguments.
  int wrongA = 0, wrongB = 0;
  std::thread a(convertMany, Path("a.qep"), Path("a.dst"), std::ref(wrongA));
  std::thread b(convertMany, Path("b.qep"), Path("b.dst"), std::ref(wrongB));
  a.join();
  b.join();
  EXPECT_EQ(wrongA + wrongB, 0);
  EXPECT_TRUE(WorkFiles().empty());
}

// The sidecar goes with the design: a destination that cannot take the design
// keeps the old sidecar, and nothing is left beside it.
TEST_F(RoadTest, AFolderInPlaceOfTheDesignKeepsTheOldSidecar) {
  QepBuilder().Colours(1, std::string("\xff\x00\x00", 3)).Stitch(1, 1).WriteTo(Path("in.qep"));
  std::filesystem::create_directory(Path("rose.dst"));
  // The sidecar already there has a lower-case extension; it must keep both its name and its
  // content.
  WriteBytes(Path("rose.rgb"), "user");
  EXPECT_EQ(engine::ConvertDesign(engine::Module(), Path("in.qep"), Path("rose.dst")), rt::kPathFileAccessError);
  EXPECT_EQ(ReadBytes(Path("rose.rgb")), "user");
  std::set<std::string> names;
  for (auto& e : std::filesystem::directory_iterator(folder_)) names.insert(e.path().filename().string());
  // Comparing the full list of names catches a temporary, a journal or a second sidecar, whatever
  // it is called. "work" is the work folder, which lies inside the test's folder.
  EXPECT_EQ(names, (std::set<std::string>{"in.qep", "rose.dst", "rose.rgb", "work"}));
  EXPECT_TRUE(WorkFiles().empty());
}

// Stands in for a disc controller. It keeps the vectors passed to RestoreVector32 in call order
// and reports a settle time the test can choose; the sector and format calls do nothing and return
// 0.
class RecordingController : public sector::SectorController {
 public:
  int16_t ReadSector32(uint8_t, std::string&, int16_t, uint8_t, uint8_t, uint8_t) override { return 0; }
  int16_t WriteSector32(uint8_t, const std::string&, int16_t, uint8_t, uint8_t, uint8_t) override { return 0; }
  int16_t FormatTrack32(uint8_t, const std::string&, int16_t, uint8_t, uint8_t, uint8_t) override { return 0; }
  void SetVector25632() override {}
  void SetVector51232() override {}
  void SetDiscDSDD32() override {}
  void SetDiscDSHD32() override {}
  sector::ControllerVector SaveVector32() override { return {}; }
  int16_t RestoreVector32(sector::ControllerVector v) override {
    restored.push_back(v);
    return sector::kSectorDone;
  }
  void ResetDiscController32() override {}
  int SettleMillisecondsAfterRestore() const override { return settle; }
  std::vector<sector::ControllerVector> restored;
  int settle = 0;
};

TEST_F(RoadTest, TheSecondStepRestoresTheControllerVectorAndWaitsAsTheDriveAsks) {
  QepBuilder().Stitch(1, 1).WriteTo(Path("in.qep"));
  auto owned = std::make_unique<RecordingController>();
  // SetController takes over the ownership, so this plain pointer is kept to look at the
  // controller afterwards. It must not be used once the previous controller is put back at the
  // end.
  RecordingController* controller = owned.get();
  controller->settle = 2000;
  auto previous = sector::SetController(std::move(owned));
  double clock = 100.0;
  int pumped = 0;
  rt::Hooks hooks;
  hooks.secondsSinceMidnight = [&] { return clock; };
  // Sleeping only moves the fake clock forward, so a wait of 2000 ms takes no real time. The clock
  // has to move, because a wait that watches it would otherwise not end.
  hooks.sleep = [&](int ms) { clock += ms / 1000.0; };
  hooks.doEvents = [&] { ++pumped; };
  rt::ScopedHooks scoped(hooks);

  engine::Module().platformId = 1;
  engine::Module().savedVectorFirst = 7;
  engine::Module().savedVectorSecond = 9;
  ASSERT_EQ(engine::ConvertDesign(engine::Module(), Path("in.qep"), Path("out.qcd")), 0);
  ASSERT_EQ(controller->restored.size(), 1u);
  // The pair set in the module state must arrive unchanged and in the same order.
  EXPECT_EQ(controller->restored[0].first, 7);
  EXPECT_EQ(controller->restored[0].second, 9);
  // The clock began at 100, so the 2000 ms asked for by the controller bring it to at least 102.
  EXPECT_GE(clock, 102.0);
  EXPECT_GT(pumped, 0);

  engine::Module().platformId = 2;  // no vector calls
  ASSERT_EQ(engine::ConvertDesign(engine::Module(), Path("in.qep"), Path("out.qcd")), 0);
  // The count is still 1 from the first conversion, so the second one made no restore call.
  EXPECT_EQ(controller->restored.size(), 1u);
  sector::SetController(std::move(previous));
}

TEST_F(RoadTest, ADestinationInAFolderThatIsNotThereIsPathNotFound) {
  enginetest::QepBuilder().Stitch(10, 10).WriteTo(Path("in.qep"));
  EXPECT_EQ(engine::ConvertDesign(engine::Module(), Path("in.qep"), Path("missing/out.dst")), rt::kPathNotFound);
  EXPECT_NE(engine::Module().errorMessage.find("|WTTD Error Number: 76"), std::string::npos);
  // Unlike the work folder, which is made when it is missing, the folder of a destination is not
  // created for the user.
  EXPECT_FALSE(std::filesystem::exists(Path("missing")));
  EXPECT_TRUE(WorkFiles().empty());
}

}  // namespace
