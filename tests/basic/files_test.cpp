#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <thread>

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
  EXPECT_EQ(f.ReadAt(0, size_t{1} << 20), "hEllo");  // a block far larger than the file
  EXPECT_EQ(f.ReadAt(9, size_t{1} << 20), "");
  EXPECT_EQ(f.ReadByte(), -1);
  f.WriteAt(5, "!");
  EXPECT_EQ(f.Length(), 6);
  f.Close();
  EXPECT_EQ(ReadWholeFile(P("a.bin")), "hEllo!");

  // Across the buffered window and beyond it, in blocks of every kind of size.
  std::string big(200000, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 251);
  WriteFileReplacing(P("b.bin"), big);
  BinaryFile b(P("b.bin"), BinaryFile::Mode::Read);
  EXPECT_EQ(b.ReadAt(100, size_t{1} << 20), big.substr(100));
  EXPECT_EQ(b.ReadAt(65530, 70000), big.substr(65530, 70000));
  EXPECT_EQ(b.ReadAt(131070, 10), big.substr(131070, 10));
  EXPECT_EQ(b.ReadAt(199990, 65536), big.substr(199990));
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

// A temporary name carries its writer's process id; once that process no
// longer runs (it was killed while it wrote), a later run removes the file.
// Anything else of a similar name is the user's and stays.
TEST_F(Files, OnlyTemporariesOfEndedProcessesAreRemoved) {
  pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  const std::string dead = ".~hoop-" + std::to_string(ended);
  const std::string mine = NameOf(TemporaryNameBeside(P("rose.dst")));
  for (std::string name : {mine, dead + "-0.part", dead + "-17.part", std::string(".~hoop-1-0.part"),
                           dead + "-0.part.dst", dead + ".part", std::string(".~hoop-x1-0.part"), std::string("rose.part")})
    WriteFileReplacing(P(name), "x");
  fs::create_directory(P(dead + "-1.part"));
  RemoveStaleTemporaries(dir_.string());
  std::set<std::string> left;
  for (const auto& e : fs::directory_iterator(dir_)) left.insert(e.path().filename().string());
  EXPECT_EQ(left, (std::set<std::string>{mine, ".~hoop-1-0.part", dead + "-0.part.dst", dead + ".part",
                                         ".~hoop-x1-0.part", "rose.part", dead + "-1.part"}));
}

TEST_F(Files, NamesResolveWithoutRegardToCase) {
  WriteFileReplacing(P("Rose.RGB"), "x");
  EXPECT_EQ(ResolveNoCase(P("rose.rgb")), P("Rose.RGB"));
  EXPECT_EQ(ResolveNoCase(P("tulip.rgb")), P("tulip.rgb"));
  WriteFileReplacing(P("ROSE.rgb"), "y");
  EXPECT_EQ(CaseVariants(P("rose.RGB")).size(), 2u);
}

// A folder's names are read once and then followed: a file added, renamed or
// removed since, by this program or another, is seen at the next lookup, and
// so is another folder put in the first one's place.
TEST_F(Files, KeptFolderNamesFollowEveryChangeOfTheFolder) {
  WriteFileReplacing(P("Rose.DST"), "x");
  for (int i = 0; i < 8; ++i) ResolveNoCase(P("none"));  // read often enough to be kept
  EXPECT_EQ(ResolveNoCase(P("rose.rgb")), P("rose.rgb"));  // none yet; the names are kept
  WriteFileReplacing(P("Rose.RGB"), "x");
  EXPECT_EQ(ResolveNoCase(P("rose.rgb")), P("Rose.RGB"));
  fs::rename(P("Rose.RGB"), P("ROSE.rgb"));
  EXPECT_EQ(ResolveNoCase(P("rose.rgb")), P("ROSE.rgb"));
  ASSERT_EQ(std::system(("mv '" + P("ROSE.rgb") + "' '" + P("rOsE.RgB") + "'").c_str()), 0);
  EXPECT_EQ(ResolveNoCase(P("rose.rgb")), P("rOsE.RgB"));
  fs::remove(P("rOsE.RgB"));
  EXPECT_TRUE(CaseVariants(P("rose.rgb")).empty());

  fs::rename(dir_, dir_.string() + "-old");
  fs::create_directories(dir_);
  WriteFileReplacing(P("TULIP.RGB"), "x");
  EXPECT_EQ(ResolveNoCase(P("tulip.rgb")), P("TULIP.RGB"));
  EXPECT_TRUE(CaseVariants(P("rose.dst")).empty());
  fs::remove_all(dir_.string() + "-old");
}

namespace {

// The kernel's change notices this process holds open.
int ChangeNoticesOpen() {
  int count = 0;
  for (const auto& e : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (fs::read_symlink(e.path(), error).string() == "anon_inode:inotify") ++count;
  }
  return count;
}

}  // namespace

