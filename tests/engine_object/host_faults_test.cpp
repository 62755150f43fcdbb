// Conversions as scripts run them through the automation host: two hosts at
// once on one work folder, a destination on a full disc, and hosts killed
// while they convert. A result 0 must leave the design asked for, a failure
// must leave the old design with its old sidecar, and no run may leave a file
// of its own among the user's.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <set>
#include <thread>

#include "../com/TestSupport.h"
#include "../engine/EngineTestSupport.h"
#include "BinaryFile.h"
#include "FileSystem.h"
#include "CreateObject.h"
#include "Registry.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;
using enginetest::QepBuilder;

const std::string kOldDesign = "the user's old design";
const std::string kOldSidecar = std::string("\x11\x22\x33\x00", 4);  // the user's recolouring

std::string Sample(const std::string& name) { return std::string(HOOP_SAMPLES_DIR) + "/" + name; }

// A design of `records` short stitches in a few colours: large enough that a
// conversion takes a while and its output fills a small disc.
std::string LargeQep(int records) {
  QepBuilder qep;
  qep.Extents(60, 0, 0, 100).Colours(3, std::string("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF", 9));
  for (int i = 0; i < records; ++i) {
    if (i > 0 && i % (records / 3 + 1) == 0) qep.Record(2, (i % 2) * 60, (i / 2) % 100);
    qep.Stitch((i % 2) * 60, (i / 2) % 100);
  }
  return qep.Bytes();
}

std::set<std::string> NamesIn(const std::string& folder) {
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
  return names;
}

class HostFaults : public comtest::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    env_.Set("XDG_DATA_HOME", Path("data"));
    env_.Set("APPDATA", Path("appdata"));
    fs::create_directories(Path("appdata/Vorla"));
    fs::create_directories(Path("designs"));
    ASSERT_EQ(com::RegisterLibrary(HOOPCONV_LIBRARY), com::kOk);
  }
  void TearDown() override {
    if (!elsewhere_.empty()) fs::remove_all(elsewhere_);
    TempFolderTest::TearDown();
  }

  // Starts a host that converts `source` into `destination`; what it prints
  // goes to `output`.
  pid_t Start(const std::string& source, const std::string& destination, const std::string& output) {
    std::string steps[] = {"Hoopconv.clsTrackset", "SourceDesign=" + source, "DestinationDesign=" + destination,
                           "ConvertDesign"};
    char* argv[] = {const_cast<char*>(HOOPAUTO_PATH), steps[0].data(), steps[1].data(), steps[2].data(),
                    steps[3].data(), nullptr};
    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
    pid_t pid = -1;
    int err = posix_spawn(&pid, HOOPAUTO_PATH, &files, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&files);
    EXPECT_EQ(err, 0);
    return pid;
  }
  static void Wait(pid_t pid) {
    int status = 0;
    ::waitpid(pid, &status, 0);
  }
  // The host's printed result ("0\n"), or its error text.
  std::string Convert(const std::string& source, const std::string& destination) {
    Wait(Start(source, destination, Path("out")));
    return rt::ReadWholeFile(Path("out"));
  }
  void WriteUserDesign(const std::string& folder) {
    enginetest::WriteBytes(folder + "/rose.dst", kOldDesign);
    enginetest::WriteBytes(folder + "/rose.RGB", kOldSidecar);
  }

  std::string elsewhere_;  // a work folder on another file system, removed at the end
};

TEST_F(HostFaults, TwoHostsAtOnceEachGetTheirOwnDesign) {
  // A HUS design also uses the section files of the work folder.
  fs::copy_file(Sample("random1-me.hus"), Path("designs/a.hus"));
  fs::copy_file(Sample("random1-me.dst"), Path("designs/b.dst"));
  const std::string a = Path("designs/a.hus"), outA = Path("designs/out.vip");
  const std::string b = Path("designs/b.dst"), outB = Path("designs/out.pes");
  ASSERT_EQ(Convert(a, outA), "0\n");
  ASSERT_EQ(Convert(b, outB), "0\n");
  const std::string wantA = rt::ReadWholeFile(outA), wantB = rt::ReadWholeFile(outB);

  constexpr int kPairs = 100;
  int wrong = 0, failed = 0;
  for (int i = 0; i < kPairs; ++i) {
    pid_t first = Start(a, outA, Path("outA"));
    pid_t second = Start(b, outB, Path("outB"));
    Wait(first);
    Wait(second);
    for (auto [out, design, want] : {std::tuple{Path("outA"), outA, wantA}, std::tuple{Path("outB"), outB, wantB}}) {
      if (rt::ReadWholeFile(out) != "0\n")
        ++failed;
      else if (rt::ReadWholeFile(design) != want)
        ++wrong;
    }
  }
  EXPECT_EQ(wrong, 0) << "results 0 with another design, of " << kPairs << " pairs";
  EXPECT_EQ(failed, 0) << "a caller that waits for the work folder still converts";
  EXPECT_EQ(NamesIn(Path("designs")), (std::set<std::string>{"a.hus", "b.dst", "out.vip", "out.pes"}));
}

