// A disc image is shared: by scripts with their own data folders, through
// links, on file systems that fill up or folders that refuse new files.
// Whatever happens there, a result of 0 means the change is on the disc, and
// a failure leaves the disc as it was.
#include <fcntl.h>
#include <grp.h>
#include <sys/file.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <future>

#include "DiscTestSupport.h"
#include "FileSystem.h"
#include "RuntimeError.h"
#include "discs/DiscMembers.h"

namespace {

using disctest::DiscTest;
namespace disc = engine::disc;

const std::string kSample = std::string(HOOP_SAMPLES_DIR) + "/random1-me.dst";
// The customary uid of the unprivileged user on Linux.
constexpr uid_t kNobody = 65534;

// The disc kinds by the FormatType that formats and writes them.
struct DiscKindCase {
  const char* name;
  int16_t formatType;
  // Type 3 takes a DOS path, so "FIRST" becomes "A:\FIRST.DST"; the other types take the bare
  // design name. The parameter hides the member of the same name.
  std::string Destination(const std::string& name) const {
    return formatType == 3 ? "A:\\" + name + ".DST" : name;
  }
};
// Each entry's index equals its formatType, so kKinds[0] to kKinds[2] are the kinds addressed by
// listing entry rather than by path.
const DiscKindCase kKinds[] = {{"FMC", 0}, {"FDR", 1}, {"ZSK", 2}, {"DOS", 3}};

// A child process running a body, and the pipe it prints its report to.
struct Child {
  // Both stay -1 when no pipe could be made.
  pid_t pid = -1;
  int output = -1;
};

// Starts `body` in a child process (as `uid` unless that is -1); a child that
// could not take the uid reports "skip".
Child StartChild(const std::function<std::string()>& body, uid_t uid = static_cast<uid_t>(-1)) {
  int out[2];
  if (::pipe(out) != 0) return {};
  pid_t pid = ::fork();
  if (pid == 0) {
    ::close(out[0]);
    std::string text;
    // The order matters: groups and gid are given up while the process still has the right to
    // change them, and the uid goes last.
    if (uid != static_cast<uid_t>(-1) && (::setgroups(0, nullptr) != 0 || ::setgid(uid) != 0 || ::setuid(uid) != 0)) {
      text = "skip";
    } else {
      // An exception must not leave the child, or it would unwind into a second copy of the test
      // run. It becomes report text, which then fails the parent's comparison.
      try {
        text = body();
      } catch (const std::exception& error) {
        text = std::string("raised: ") + error.what();
      }
    }
    // The report goes out in one write, so bodies should keep it short. The child then leaves by
    // _exit, which skips the exit handlers and buffered output it inherited from the test program.
    ssize_t written = ::write(out[1], text.data(), text.size());
    ::_exit(written == static_cast<ssize_t>(text.size()) ? 0 : 1);
  }
  ::close(out[1]);
  // The parent has closed its own write end by now; otherwise Finish would never see the end of
  // the report.
  return {pid, out[0]};
}

// What the child reported, once it ended.
std::string Finish(const Child& child) {
  std::string text;
  char chunk[512];
  // Reads to the end of the pipe before waiting for the child. The other way round, a child
  // blocked on a full pipe and a parent waiting for its exit would hold each other up.
  for (ssize_t n; (n = ::read(child.output, chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<size_t>(n));
  ::close(child.output);
  // The status is fetched only to reap the child; callers judge by the text.
  int status = 0;
  ::waitpid(child.pid, &status, 0);
  return text;
}

// Running the body in its own process keeps its changes to the uid, the work folder and the module
// state away from the tests that follow.
std::string InChild(const std::function<std::string()>& body, uid_t uid = static_cast<uid_t>(-1)) {
  return Finish(StartChild(body, uid));
}

class SharedDiscTest : public DiscTest {
 protected:
  // A disc of the kind holding one design, in `folder`, behind drive A:.
  std::string DiscWithOneDesign(const DiscKindCase& kind, const std::string& folder) {
    std::string image = folder + "/" + kind.name + ".imd";
    SetDrives(image);
    ForgetMedia();
    EXPECT_EQ(disc::FormatDisc(engine::Module(), kind.formatType), 0) << kind.name;
    EXPECT_EQ(disc::WriteToDisc(engine::Module(), kSample, kind.Destination("FIRST"), kind.formatType), 0) << kind.name;
    // Leaves a current listing in this process with the design as entry 0. Deletes by index depend
    // on it, and a child forked afterwards inherits it.
    EXPECT_EQ(disc::ReadDisc(engine::Module()), 0) << kind.name;
    return image;
  }
  // In the current process: a write, a delete and a format that cannot be
  // saved, and what the disc lists afterwards.
  static std::string ChangesThatCannotBeSaved(const DiscKindCase& kind) {
    std::string report;
    // Every value is followed by a space, so a search for "listed=1 " cannot match "listed=12 ".
    auto note = [&](const std::string& what, int value) { report += what + "=" + std::to_string(value) + " "; };
    // Cleared first, so that a reason noted below must come from this write.
    engine::Module().errorMessage.clear();
    note("write", disc::WriteToDisc(engine::Module(), kSample, kind.Destination("SECOND"), kind.formatType));
    note("reason", engine::Module().errorMessage.empty() ? 0 : 1);
    // Listing again checks that the failed write added nothing, and gives the delete a fresh
    // listing, so its refusal cannot be blamed on an outdated one.
    note("list", disc::ReadDisc(engine::Module()));
    note("listed", static_cast<int>(disctest::ListedEntries(disc::Files()).size()));
    // Both the entry index and the DOS path are passed, so one call serves all kinds.
    note("delete", disc::DeleteFromDisc(engine::Module(), 0, "A:\\FIRST.DST", kind.formatType));
    note("format", disc::FormatDisc(engine::Module(), kind.formatType));
    // A refused format must leave the old design readable, hence a last listing.
    disc::ReadDisc(engine::Module());
    note("after", static_cast<int>(disctest::ListedEntries(disc::Files()).size()));
    return report;
  }
  // Only success is ruled out for the changes; the exact failure codes are left open. A report
  // that starts with "raised: " fails as well, since the expected "reason=1 " is then absent.
  void ExpectNothingLanded(const std::string& report, const DiscKindCase& kind) {
    EXPECT_EQ(report.find("write=0 "), std::string::npos) << kind.name << ": " << report;
    EXPECT_NE(report.find("reason=1 "), std::string::npos) << kind.name << ": " << report;
    EXPECT_NE(report.find("list=0 listed=1 "), std::string::npos) << kind.name << ": " << report;
    EXPECT_EQ(report.find("delete=0 "), std::string::npos) << kind.name << ": " << report;
    EXPECT_EQ(report.find("format=0 "), std::string::npos) << kind.name << ": " << report;
    EXPECT_NE(report.find("after=1 "), std::string::npos) << kind.name << ": " << report;
  }
  // A folder anyone may use, for a process that runs as another user.
  std::string OpenFolder(const std::string& name) {
    std::string folder = Path(name);
    // The mode is set by a separate chmod afterwards, because the umask would strip bits from a
    // newly created directory.
    std::filesystem::create_directories(folder);
    ::chmod(folder.c_str(), 0777);
    return folder;
  }
};

TEST_F(SharedDiscTest, ASaveThatAReadOnlyFolderRefusesIsAFailureAndChangesNothing) {
  // Run as an unprivileged user, who may write the image but not its folder.
  ASSERT_EQ(::chmod(folder_.c_str(), 0755), 0);
  // The child gets a work folder it can write to, so a failure comes from the image's folder and
  // not from its scratch files.
  std::string work = OpenFolder("work-nobody");
  for (const DiscKindCase& kind : kKinds) {
    std::string folder = Path(std::string("ro-") + kind.name);
    std::filesystem::create_directories(folder);
    std::string image = DiscWithOneDesign(kind, folder);
    // The image itself is writable to everyone and only its folder refuses. A save that needs a
    // new file beside the image must therefore report failure, not fall back to half a change.
    ASSERT_EQ(::chmod(image.c_str(), 0666), 0);
    ASSERT_EQ(::chmod(folder.c_str(), 0555), 0);
    std::string before = rt::ReadWholeFile(image);
    // Root ignores permission bits, so a test running as root switches to the unprivileged user;
    // any other user stays as is.
    std::string report = InChild(
        [&] {
          engine::Module().workFolder = work;
          return ChangesThatCannotBeSaved(kind);
        },
        ::geteuid() == 0 ? kNobody : static_cast<uid_t>(-1));
    ::chmod(folder.c_str(), 0755);
    // Checked only after the folder is writable again, so a skipped test can still be cleaned up.
    if (report == "skip") GTEST_SKIP() << "cannot run as an unprivileged user here";
    ExpectNothingLanded(report, kind);
    EXPECT_TRUE(rt::ReadWholeFile(image) == before) << kind.name;
    // The image must be the single entry: no temporary file may remain.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), {}), 1) << "no new file beside the image";
  }
}

TEST_F(SharedDiscTest, ASaveOntoAFullFileSystemIsAFailureAndChangesNothing) {
  std::string mount = Path("small");
  std::filesystem::create_directories(mount);
  if (::geteuid() != 0 || ::mount("tmpfs", mount.c_str(), "tmpfs", 0, "size=256k") != 0)
    GTEST_SKIP() << "mounting a small file system needs root";
  for (const DiscKindCase& kind : kKinds) {
    std::string folder = mount + "/" + kind.name;
    std::filesystem::create_directories(folder);
    // The disc is made while there is still room; space runs out only afterwards.
    std::string image = DiscWithOneDesign(kind, folder);
    std::string before = rt::ReadWholeFile(image);
    // Fill what is left, so no new image fits beside the old one.
    std::string filler = mount + "/filler";
    int fd = ::open(filler.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    std::string block(4096, 'x');
    // Writes until the file system takes no more. A short write is followed by another attempt, so
    // the last partial block is used up too.
    while (::write(fd, block.data(), block.size()) > 0) {
    }
    ::close(fd);
    std::string report = InChild([&] { return ChangesThatCannotBeSaved(kind); });
    ExpectNothingLanded(report, kind);
    EXPECT_TRUE(rt::ReadWholeFile(image) == before) << kind.name;
    // Frees the space again, since the next kind has to fit its own disc into the same 256k.
    std::filesystem::remove(filler);
    std::filesystem::remove_all(folder);
  }
  ::umount2(mount.c_str(), MNT_DETACH);
}

TEST_F(SharedDiscTest, TwoProcessesWithTheirOwnDataFoldersBothKeepTheirDesigns) {
  constexpr int kDesignsEach = 3;
  for (const DiscKindCase& kind : kKinds) {
    std::string image = Path(std::string("shared-") + kind.name + ".imd");
    SetDrives(image);
    ForgetMedia();
    ASSERT_EQ(disc::FormatDisc(engine::Module(), kind.formatType), 0);
    // A starting gate: nothing is ever written to this pipe, the children just block in reading
    // it.
    int start[2];
    ASSERT_EQ(::pipe(start), 0);
    std::vector<Child> writers;
    for (int p = 0; p < 2; ++p) {
      std::string work = Path("work-" + std::to_string(p));
      std::filesystem::create_directories(work);
      writers.push_back(StartChild([&, p, work] {
        // Separate work folders mean that nothing kept there can coordinate the writers; only the
        // image is common to both.
        engine::Module().workFolder = work;
        ::close(start[1]);
        char go;
        // End of file returns 0 and counts as the start signal; only a negative result is an
        // error. The child closed its own copy of the write end above, without which this read
        // would wait forever.
        if (::read(start[0], &go, 1) < 0) return std::string("no start");
        std::string results;
        for (int i = 0; i < kDesignsEach; ++i) {
          // Names run from P0N0 to P1N2, six different ones, so no write can replace another's
          // design.
          std::string name = "P" + std::to_string(p) + "N" + std::to_string(i);
          results += std::to_string(disc::WriteToDisc(engine::Module(), kSample, kind.Destination(name), kind.formatType)) + " ";
        }
        return results;
      }));
    }
    // Both children wait at the pipe until it closes: they start together.
    ::close(start[0]);
    ::close(start[1]);
    // Three zeros per writer: each write claimed success, which the count below then holds them
    // to.
    for (const Child& writer : writers) EXPECT_EQ(Finish(writer), "0 0 0 ") << kind.name;
    // The children changed the image behind this process, so its own view is dropped before
    // listing.
    ForgetMedia();
    ASSERT_EQ(disc::ReadDisc(engine::Module()), 0);
    // 2 x 3 = 6. If one writer saved over a version it had read before the other's save, fewer
    // would remain.
    EXPECT_EQ(disctest::ListedEntries(disc::Files()).size(), 2u * kDesignsEach) << kind.name;
  }
}

TEST_F(SharedDiscTest, ADiscHeldByAnotherCallerTooLongGivesUpWithError70) {
  std::string image = Path("held.imd");
  SetDrives(image);
  ASSERT_EQ(disc::FormatDisc(engine::Module(), 1), 0);
  // An flock lock belongs to the open file, not the process, so a separate descriptor here blocks
  // the library's own one as another program would. Read access is enough for an exclusive lock.
  int fd = ::open(image.c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  ASSERT_EQ(::flock(fd, LOCK_EX), 0);
  // Shortens the wait for the lock, so that giving up does not slow the test.
  setenv("HOOPCONV_LOCK_WAIT", "0.2", 1);
  std::string before = rt::ReadWholeFile(image);
  try {
    // A busy disc is raised as a runtime error, not returned as a code; reaching the next line
    // means the lock was ignored.
    disc::WriteToDisc(engine::Module(), kSample, "WAITED", 1);
    ADD_FAILURE() << "the write did not wait for the lock";
  } catch (const rt::RuntimeError& error) {
    EXPECT_EQ(error.number(), 70);
    EXPECT_NE(std::string(error.what()).find("drive A:"), std::string::npos) << error.what();
  }
  unsetenv("HOOPCONV_LOCK_WAIT");
  ::close(fd);
  // Closing the descriptor released the lock. The failed write must have left no trace, and the
  // next one goes through without any reset.
  EXPECT_TRUE(rt::ReadWholeFile(image) == before);
  EXPECT_EQ(disc::WriteToDisc(engine::Module(), kSample, "LATER", 1), 0) << "free again";
}

TEST_F(SharedDiscTest, AWriteOfOneKindRefusesADiscOfAnother) {
  // The loop variable hides the namespace alias only as a plain name; in front of :: the compiler
  // still finds the namespace.
  for (const DiscKindCase& disc : kKinds) {
    std::string image = DiscWithOneDesign(disc, folder_);
    // Type 3 is not tried as a writer, but its discs are among the targets: three foreign writes
    // onto DOS, two onto each of the others.
    for (int16_t write : {int16_t{0}, int16_t{1}, int16_t{2}}) {
      if (write == disc.formatType) continue;
      std::string before = rt::ReadWholeFile(image);
      engine::Module().errorMessage.clear();
      EXPECT_EQ(disc::WriteToDisc(engine::Module(), kSample, "OTHER", write), 1) << write << " onto " << disc.name;
      EXPECT_NE(engine::Module().errorMessage.find("The drive holds"), std::string::npos);
      // Media are dropped before the comparison, so the bytes are those that remain once nothing
      // is held open.
      ForgetMedia();
      EXPECT_TRUE(rt::ReadWholeFile(image) == before) << write << " onto " << disc.name;
    }
    ASSERT_EQ(disc::ReadDisc(engine::Module()), 0) << disc.name;
    EXPECT_EQ(disctest::ListedEntries(disc::Files()).size(), 1u) << disc.name << " keeps its design";
    // Reading the design back out shows that its data survived, not merely its directory entry.
    ASSERT_EQ(disc::ReadFromDisc(engine::Module(), 0, "A:\\FIRST.DST", Path("back.qep"), disc.formatType), 0) << disc.name;
  }
}

TEST_F(SharedDiscTest, ADeleteFromAListingThatAnotherCallerOutdatedIsRefused) {
  // Leaves out DOS, whose designs are named by path; for these kinds the index alone picks the
  // design, so an outdated listing could delete the wrong one.
  for (const DiscKindCase& kind : {kKinds[0], kKinds[1], kKinds[2]}) {
    std::string image = DiscWithOneDesign(kind, folder_);
    // Another process adds a design after this one listed the disc.
    std::string work = Path("other-work");
    std::filesystem::create_directories(work);
    // The child's write updates the image but not the listing held in this process.
    EXPECT_EQ(InChild([&] {
                engine::Module().workFolder = work;
                return std::to_string(disc::WriteToDisc(engine::Module(), kSample, "OTHER", kind.formatType));
              }),
              "0");
    // Entry 0 still exists, yet the delete is refused because the disc changed since it was
    // listed.
    EXPECT_EQ(disc::DeleteFromDisc(engine::Module(), 0, "", kind.formatType), 1) << kind.name;
    ASSERT_EQ(disc::ReadDisc(engine::Module()), 0);
    EXPECT_EQ(disctest::ListedEntries(disc::Files()).size(), 2u) << kind.name;
    // The identical call succeeds once the listing is current, so it was the age of the listing
    // that mattered. Of two designs, one remains.
    EXPECT_EQ(disc::DeleteFromDisc(engine::Module(), 0, "", kind.formatType), 0) << "listed again, it deletes";
    ASSERT_EQ(disc::ReadDisc(engine::Module()), 0);
    EXPECT_EQ(disctest::ListedEntries(disc::Files()).size(), 1u) << kind.name;
  }
}

TEST_F(SharedDiscTest, ALinkedImageIsWrittenThroughAndTheLinkStays) {
  std::filesystem::create_directories(Path("discs"));
  std::string link = Path("link.imd"), real = Path("discs/real.imd");
  // The target is relative to the link's folder and does not exist yet, so the first format has to
  // create the image through a dangling link.
  std::filesystem::create_symlink("discs/real.imd", link);
  SetDrives(link);
  for (const DiscKindCase& kind : kKinds) {
    ForgetMedia();
    ASSERT_EQ(disc::FormatDisc(engine::Module(), kind.formatType), 0) << kind.name;
    // An unusual mode, set before the write, shows whether saving carries permissions over; a
    // newly created replacement file would otherwise get default ones.
    ASSERT_EQ(::chmod(real.c_str(), 0640), 0);
    ASSERT_EQ(disc::WriteToDisc(engine::Module(), kSample, kind.Destination("LINKED"), kind.formatType), 0) << kind.name;
    EXPECT_TRUE(std::filesystem::is_symlink(link)) << kind.name;
    EXPECT_EQ(std::filesystem::read_symlink(link), "discs/real.imd");
    EXPECT_EQ(std::filesystem::status(real).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read)
        << "the image keeps its permissions";
    // The image itself, not the link, holds the design.
    SetDrives(real);
    ForgetMedia();
    ASSERT_EQ(disc::ReadDisc(engine::Module()), 0) << kind.name;
    EXPECT_EQ(disctest::ListedEntries(disc::Files()).size(), 1u) << kind.name;
    // Back to the link, so that the next kind is formatted through it too.
    SetDrives(link);
  }
  // Links to devices that are no floppy drive are drives without a disc, and stay links.
  for (const char* device : {"/dev/zero", "/dev/urandom"}) {
    // Skips the 5 characters of "/dev/", giving names such as "to-zero.img".
    std::string deviceLink = Path(std::string("to-") + (device + 5) + ".img");
    std::filesystem::create_symlink(device, deviceLink);
    SetDrives(deviceLink);
    ForgetMedia();
    // Both a DOS format and another kind must fail without reading or writing the endless device,
    // and the listing reports 4, the code for no disc.
    EXPECT_EQ(disc::FormatDisc(engine::Module(), 3), 1) << device;
    EXPECT_EQ(disc::FormatDisc(engine::Module(), 1), 1) << device;
    EXPECT_EQ(disc::ReadDisc(engine::Module()), 4) << device;
    EXPECT_EQ(std::filesystem::read_symlink(deviceLink), device);
  }
}

TEST_F(SharedDiscTest, AnImageThatIsNoRegularFileIsADriveWithoutADiscAtOnce) {
  std::string fifo = Path("fifo.imd"), folder = Path("folder.img");
  // Opening a FIFO for reading normally blocks until a writer appears, so a careless open would
  // hang instead of failing.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
  std::filesystem::create_directories(folder);
  for (const std::string& image : {fifo, folder}) {
    SetDrives(image);
    ForgetMedia();
    // Copied here and assigned inside the task, so the calls on the other thread work with this
    // test's settings.
    engine::ModuleState engineState = engine::Module();
    // A separate thread lets the test notice calls that never return.
    auto calls = std::async(std::launch::async, [&] {
      engine::Module() = engineState;
      std::string results = std::to_string(disc::ReadDisc(engine::Module())) + " ";
      results += std::to_string(disc::FormatDisc(engine::Module(), 1)) + " ";
      results += std::to_string(disc::WriteToDisc(engine::Module(), kSample, "NONE", 1)) + " ";
      // Only success or failure is kept for the DOS write, as 0 or 1, since its exact code is not
      // at issue.
      results += std::to_string(disc::WriteToDisc(engine::Module(), kSample, "A:\\NONE.DST", 3) != 0) + " ";
      results += std::to_string(disc::Format720(engine::Module()));
      return results;
    });
    if (calls.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
      // Free a call stuck in opening the FIFO, so the test can end.
      int unblock = ::open(fifo.c_str(), O_RDWR | O_NONBLOCK);
      ADD_FAILURE() << image << ": the disc calls did not answer";
      calls.wait();
      ::close(unblock);
      continue;
    }
    // In call order: no disc to list, two refusals, a failed DOS write, and 0 from Format720.
    EXPECT_EQ(calls.get(), "4 1 1 1 0") << image;
  }
  struct stat st {};
  // Neither path may have been replaced by a regular image file, nor may anything have been
  // created inside the folder.
  ASSERT_EQ(::stat(fifo.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
  EXPECT_TRUE(std::filesystem::is_directory(folder));
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

}  // namespace