// A process that converts one design looks at its folders a few times and
// ends: it must not pay for setting the notices up and tearing them down. One
// that comes back to a folder again and again (a batch, the desktop) keeps its
// names, and a sweep of them then sees only the temporaries' names, also those
// made after the folder was kept. Each thread keeps its own names, so a fresh
// thread starts with none.
TEST_F(Files, OnlyAFolderReadAgainAndAgainIsKept) {
  WriteFileReplacing(P("Rose.DST"), "x");
  pid_t ended = ::fork();
  if (ended == 0) ::_exit(0);
  ::waitpid(ended, nullptr, 0);
  const std::string dead = ".~hoop-" + std::to_string(ended) + "-0.part";
  std::thread([&] {
    const int before = ChangeNoticesOpen();
    ResolveNoCase(P("rose.dst"));
    RemoveStaleTemporaries(dir_.string());
    EXPECT_EQ(ResolveNoCase(P("rose.rgb")), P("rose.rgb"));
    EXPECT_EQ(ChangeNoticesOpen(), before);

    for (int i = 0; i < 8; ++i) RemoveStaleTemporaries(dir_.string());
    EXPECT_EQ(ChangeNoticesOpen(), before + 1);
    WriteFileReplacing(P(dead), "x");
    WriteFileReplacing(P(".~hoop"), "x");
    WriteFileReplacing(P("ROSE.RGB"), "x");
    RemoveStaleTemporaries(dir_.string());
    EXPECT_FALSE(fs::exists(P(dead)));
    EXPECT_TRUE(fs::exists(P(".~hoop")));
    EXPECT_EQ(ResolveNoCase(P("rose.rgb")), P("ROSE.RGB"));
  }).join();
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

// The buffered window must behave as if every call went straight to the file.
TEST_F(Files, MixedReadsWritesAndSeeksSeeTheLatestBytes) {
  const size_t big = (size_t{1} << 16) * 3 + 17;  // beyond the buffer, on no boundary
  std::string pattern(big, '\0');
  for (size_t i = 0; i < big; ++i) pattern[i] = static_cast<char>(i * 7 + i / 251);
  BinaryFile f(P("m.bin"), BinaryFile::Mode::Create);
  for (size_t at = 0; at < big; at += 5) f.Write(pattern.substr(at, 5));  // record by record
  EXPECT_EQ(f.Length(), static_cast<int64_t>(big));
  EXPECT_EQ(f.ReadAt(0, big), pattern);  // one large read
  // Back over bytes written just before, as the trim marking does.
  f.WriteAt(big - 20, "ABCDEFGHIJ");
  EXPECT_EQ(f.ReadAt(big - 25, 10), pattern.substr(big - 25, 5) + "ABCDE");
  f.Write("xyz");  // goes on after the read
  EXPECT_EQ(f.Tell(), static_cast<int64_t>(big - 12));
  // A header patch far behind the window, then reading on from the start.
  f.WriteAt(3, "HDR");
  EXPECT_EQ(f.ReadAt(0, 8), pattern.substr(0, 3) + "HDR" + pattern.substr(6, 2));
  // Writing past the end leaves zero bytes between.
  f.WriteAt(static_cast<int64_t>(big) + 4, "!");
  EXPECT_EQ(f.Length(), static_cast<int64_t>(big) + 5);
  EXPECT_EQ(f.ReadAt(big, 10), std::string(4, '\0') + "!");
  f.Close();

  std::string expected = pattern;
  expected.replace(3, 3, "HDR");
  expected.replace(big - 20, 10, "ABCDExyzIJ");
  expected += std::string(4, '\0') + "!";
  EXPECT_EQ(ReadWholeFile(P("m.bin")), expected);

  BinaryFile again(P("m.bin"), BinaryFile::Mode::ReadWrite);
  EXPECT_EQ(again.Read(3), pattern.substr(0, 3));
  again.Seek(again.Length());
  again.Write(std::string(70000, 'z'));  // a write larger than the buffer
  EXPECT_EQ(again.ReadAt(static_cast<int64_t>(expected.size()) - 1, 3), "!zz");
  again.Close();
  EXPECT_EQ(FileLen(P("m.bin")), static_cast<int64_t>(expected.size()) + 70000);
}

TEST_F(Files, BufferedFilesKeepTheirErrorsAndFlushWhenDestroyed) {
  { BinaryFile(P("d.bin"), BinaryFile::Mode::Create).Write("kept"); }
  EXPECT_EQ(ReadWholeFile(P("d.bin")), "kept");

  BinaryFile reading(P("d.bin"), BinaryFile::Mode::Read);
  EXPECT_EQ(reading.Read(10), "kept");
  EXPECT_EQ(reading.ReadByte(), -1);
  EXPECT_THROW(reading.Seek(-1), RuntimeError);
  EXPECT_THROW(reading.WriteAt(0, "x"), RuntimeError);  // a file opened to read takes no bytes
  reading.Close();
  EXPECT_THROW(reading.Read(1), RuntimeError);  // closed: error 52
  EXPECT_EQ(ReadWholeFile(P("d.bin")), "kept");

  // Moving a file with bytes still buffered hands them on.
  BinaryFile first(P("e.bin"), BinaryFile::Mode::Create);
  first.Write("moved");
  BinaryFile second = std::move(first);
  EXPECT_FALSE(first.IsOpen());
  second.Close();
  EXPECT_EQ(ReadWholeFile(P("e.bin")), "moved");
}

TEST_F(Files, ViewsShowTheBytesAsReadsWould) {
  const size_t size = (size_t{1} << 16) + 3;  // one record lies across the buffer's edge
  std::string bytes(size, '\0');
  for (size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i % 251);
  WriteFileReplacing(P("v.bin"), bytes);
  BinaryFile f(P("v.bin"), BinaryFile::Mode::Read);
  std::string seen;
  for (std::string_view v; !(v = f.ReadView(5)).empty();) seen += v;
  EXPECT_EQ(seen, bytes);  // the last view is short: 65539 is no multiple of 5
  EXPECT_EQ(f.Tell(), static_cast<int64_t>(size));
  f.Seek(2);
  EXPECT_EQ(f.ReadView(3), bytes.substr(2, 3));
}