// A small disc of its own needs a tmpfs mount, which only root may make.
class FullDisc : public HostFaults {
 protected:
  void SetUp() override {
    HostFaults::SetUp();
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small disc needs root";
    fs::create_directories(Path("disc"));
    if (::mount("tmpfs", Path("disc").c_str(), "tmpfs", 0, "size=64k") != 0)
      GTEST_SKIP() << "no tmpfs mount here: " << std::strerror(errno);
    mounted_ = true;
  }
  void TearDown() override {
    if (mounted_) ::umount2(Path("disc").c_str(), MNT_DETACH);
    HostFaults::TearDown();
  }
  bool mounted_ = false;
};

TEST_F(FullDisc, KeepsTheOldDesignAndItsSidecar) {
  WriteUserDesign(Path("disc"));
  enginetest::WriteBytes(Path("designs/big.qep"), LargeQep(40000));  // about 120 KB as DST
  // The result, then (the host's error output goes to the same file) its text.
  EXPECT_EQ(Convert(Path("designs/big.qep"), Path("disc/rose.dst")), "61\nError 61: Disk full\n");
  EXPECT_EQ(rt::ReadWholeFile(Path("disc/rose.dst")), kOldDesign);
  EXPECT_EQ(rt::ReadWholeFile(Path("disc/rose.RGB")), kOldSidecar);
  EXPECT_EQ(NamesIn(Path("disc")), (std::set<std::string>{"rose.dst", "rose.RGB"}));
}

TEST_F(HostFaults, AKilledConversionLeavesNothingOnceTheNextHasRun) {
  // The work folder on another file system than the designs, where it can be:
  // the design is then copied beside its destination before it replaces it.
  struct stat shm{}, tmp{};
  if (::stat("/dev/shm", &shm) == 0 && ::stat(Path("").c_str(), &tmp) == 0 && shm.st_dev != tmp.st_dev) {
    elsewhere_ = "/dev/shm/hoop-kill-" + std::to_string(::getpid());
    fs::create_directories(elsewhere_ + "/Vorla");
    env_.Set("APPDATA", elsewhere_);
  }
  const std::string big = Path("designs/big.qep"), rose = Path("designs/rose.dst"), sidecar = Path("designs/rose.RGB");
  enginetest::WriteBytes(big, LargeQep(600000));
  fs::create_directories(Path("ref"));
  auto started = std::chrono::steady_clock::now();
  ASSERT_EQ(Convert(big, Path("ref/rose.dst")), "0\n");
  auto whole = std::chrono::steady_clock::now() - started;
  const std::string newDesign = rt::ReadWholeFile(Path("ref/rose.dst"));
  const std::string newSidecar = rt::ReadWholeFile(Path("ref/rose.RGB"));
  const std::set<std::string> userFiles{"big.qep", "rose.dst", "rose.RGB"};

  constexpr int kKills = 60;
  std::set<std::string> leftByKills;
  for (int k = 0; k < kKills; ++k) {
    WriteUserDesign(Path("designs"));
    pid_t host = Start(big, rose, Path("out"));
    std::this_thread::sleep_for(whole * (k + 0.5) / kKills);
    ::kill(host, SIGKILL);
    Wait(host);
    std::string design = rt::ReadWholeFile(rose), colours = rt::ReadWholeFile(sidecar);
    ASSERT_TRUE(design == kOldDesign || design == newDesign) << "kill " << k << ": a cut design";
    if (design == kOldDesign) EXPECT_EQ(colours, kOldSidecar) << "kill " << k << ": the old design's sidecar";
    ASSERT_TRUE(colours == kOldSidecar || colours == newSidecar) << "kill " << k;
    for (const std::string& name : NamesIn(Path("designs")))
      if (userFiles.count(name) == 0) leftByKills.insert(name);
  }
  WriteUserDesign(Path("designs"));
  ASSERT_EQ(Convert(big, rose), "0\n");
  EXPECT_EQ(NamesIn(Path("designs")), userFiles) << leftByKills.size() << " files were left by " << kKills << " kills";
  EXPECT_EQ(rt::ReadWholeFile(rose), newDesign);
  EXPECT_EQ(rt::ReadWholeFile(sidecar), newSidecar);
}

}  // namespace
