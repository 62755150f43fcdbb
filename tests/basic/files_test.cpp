#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "BinaryFile.h"
#include "FileSystem.h"
#include "PlatformNames.h"
#include "RuntimeError.h"

using namespace rt;
namespace fs = std::filesystem;

class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("hoopbasic-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string P(const std::string& name) { return (dir_ / name).string(); }
  fs::path dir_;
};

TEST_F(Files, ReadPastTheEndIsAShortRead) {
  BinaryFile f(P("a.bin"), BinaryFile::Mode::Create);
  f.Write("hello");
  f.WriteAt(1, "E");
  EXPECT_EQ(f.ReadAt(0, 10), "hEllo");
  EXPECT_EQ(f.ReadAt(8, 4), "");
  EXPECT_EQ(f.ReadByte(), -1);
  f.WriteAt(5, "!");
  EXPECT_EQ(f.Length(), 6);
  f.Close();
  EXPECT_EQ(ReadWholeFile(P("a.bin")), "hEllo!");
}

TEST_F(Files, MissingFilesGiveFileNotFound) {
  try {
    BinaryFile f(P("none"), BinaryFile::Mode::Read);
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 53);
  }
  EXPECT_THROW(DeleteFile(P("none")), RuntimeError);
  EXPECT_FALSE(RemoveIfExists(P("none")));
}

TEST_F(Files, ReplacingAReadOnlyFileKeepsNoTemporary) {
  WriteFileReplacing(P("d.dst"), "old");
  fs::permissions(P("d.dst"), fs::perms::owner_read);
  WriteFileReplacing(P("d.dst"), "new");
  EXPECT_EQ(ReadWholeFile(P("d.dst")), "new");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(Files, NamesResolveWithoutRegardToCase) {
  WriteFileReplacing(P("Rose.RGB"), "x");
  EXPECT_EQ(ResolveNoCase(P("rose.rgb")), P("Rose.RGB"));
  EXPECT_EQ(ResolveNoCase(P("tulip.rgb")), P("tulip.rgb"));
  WriteFileReplacing(P("ROSE.rgb"), "y");
  EXPECT_EQ(CaseVariants(P("rose.RGB")).size(), 2u);
}

TEST_F(Files, TheResolverAgreesWithResolveNoCaseAndLearnsNewFiles) {
  WriteFileReplacing(P("Rose.RGB"), "x");
  NoCaseResolver names;
  for (const char* name : {"rose.rgb", "Rose.RGB", "tulip.rgb", "rose.rgb. "})
    EXPECT_EQ(names.Resolve(P(name)), ResolveNoCase(P(name))) << name;
  // The folder was read above; a file made since is known once it is told.
  WriteFileReplacing(P("Lily.PES"), "x");
  EXPECT_EQ(names.Resolve(P("lily.pes")), P("lily.pes"));
  names.Remember(P("Lily.PES"));
  EXPECT_EQ(names.Resolve(P("lily.pes")), P("Lily.PES"));
}

TEST_F(Files, FoldersAreMadeWithTheirParents) {
  MakeFolder(P("x/y/z"));
  EXPECT_TRUE(IsDirectory(P("x/y/z")));
  EXPECT_EQ(FolderOf("/a/b"), "/a");
  EXPECT_EQ(FolderOf("/a"), "/");
  EXPECT_EQ(NameOf("/a/b.dst"), "b.dst");
}

TEST(DataFolder, FollowsAppDataThenXdg) {
  setenv("APPDATA", "/tmp/appdata-test", 1);
  EXPECT_EQ(VorlaDataFolder(), "/tmp/appdata-test/Vorla");
  unsetenv("APPDATA");
  setenv("XDG_DATA_HOME", "/tmp/xdg-test", 1);
  EXPECT_EQ(AppDataFolder(), "/tmp/xdg-test");
  unsetenv("XDG_DATA_HOME");
}

TEST_F(Files, TrailingBlanksAndDotsNameTheSameFile) {
  BinaryFile(P("DESIGN   "), BinaryFile::Mode::Create).Write("x");
  EXPECT_TRUE(FileExists(P("DESIGN")));
  EXPECT_TRUE(FileExists(P("DESIGN.")));
  EXPECT_EQ(ReadWholeFile(P("DESIGN.")), "x");
  EXPECT_EQ(PlatformPath("/a/b. . "), "/a/b");
  EXPECT_EQ(PlatformPath("/a/.."), "/a/..");
  EXPECT_EQ(PlatformPath("/a. /b"), "/a. /b");
  EXPECT_TRUE(RemoveIfExists(P("DESIGN ")));
  EXPECT_FALSE(FileExists(P("DESIGN")));
}
