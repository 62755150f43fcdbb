/*
 * Tests the parts of the program that work on the user's files: stored settings, the file list,
 * the trash and the lock that admits one holder at a time. Each test that touches the disk starts
 * with a ScratchFolder, so settings and trashed files land in a temporary tree and not in the
 * user's own folders. Failures are checked in two ways, by the error number raised and by what is
 * still on disk afterwards.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "BinaryFile.h"
#include "DesignPairJournal.h"
#include "FileList.h"
#include "FileSystem.h"
#include "InstanceLock.h"
#include "RuntimeError.h"
#include "Settings.h"
#include "TempEnv.h"
#include "Trash.h"

namespace {

using testenv::ScratchFolder;

// Section and key are compared without case, so the second save replaces the first value. The odd
// value holds an equals sign, a backslash, a line break and brackets, characters that could be
// taken for the structure of a settings file unless they are escaped.
TEST(Settings, SectionsAndKeysIgnoreCaseAndSurviveOddValues) {
  ScratchFolder scratch;
  EXPECT_EQ(forms::GetSetting("hoopview", "ImportExport", "Folder", "none"), "none");
  forms::SaveSetting("hoopview", "WinImportExport", "FormTN", "2");
  forms::SaveSetting("hoopview", "winImportExport", "formtn", "4");
  EXPECT_EQ(forms::GetSetting("hoopview", "WINIMPORTEXPORT", "FormTN"), "4");
  const std::string odd = "a=b\\c\r\nline [two]";
  forms::SaveSetting("hoopview", "ImportExport", "Folder", odd);
  EXPECT_EQ(forms::GetSetting("hoopview", "importexport", "FOLDER"), odd);
  forms::DeleteSetting("hoopview", "ImportExport", "folder");
  EXPECT_EQ(forms::GetSetting("hoopview", "ImportExport", "Folder", "gone"), "gone");
  forms::DeleteSetting("hoopview", "NoSuchSection", "x");  // no error
  // Each application name has its own file; names cannot leave the folder.
  forms::SaveSetting("vxedc", "printersettings", "printer", "1");
  EXPECT_EQ(forms::GetSetting("hoopview", "printersettings", "printer", "0"), "0");
  EXPECT_EQ(rt::FolderOf(forms::SettingsFileOf("../evil")), forms::SettingsFolder());
}

// A question mark needs exactly one character: *.u0? takes a.u01 but neither a.u0 nor a.u012. *.*
// also takes a name without a dot, and the dollar signs are ordinary characters.
TEST(FileList, PatternsMatchWithoutCaseAndQuestionMarkIsOneCharacter) {
  struct Case {
    const char* name;
    const char* pattern;
    bool matches;
  } cases[] = {
      {"a.DST", "*.dst", true},        {"a.dst", "*.DST", true},   {"a.u01", "*.u0?", true},
      {"a.u0", "*.u0?", false},        {"a.u012", "*.u0?", false}, {"noext", "*.*", true},
      {"a.b.pes", "*.pes", true},      {"a.pes.bak", "*.pes", false}, {"x.$$$", "*.$$$", true},
      {"A.U99", "*.U??", true},
  };
  for (const Case& c : cases) EXPECT_EQ(forms::PatternMatches(c.name, c.pattern), c.matches) << c.name << " " << c.pattern;
  EXPECT_TRUE(forms::AnyPatternMatches("b.QCD", "*.cnd;*.qcd"));
  EXPECT_FALSE(forms::AnyPatternMatches("d.txt", "*.cnd;*.qcd"));
}

TEST(FileList, ListsMatchingFilesInCaseInsensitiveOrderAndKeepsSelection) {
  ScratchFolder scratch;
  std::string folder = scratch.Make("designs");
  for (const char* name : {"b.DST", "A.dst", "c.pes", "notes.txt"}) scratch.Touch(std::string("designs/") + name);
  scratch.Make("designs/sub.dst");  // a folder never counts as a design
  forms::FileList list;
  list.SetPattern("*.dst;*.pes");
  list.SetPath(folder);
  ASSERT_EQ(list.ListCount(), 3);
  EXPECT_EQ(list.List(0), "A.dst");
  EXPECT_EQ(list.List(1), "b.DST");
  EXPECT_EQ(list.List(2), "c.pes");
  // The selection is kept by name and not by index: 0.dst sorts to the front and moves b.DST from
  // 1 to 2, yet b.DST stays selected.
  list.SetListIndex(1);
  scratch.Touch("designs/0.dst");
  list.Refresh();
  EXPECT_EQ(list.FileName(), "b.DST");
  EXPECT_THROW(list.SetListIndex(9), rt::RuntimeError);
  try {
    list.SetPath(folder + "/missing");
    FAIL();
  } catch (const rt::RuntimeError& e) {
    EXPECT_EQ(e.number(), rt::kPathNotFound);
  }
  // The failed SetPath leaves the list on its previous folder.
  EXPECT_EQ(list.Path(), folder);
}

// A conversion killed between a design's rename and its sidecar's left a
// journal: listing the folder completes the pair, and the journal is no file
// of the list.
TEST(FileList, ListingAFolderCompletesADesignPairLeftUnfinished) {
  ScratchFolder scratch;
  std::string folder = scratch.Make("designs");
  rt::WriteFileReplacing(folder + "/rose.dst", "the new design");
  rt::WriteFileReplacing(folder + "/rose.RGB", "old colours");
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {  // begins the pair and is gone before its sidecar's rename
    rt::BeginDesignPair(folder + "/rose.dst", folder + "/rose.dst", {{folder + "/rose.RGB", "new colours"}});
    // _exit ends the child without running destructors. A normal return would destroy the child's
    // copy of scratch and delete the folder the parent still needs.
    _exit(0);
  }
  int status = 0;
  // The parent waits for the child to be gone, then makes sure the sidecar is still the old one;
  // otherwise the listing would have nothing to complete.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_EQ(rt::ReadWholeFile(folder + "/rose.RGB"), "old colours");
  forms::FileList list;
  list.SetPath(folder);
  EXPECT_EQ(rt::ReadWholeFile(folder + "/rose.RGB"), "new colours");
  ASSERT_EQ(list.ListCount(), 2);
  EXPECT_EQ(list.List(0), "rose.dst");
  EXPECT_EQ(list.List(1), "rose.RGB");
}

// The name holds a space and a percent sign because the info file stores the path percent-encoded
// (%20 and %25), while the file in the trash keeps its plain name. The trash lies inside the
// scratch folder, through XDG_DATA_HOME.
TEST(Trash, MovesTheFileAndWritesItsInfoFile) {
  ScratchFolder scratch;
  std::string design = scratch.Touch("designs/my design%.dst", "stitches");
  std::string first = forms::MoveToTrash(design);
  EXPECT_FALSE(rt::FileExists(design));
  EXPECT_EQ(rt::ReadWholeFile(first), "stitches");
  std::string trash = forms::HomeTrashFolder();
  EXPECT_EQ(first, trash + "/files/my design%.dst");
  std::string info = rt::ReadWholeFile(trash + "/info/my design%.dst.trashinfo");
  EXPECT_EQ(info.rfind("[Trash Info]\nPath=", 0), 0u);
  EXPECT_NE(info.find("Path=" + forms::TrashInfoPathText(design) + "\n"), std::string::npos);
  EXPECT_NE(info.find("my%20design%25.dst"), std::string::npos);
  EXPECT_NE(info.find("\nDeletionDate=20"), std::string::npos);

  // A second file of the same name never overwrites the first in the trash.
  scratch.Touch("designs/my design%.dst", "second");
  std::string second = forms::MoveToTrash(design);
  EXPECT_NE(second, first);
  EXPECT_EQ(rt::ReadWholeFile(first), "stitches");
  EXPECT_EQ(rt::ReadWholeFile(second), "second");

  // The design has now been moved twice and not made again, so a third move finds no file.
  try {
    forms::MoveToTrash(design);
    FAIL();
  } catch (const rt::RuntimeError& e) {
    EXPECT_EQ(e.number(), rt::kFileNotFound);
  }
}

// A move that cannot finish must raise an error and must not lose the design.
TEST(Trash, AFailureLeavesTheFileInPlace) {
  ScratchFolder scratch;
  std::string design = scratch.Touch("designs/a.dst");
  // A trash that cannot be made: its place is taken by a plain file.
  scratch.Touch("data/Trash");
  EXPECT_THROW(forms::MoveToTrash(design), rt::RuntimeError);
  EXPECT_TRUE(rt::FileExists(design));
}

// Both holders live in this one process, so the lock has to work between objects as well as
// between processes. The first is held by pointer so that the test can end it at a chosen moment.
TEST(InstanceLock, SecondHolderIsRefusedUntilTheFirstEnds) {
  ScratchFolder scratch;
  std::string file = scratch.Path() + "/lock";
  auto first = std::make_unique<forms::InstanceLock>(file);
  ASSERT_TRUE(first->TryAcquire());
  forms::InstanceLock second(file);
  EXPECT_FALSE(second.TryAcquire());
  first.reset();
  EXPECT_TRUE(second.TryAcquire());
}

}  // namespace
