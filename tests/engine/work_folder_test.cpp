// A work folder that cannot be written: ConvertDesign and the transforms
// return 70 naming the folder, whether the folder is there or has to be made,
// and the destination stays as it was. Permissions bind only a user other than
// root, so the conversions run in a child process as nobody.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>

#include "DesignMembers.h"
#include "EngineTestSupport.h"

namespace {

using namespace enginetest;
namespace fs = std::filesystem;

constexpr uid_t kNobody = 65534;

class ReadOnlyWorkFolder : public EngineTest {
 protected:
  // Runs `body` as a user the permissions bind; its failures come back as the
  // child's exit code. False when no such user can be had.
  bool RunAsOtherUser(const std::function<int()>& body) {
    bool root = ::geteuid() == 0;
    if (root) {
      for (auto& e : fs::recursive_directory_iterator(folder_)) ::chown(e.path().c_str(), kNobody, kNobody);
      ::chown(folder_.c_str(), kNobody, kNobody);
    }
    pid_t child = fork();
    if (child < 0) return false;
    if (child == 0) {
      if (root && (::setresgid(kNobody, kNobody, kNobody) != 0 || ::setresuid(kNobody, kNobody, kNobody) != 0))
        _exit(100);
      _exit(body());
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status)) return false;
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the failing check's number";
    return WEXITSTATUS(status) != 100;
  }
};

TEST_F(ReadOnlyWorkFolder, ConvertDesignAndTheTransformsReturn70NamingTheFolder) {
  QepBuilder().Colours(1, std::string("\xff\x00\x00", 3)).Stitch(3, 4).WriteTo(Path("in.qep"));
  WriteBytes(Path("rose.dst"), "old");
  fs::create_directory(Path("locked"));
  struct Case {
    const char* what;
    std::string workFolder;
  };
  const std::string work = engine::Module().workFolder;
  const std::vector<Case> cases = {{"a folder that is there", work}, {"one to be made", Path("locked/work")}};
  fs::permissions(work, fs::perms::owner_read | fs::perms::owner_exec);
  fs::permissions(Path("locked"), fs::perms::owner_read | fs::perms::owner_exec);
  bool ran = RunAsOtherUser([&]() -> int {
    for (const Case& k : cases) {
      engine::Module().workFolder = k.workFolder;
      if (engine::ConvertDesign(engine::Module(), Path("in.qep"), Path("rose.dst")) != rt::kPermissionDenied) return 1;
      if (engine::Module().errorMessage.find("|CD Error Number: 70") == std::string::npos) return 2;
      if (engine::Module().errorMessage.find(k.workFolder) == std::string::npos) return 3;
      if (engine::TransformDesign(engine::Module(), engine::Transform::RotateCW90, Path("rose.dst"), Path("rose.dst")) !=
          rt::kPermissionDenied)
        return 4;
      if (ReadBytes(Path("rose.dst")) != "old" || rt::FileExists(Path("rose.RGB"))) return 5;
    }
    return 0;
  });
  if (!ran) GTEST_SKIP() << "no user other than this one to run as";
  EXPECT_FALSE(fs::exists(Path("locked/work")));
}

}  // namespace
