/*
 * Runs folder conversions on real temporary folders, with the converter, clock, design test, user
 * log and yield hook replaced by lambdas. SetUp builds an empty tree; a test then touches files,
 * adjusts options_ and either lists the designs or converts them. The replaced converter records
 * its calls in calls_ and takes its result codes from results_, so a test can compare the pairs
 * handed over, the counts and the log text. One test puts the real engine call in its place to
 * meet a locked work folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "BinaryFile.h"
#include "DesignMembers.h"
#include "EngineOperation.h"
#include "FileLock.h"
#include "ModuleState.h"
#include "FileSystem.h"
#include "FolderConversion.h"
#include "Strings.h"

namespace fs = std::filesystem;
using batch::FolderConversion;

namespace {

// A design by extension, as the all-formats pattern decides it (U, a digit, one more).
bool LooksLikeDesign(const std::string& name) {
  std::string n = rt::LCase(name);
  // The last dot decides, so ".hidden.dst" passes here; leaving hidden files out is up to the
  // listing itself.
  size_t dot = n.rfind('.');
  if (dot == std::string::npos) return false;
  std::string ext = n.substr(dot + 1);
  // Exactly three characters are needed: "u01" passes and "u1" does not. The cast keeps isdigit
  // defined for bytes above 127.
  if (ext.size() == 3 && ext[0] == 'u' && std::isdigit(static_cast<unsigned char>(ext[1]))) return true;
  for (const char* e : {"dst", "cnd", "qcd", "qep", "pes", "jef", "exp"})
    if (ext == e) return true;
  return false;
}

class Batch : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and the test name keep test programs running side by side out of each other's
    // folders.
    root_ = fs::temp_directory_path() / ("batch-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    fs::create_directories(root_ / "data");
    fs::create_directories(root_ / "designs");
    // Results are looked up by file name without folder, and a name without an entry succeeds with
    // 0.
    services_.convert = [this](const std::string& s, const std::string& t) {
      calls_.emplace_back(s, t);
      auto it = results_.find(rt::NameOf(s));
      int16_t r = it == results_.end() ? 0 : it->second;
      // Only 0 and -101 leave a target file behind; the other codes stand for conversions that
      // produced nothing.
      if (r == 0 || r == -101) rt::WriteFileReplacing(t, "converted");
      return r;
    };
    // A fixed time lets the whole log be compared as one text.
    services_.now = [] { return std::string("19/12/2026 10:00:00"); };
    services_.isDesign = LooksLikeDesign;
    services_.writeLog = [this](const std::string& l) { userLog_.push_back(l); };
    // conversion_ is read when the hook runs, not when the lambda is made, so the hook can be set
    // up before the object exists.
    services_.yield = [this] {
      if (cancelAfterFirst_) conversion_->RequestCancel();
    };
    // The data folder lies beside the designs folder, so nothing kept there can turn up in a
    // listing, even with subfolders included.
    conversion_ = std::make_unique<FolderConversion>(services_, (root_ / "data").string());
    options_.sourceFolder = (root_ / "designs").string();
    options_.currentFolder = options_.sourceFolder;
    options_.destinationExtension = "QEP";
    // The pattern stands behind 200 blanks; the log is expected to show only the part before them.
    options_.formatCaption = "Vorla Quick Expanded (*.QEP)" + std::string(200, ' ') + "*.QEP";
  }
  void TearDown() override { fs::remove_all(root_); }
  // Creates the parent folders too, so touching "sub/deeper/c.dst" makes both levels.
  void Touch(const std::string& rel) {
    fs::create_directories((root_ / "designs" / rel).parent_path());
    rt::WriteFileReplacing((root_ / "designs" / rel).string(), "x");
  }
  std::string D(const std::string& rel) { return (root_ / "designs" / rel).string(); }
  std::string LogText() { return rt::ReadWholeFile(conversion_->LogFilePath()); }

  fs::path root_;
  batch::Services services_;
  batch::Options options_;
  std::unique_ptr<FolderConversion> conversion_;
  std::map<std::string, int16_t> results_;
  std::vector<std::pair<std::string, std::string>> calls_;
  std::vector<std::string> userLog_;
  // Read by the yield hook at each call, so a test may set it after SetUp and before Convert.
  bool cancelAfterFirst_ = false;
};

TEST_F(Batch, CountPhaseListsDesignsWithTheirTargets) {
  // Three of the seven must drop out: "notes.txt" is no design, the extension of "x.u1" is too
  // short, and ".hidden.dst" is hidden.
  for (const char* f : {"a.cnd", "b.QCD", "c.u01", "notes.txt", "x.u1", "rose.dst", ".hidden.dst"}) Touch(f);
  conversion_->ListDesignsToConvert(options_);
  std::vector<std::string> sources;
  for (const auto& d : conversion_->Listed()) sources.push_back(rt::NameOf(d.source));
  EXPECT_EQ(sources, (std::vector<std::string>{"a.cnd", "b.QCD", "c.u01", "rose.dst"}));
  EXPECT_EQ(conversion_->FileCount(), 4);
  EXPECT_EQ(conversion_->FolderCount(), 1);
  // The source folder itself counts as one folder and as level 1.
  EXPECT_EQ(conversion_->DeepestLevel(), 1);
  std::string list = rt::ReadWholeFile(conversion_->ListFilePath());
  // A list line holds the quoted source and target, separated by a comma and a blank, and ends in
  // CR LF.
  EXPECT_NE(list.find("\"" + D("rose.dst") + "\", \"" + D("rose.QEP") + "\"\r\n"), std::string::npos);
}

TEST_F(Batch, SubFoldersAreWalkedDepthFirstAndLinksToFoldersAreNotFollowed) {
  Touch("a.dst");
  Touch("sub/b.dst");
  Touch("sub/deeper/c.dst");
  Touch("z/d.dst");
  // The link leads back to the folder being walked, so following it would go round in circles.
  fs::create_directory_symlink(root_ / "designs", root_ / "designs" / "sub" / "loop");
  options_.includeSubFolders = true;
  conversion_->ListDesignsToConvert(options_);
  std::vector<std::string> sources;
  for (const auto& d : conversion_->Listed()) sources.push_back(d.source);
  // A folder's own designs come before those of its subfolders, and "sub" is finished with
  // everything below it before "z" starts.
  EXPECT_EQ(sources, (std::vector<std::string>{D("a.dst"), D("sub/b.dst"), D("sub/deeper/c.dst"), D("z/d.dst")}));
  // The start folder, "sub", "sub/deeper" and "z" make four; the link adds nothing.
  EXPECT_EQ(conversion_->FolderCount(), 4);
  EXPECT_EQ(conversion_->DeepestLevel(), 3);

  options_.includeSubFolders = false;
  // Listing again on the same object starts afresh: the counts fall back to 1 instead of adding to
  // those of the first walk.
  conversion_->ListDesignsToConvert(options_);
  EXPECT_EQ(conversion_->FileCount(), 1);
  EXPECT_EQ(conversion_->FolderCount(), 1);
}

TEST_F(Batch, LogHoldsHeaderOneLinePerDesignAndTotals) {
  Touch("a.dst");
  Touch("big.jef");
  Touch("gone.pes");
  // "a.dst" has no entry and so succeeds. Code -101 counts as an error in the log although the
  // converter wrote a file for it.
  results_ = {{"big.jef", -101}, {"gone.pes", 53}};
  // True means that a run took place, not that it was free of errors: two of the three designs
  // fail here.
  ASSERT_TRUE(conversion_->Convert(options_));
  const std::string rule(46, '-');
  // D("") ends in a slash that the log line does not have, hence the cut by one character.
  std::string expected = rule + "\r\nVorla folder conversion Log\r\nConversion started: 19/12/2026 10:00:00\r\n" +
                         rule + "\r\nConverting all files in folder " + D("").substr(0, D("").size() - 1) +
                         "\r\nUser chose destination format: Vorla Quick Expanded (*.QEP)\r\n" +
                         "User chose NOT to include all sub folders\r\n" +
                         "User chose to save files in original location ***\r\n" + rule + "\r\n" +
                         "Converted file OK: " + D("a.dst") + " --> " + D("a.QEP") + "\r\n" +
                         "*** ERROR: Error: Design may be too big to fit in largest Hoop.  Double check design.: --> " +
                         D("big.jef") + " --> " + D("big.QEP") + "\r\n" + "*** ERROR: Error: File not found: --> " +
                         D("gone.pes") + " --> " + D("gone.QEP") + "\r\n" + rule +
                         "\r\nTotal designs converted: 1\r\nTotal designs with errors: 2\r\n" + rule + "\r\n" + rule +
                         "\r\nConversion ended: 19/12/2026 10:00:00\r\n" + rule + "\r\n";
  EXPECT_EQ(LogText(), expected);
  EXPECT_EQ(conversion_->FinalStatus(), "Conversions completed, 2 Error(s) found (See log) - Ready.");
}

// The engine cannot have its work folder (here another conversion keeps it):
// every design is an error of its own in the log, and the run goes on.
TEST_F(Batch, AWorkFolderTheEngineCannotUseIsAnErrorForEveryDesign) {
  const std::string work = (root_ / "data" / "work").string();
  fs::create_directories(work);
  engine::Module().workFolder = work;
  // Keeps the lock until the test ends, so both designs meet it.
  rt::FileLock other;
  ASSERT_TRUE(other.Acquire(work + "/" + engine::kWorkFolderLockName, 0));
  setenv("HOOPCONV_LOCK_WAIT", "0", 1);
  services_.convert = [](const std::string& s, const std::string& t) { return engine::ConvertDesign(engine::Module(), s, t); };
  // Built anew so that it gets the real engine call instead of the recording lambda given to it in
  // SetUp.
  conversion_ = std::make_unique<FolderConversion>(services_, (root_ / "data").string());
  Touch("a.dst");
  Touch("b.pes");
  ASSERT_TRUE(conversion_->Convert(options_));
  unsetenv("HOOPCONV_LOCK_WAIT");
  std::string log = LogText();
  // The held lock surfaces as error 70, once for each design, with the source path in the text.
  for (const char* name : {"a.dst", "b.pes"})
    EXPECT_NE(log.find(std::string("*** ERROR: Error:70, reading Design: ") + D(name) + ": Permission denied"),
              std::string::npos)
        << log;
  EXPECT_NE(log.find("Total designs with errors: 2"), std::string::npos) << log;
  EXPECT_EQ(conversion_->FinalStatus(), "Conversions completed, 2 Error(s) found (See log) - Ready.");
  // The module state outlives the test, so it is set back to keep this work folder out of later
  // tests.
  engine::Module() = engine::ModuleState{};
}

TEST_F(Batch, CancelStopsAfterTheCurrentDesignWithCancelLinesBeforeTheTotals) {
  Touch("a.dst");
  Touch("b.dst");
  cancelAfterFirst_ = true;
  // A cancelled run still returns true, since it converted something and wrote a log.
  ASSERT_TRUE(conversion_->Convert(options_));
  // The request comes from the yield hook, so "a.dst" is finished and "b.dst" is not handed over.
  EXPECT_EQ(calls_.size(), 1u);
  std::string log = LogText();
  size_t cancelled = log.find("Conversion cancelled by user: 19/12/2026 10:00:00");
  ASSERT_NE(cancelled, std::string::npos);
  EXPECT_LT(cancelled, log.find("Total designs converted: 1"));
  EXPECT_EQ(conversion_->FinalStatus(), "Cancelled by user - Ready.");
}

TEST_F(Batch, EmptyFolderWritesNoLog) {
  // A file that is no design leaves the list empty, and Convert then returns false before creating
  // a log.
  Touch("notes.txt");
  EXPECT_FALSE(conversion_->Convert(options_));
  EXPECT_FALSE(rt::FileExists(conversion_->LogFilePath()));
}

TEST_F(Batch, TargetsDifferingOnlyInCaseReplaceTheExistingFile) {
  Touch("rose.dst");
  options_.destinationExtension = "DST";
  ASSERT_TRUE(conversion_->Convert(options_));
  ASSERT_EQ(calls_.size(), 1u);
  // The options ask for "rose.DST", which differs from the source only in case. The converter gets
  // the existing spelling, so source and target are the same file and no second one appears beside
  // it.
  EXPECT_EQ(calls_[0].second, D("rose.dst"));
  EXPECT_FALSE(fs::exists(D("rose.DST")));
}

// Designs of one name in different formats share a target: the first writes
// it, and none replaces a design of the run or an earlier design's result.
TEST_F(Batch, NoTargetReplacesASourceOrAnEarlierTargetOfTheRun) {
  struct Case {
    const char* what;
    std::vector<std::string> files;
    std::string extension;
    std::vector<std::string> converted;  // sources handed to the engine, in order
    std::vector<std::string> clashes;    // log texts of the designs refused
  };
  // In the first row "a.dst" must come before "A.pes", which holds only if the order ignores case;
  // by byte value the capital would win. In the second, "rose.dst" and "rose.exp" both aim at the
  // existing design "rose.pes", and only that design may write there, onto itself.
  for (const Case& k : std::vector<Case>{
           {"written earlier, whatever its case", {"a.dst", "A.pes"}, "QEP", {"a.dst"},
            {"target " + D("a.QEP") + " already written in this run"}},
           {"a source of the run", {"rose.dst", "rose.exp", "rose.pes"}, "PES", {"rose.pes"},
            {"target " + D("rose.pes") + " is another design of this folder",
             "target " + D("rose.pes") + " is another design of this folder"}},
           {"a source in another case", {"Rose.DST", "rose.qep"}, "QEP", {"rose.qep"},
            {"target " + D("rose.qep") + " is another design of this folder"}},
       }) {
    // The rows reuse file names, so files of the row before would otherwise join the next listing;
    // Touch creates the folder again.
    fs::remove_all(root_ / "designs");
    for (const std::string& f : k.files) Touch(f);
    calls_.clear();
    options_.destinationExtension = k.extension;
    ASSERT_TRUE(conversion_->Convert(options_)) << k.what;
    std::vector<std::string> converted;
    for (const auto& [source, target] : calls_) converted.push_back(rt::NameOf(source));
    EXPECT_EQ(converted, k.converted) << k.what;
    // The same object converts once per row, so the counts have to start from zero in each run.
    EXPECT_EQ(conversion_->ErrorCount(), static_cast<int64_t>(k.clashes.size())) << k.what;
    EXPECT_EQ(conversion_->ConvertedCount(), static_cast<int64_t>(k.converted.size())) << k.what;
    for (const std::string& clash : k.clashes)
      EXPECT_NE(LogText().find("*** ERROR: Error: " + clash + ": --> "), std::string::npos) << k.what << ": " << clash;
  }
}

TEST_F(Batch, TargetsWithForbiddenCharactersAreRefusedAndLogged) {
  Touch("rose.dst");
  options_.destinationExtension = "U??";
  ASSERT_TRUE(conversion_->Convert(options_));
  EXPECT_TRUE(calls_.empty());
  EXPECT_EQ(conversion_->ErrorCount(), 1);
  EXPECT_NE(LogText().find("*** ERROR: Error:52, reading Design: " + D("rose.dst") + ": Bad file name or number: --> " + D("rose.dst") +
                           " --> " + D("rose.U??")),
            std::string::npos);
}

TEST_F(Batch, NamesThatCannotBeShownAreSkippedAndLogged) {
  Touch("what?.dst");
  Touch("ok, really.dst");
  conversion_->ListDesignsToConvert(options_);
  ASSERT_EQ(conversion_->FileCount(), 1);
  EXPECT_EQ(conversion_->Listed()[0].source, D("ok, really.dst"));
  // The skipped name goes to the user log while listing and is not part of the file count; blanks
  // and commas in "ok, really.dst" do no harm.
  ASSERT_EQ(userLog_.size(), 1u);
  EXPECT_EQ(userLog_[0], "Batch converison reports: File with invalid characters in it, ignoring: " + D("what?.dst"));
}

TEST_F(Batch, QuotesCommasAndLineBreaksInNamesCannotRedirectAConversion) {
  // Read back from a list file, the first would name the target "q.dst" in the
  // current folder; a quote is no character of a design name, so it is refused.
  Touch("x\", \"q.dst");
  // A line break is accepted in a name, so of the three designs only the one with quotes is an
  // error and two are converted.
  Touch("b\r\nc.dst");
  Touch("e, f.dst");
  ASSERT_TRUE(conversion_->Convert(options_));
  EXPECT_EQ(conversion_->ErrorCount(), 1);
  ASSERT_EQ(calls_.size(), 2u);
  // Each target must lie beside its source and differ only in the last three characters; a name
  // cut at a comma or line break would fail this.
  for (const auto& [source, target] : calls_) {
    EXPECT_EQ(rt::FolderOf(source), rt::FolderOf(D("a")));
    EXPECT_EQ(target, source.substr(0, source.size() - 3) + "QEP");
  }
  // A relative path, so this looks in the current folder of the test program.
  EXPECT_FALSE(fs::exists("q.dst"));
}

TEST_F(Batch, SavingInOneFolderSendsEveryTargetThere) {
  Touch("a.dst");
  Touch("sub/a.dst");
  fs::create_directories(root_ / "out");
  options_.includeSubFolders = true;
  options_.saveInOriginalLocation = false;
  // The folder is given with a trailing slash, and the targets must still contain a single one.
  options_.destinationFolder = (root_ / "out").string() + "/";
  conversion_->ListDesignsToConvert(options_);
  ASSERT_EQ(conversion_->FileCount(), 2);
  // The subfolder is not repeated below the destination, so both designs get the same target.
  // Listing keeps both; a clash is refused only when converting.
  for (const auto& d : conversion_->Listed()) EXPECT_EQ(d.target, (root_ / "out" / "a.QEP").string());
}

// The path error names the target and the read errors name the source. Codes -100 and -17007 share
// one text, and 321 adds a description where -1 ends after the source.
TEST(BatchResultText, FollowsTheResultTable) {
  EXPECT_EQ(batch::BatchResultText(61, "s", "t"), "Disk Full");
  EXPECT_EQ(batch::BatchResultText(71, "s", "t"), "Disc not ready or faulty\r\n\r\nPlease replace disk.");
  EXPECT_EQ(batch::BatchResultText(-17008, "s", "t"), "Error: Connot create file, path not found, t");
  EXPECT_EQ(batch::BatchResultText(-100, "s", "t"), "Error: Design too big to fit in Hoop");
  EXPECT_EQ(batch::BatchResultText(-17007, "s", "t"), "Error: Design too big to fit in Hoop");
  EXPECT_EQ(batch::BatchResultText(-1, "s", "t"), "Error:-1, reading Design: s");
  EXPECT_EQ(batch::BatchResultText(321, "s", "t"), "Error:321, reading Design: s: Invalid file format");
}

}  // namespace
