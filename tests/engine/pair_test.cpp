// A design and the sidecar written with it stay one pair: a process killed
// between the two renames leaves a journal that the next conversion in the
// folder settles, and a sidecar name taken by a folder stops the conversion
// before the design is replaced.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "DesignMembers.h"
#include "DesignPairJournal.h"
#include "EngineTestSupport.h"

namespace {

using namespace enginetest;

const std::string kOldDesign = "the old design";
const std::string kOldSidecar = std::string("\x01\x02\x03\x00", 4);
const std::string kNewSidecar = std::string("\xff\x00\x00\x00", 4);

class DesignPair : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    QepBuilder().Colours(1, std::string("\xff\x00\x00", 3)).Stitch(30, -20).Stitch(-10, 45).WriteTo(Path("in.qep"));
    WriteBytes(Path("rose.dst"), kOldDesign);
    WriteBytes(Path("rose.RGB"), kOldSidecar);
  }
  void TearDown() override {
    engine::SetPairMomentHook(nullptr);
    EngineTest::TearDown();
  }
  // Converts in.qep onto rose.dst in a child process killed at `moment`.
  void ConvertKilledAt(engine::PairMoment moment) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      engine::SetPairMomentHook([moment](engine::PairMoment now) {
        if (now == moment) ::kill(::getpid(), SIGKILL);
      });
      engine::ConvertDesign(engine::Module(), Path("in.qep"), Path("rose.dst"));
      _exit(0);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "the child was not killed at the moment";
  }
  // The next conversion into the folder, of another design.
  void ConvertAnotherDesign() {
    QepBuilder().Colours(1, std::string("\x00\x00\xff", 3)).Stitch(5, 5).WriteTo(Path("tulip.qep"));
    ASSERT_EQ(engine::ConvertDesign(engine::Module(), Path("tulip.qep"), Path("tulip.exp")), 0);
  }
  std::string Journal() const { return rt::DesignPairJournalPath(Path("rose.dst")); }
};

TEST_F(DesignPair, AKillBetweenTheRenamesIsCompletedByTheNextConversion) {
  ASSERT_EQ(engine::ConvertDesign(engine::Module(), Path("in.qep"), Path("wanted.dst")), 0);
  const std::string newDesign = ReadBytes(Path("wanted.dst"));
  ConvertKilledAt(engine::PairMoment::BetweenRenames);
  EXPECT_EQ(ReadBytes(Path("rose.dst")), newDesign);
  EXPECT_EQ(ReadBytes(Path("rose.RGB")), kOldSidecar) << "the kill came before the sidecar's rename";
  EXPECT_TRUE(rt::FileExists(Journal()));
  ConvertAnotherDesign();
  EXPECT_EQ(ReadBytes(Path("rose.dst")), newDesign);
  EXPECT_EQ(ReadBytes(Path("rose.RGB")), kNewSidecar);
  EXPECT_FALSE(rt::FileExists(Journal()));
}

TEST_F(DesignPair, AKillBeforeTheDesignsRenameKeepsTheOldPair) {
  ConvertKilledAt(engine::PairMoment::BeforeDesignRename);
  EXPECT_TRUE(rt::FileExists(Journal()));
  ConvertAnotherDesign();
  EXPECT_EQ(ReadBytes(Path("rose.dst")), kOldDesign);
  EXPECT_EQ(ReadBytes(Path("rose.RGB")), kOldSidecar);
  EXPECT_FALSE(rt::FileExists(Journal()));
  for (auto& e : std::filesystem::directory_iterator(folder_))
    EXPECT_NE(e.path().filename().string().rfind(".~hoop", 0), 0u) << "left behind: " << e.path();
}

// Listing a folder and reading a design settle its pair the same way.
TEST_F(DesignPair, ReadingTheDesignSettlesItsPair) {
  ConvertKilledAt(engine::PairMoment::BetweenRenames);
  rt::SettleDesignPairOf(Path("rose.dst"));
  EXPECT_EQ(ReadBytes(Path("rose.RGB")), kNewSidecar);
  EXPECT_FALSE(rt::FileExists(Journal()));
}

// A journal cut short by the kill, or one whose design is not the one in
// place, is dropped without touching the sidecar.
TEST_F(DesignPair, AJournalThatDoesNotMatchIsDropped) {
  for (const std::string& journal : {std::string("HOOPPAIR 1\n123"), std::string("HOOPPAIR 1\n0\nrose.dst\n14 0\nrose.RGB\n4\nabcd\n")}) {
    WriteBytes(Journal(), journal);
    rt::SettleDesignPairsIn(folder_);
    EXPECT_EQ(ReadBytes(Path("rose.RGB")), kOldSidecar);
    EXPECT_FALSE(rt::FileExists(Journal()));
  }
}

TEST_F(DesignPair, ASidecarNameTakenByAFolderStopsTheConversionFirst) {
  std::filesystem::remove(Path("rose.RGB"));
  std::filesystem::create_directory(Path("rose.rgb"));
  EXPECT_EQ(engine::ConvertDesign(engine::Module(), Path("in.qep"), Path("rose.dst")), rt::kPathFileAccessError);
  EXPECT_EQ(ReadBytes(Path("rose.dst")), kOldDesign);
  EXPECT_TRUE(std::filesystem::is_directory(Path("rose.rgb")));
  EXPECT_FALSE(rt::FileExists(Journal()));
  EXPECT_TRUE(WorkFiles().empty());
}

}  // namespace
