#include <gtest/gtest.h>
#include <sys/stat.h>

#include "../com/TestSupport.h"
#include "BinaryFile.h"
#include "FileSystem.h"
#include "Hooks.h"
#include "RunHelper.h"
#include "RuntimeError.h"

using engine::HelperProgram;
using engine::HelperResultFile;
using engine::RunHelper;

namespace {

// A clock that moves one second each time it is read, and counts the message pumps.
struct FakeClock {
  double now = 86395;  // five seconds before midnight: the waits must survive the wrap
  int pumps = 0;
  rt::Hooks Hooks() {
    return rt::Hooks{[this] { ++pumps; },
                     [this] {
                       now += 1;
                       if (now >= 86400) now -= 86400;
                       return now;
                     },
                     [](int) {}};
  }
};

class Helper : public comtest::TempFolderTest {
 protected:
  void TearDown() override {
    HelperProgram().clear();
    HelperResultFile().clear();
    TempFolderTest::TearDown();
  }
  // A helper that writes each of its arguments on a line of the result file.
  std::string WriteHelperScript() {
    rt::MakeFolder(Path("helper dir"));
    std::string script = Path("helper dir") + "/helper";
    rt::WriteFileReplacing(script, "#!/bin/sh\nout=\"${1#/file:}\"\nprintf '%s\\n' \"$@\" > \"$out\"\n");
    ::chmod(script.c_str(), 0700);
    return script;
  }
};

}  // namespace

TEST_F(Helper, WithNoProgramSetNothingStartsAndNothingWaits) {
  FakeClock clock;
  rt::ScopedHooks hooks(clock.Hooks());
  RunHelper("findformat");
  EXPECT_EQ(clock.pumps, 0);
  EXPECT_EQ(clock.now, 86395);  // the clock was never read
}

TEST_F(Helper, ArgumentsReachTheProgramAsTheyAreWithoutAShell) {
  HelperProgram() = WriteHelperScript();
  HelperResultFile() = Path("answer $(touch pwned).txt");
  RunHelper("findformat; touch pwned");
  ASSERT_TRUE(rt::FileExists(HelperResultFile()));
  EXPECT_EQ(rt::ReadWholeFile(HelperResultFile()),
            "/file:" + HelperResultFile() + "\n/cmd:findformat; touch pwned\n");
  EXPECT_FALSE(rt::FileExists(Path("pwned")));
}

TEST_F(Helper, GivesUpAfterTwentySecondsWithoutAnAnswerLettingMessagesRun) {
  FakeClock clock;
  rt::ScopedHooks hooks(clock.Hooks());
  HelperProgram() = "/bin/true";
  HelperResultFile() = Path("never.txt");
  RunHelper("findformat");
  EXPECT_GE(clock.pumps, 19);
  EXPECT_LE(clock.pumps, 22);
}

TEST_F(Helper, AProgramThatCannotStartRaisesFileNotFound) {
  HelperProgram() = Path("no such helper");
  HelperResultFile() = Path("answer.txt");
  try {
    RunHelper("findformat");
    FAIL();
  } catch (const rt::RuntimeError& e) {
    EXPECT_EQ(e.number(), rt::kFileNotFound);
  }
}
