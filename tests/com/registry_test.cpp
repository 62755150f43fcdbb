/*
 * Registers class libraries in a registry file of the test's own, creates objects from it by
 * program id and removes them again. The fixture points the data folder into a temporary one, so
 * the user's registry stays untouched. Two further tests need no fixture, as they only parse text:
 * registry files and automation steps.
 */
#include <gtest/gtest.h>

#include <thread>

#include "AutomationStep.h"
#include "BinaryFile.h"
#include "CallByName.h"
#include "CreateObject.h"
#include "FileSystem.h"
#include "Registry.h"
#include "Server.h"
#include "Counter.h"
#include "TestSupport.h"

using com::Variant;

namespace {

class Registration : public comtest::TempFolderTest {
 protected:
  void SetUp() override {
    // Has to run first, because Path() builds on the folder it sets.
    TempFolderTest::SetUp();
    env_.Set("XDG_DATA_HOME", Path("data"));
    env_.Set("APPDATA", Path("elsewhere"));
  }
};

}  // namespace

TEST_F(Registration, RegisteredClassesAreCreatedByProgIdAndGoneAfterUnregistering) {
  // Creation fails before registering, so the later success can only come from the registration.
  EXPECT_EQ(comtest::ErrorNumberOf([] { com::CreateObject("Hoopcom.Counter"); }), 429);
  EXPECT_EQ(com::RegisterLibrary(HOOPCOM_COUNTER_SERVER), com::kOk);
  EXPECT_EQ(com::RegistryFilePath(), Path("data") + "/hoopview/com-registry");
  EXPECT_TRUE(rt::FileExists(com::RegistryFilePath()));

  // Moving APPDATA does not hide the class.
  env_.Set("APPDATA", Path("moved"));
  // Program ids are found whatever their case.
  auto counter = com::CreateObject("hoopcom.COUNTER");
  ASSERT_TRUE(counter);
  com::LetProperty(*counter, "Count", Variant::Int16(7));
  EXPECT_EQ(com::GetProperty(*counter, "Count"), Variant::Int16(7));

  EXPECT_EQ(com::UnregisterLibrary(HOOPCOM_COUNTER_SERVER), com::kOk);
  EXPECT_EQ(comtest::ErrorNumberOf([] { com::CreateObject("Hoopcom.Counter"); }), 429);
}

TEST_F(Registration, LibrariesThatCannotBeLoadedAreReported) {
  EXPECT_EQ(comtest::ErrorNumberOf([&] { com::RegisterLibrary(Path("missing.so")); }), 48);
  // A file that exists but is no library gives the same error number as a missing one.
  rt::WriteFileReplacing(Path("fake.so"), "not a library");
  EXPECT_EQ(comtest::ErrorNumberOf([&] { com::RegisterLibrary(Path("fake.so")); }), 48);
}

TEST(RegistryFile, KeepsOnlyWellFormedEntriesWithAbsolutePaths) {
  const std::string clsid = "{B3847D26-5820-4719-BFAE-4BD4586E56B3}";
  std::string text = "progid\tA.B\t" + clsid + "\n" +                 // kept
                     "class\t" + clsid + "\t/lib/libx.so\n" +          // kept
                     "class\t{00000000-0000-0000-0000-000000000001}\trelative/lib.so\n" +
                     "progid\tC.D\tnot-a-guid\n" + "typelib\t" + clsid + "\t1.0\n" +  // too few fields
                     "garbage line\n\n";
  com::Registry r = com::ParseRegistry(text);
  ASSERT_EQ(r.progIds.size(), 1u);
  // Program ids are kept in lower case, so "A.B" is found as "a.b".
  EXPECT_EQ(r.progIds.at("a.b").Text(), clsid);
  ASSERT_EQ(r.classes.size(), 1u);
  EXPECT_TRUE(r.typeLibraries.empty());
  // Formatting and parsing again must give back the same classes.
  EXPECT_EQ(com::ParseRegistry(com::FormatRegistry(r)).classes, r.classes);
}

TEST(AutomationSteps, ReadLetsGetsAndCalls) {
  struct Case {
    const char* text;
    const char* name;
    uint16_t kinds;
    std::vector<Variant> args;
  };
  // A value without quotes is typed by its look: 19 fits 16 bits, 70000 needs a Long and true is a
  // Boolean, while quotes keep "12" a text. A bare name may be a method or a property read,
  // parentheses leave only the method, and nothing between two commas means a missing argument.
  const Case cases[] = {
      {"MaxStitchLen=19", "MaxStitchLen", com::kPropertyLet, {Variant::Int16(19)}},
      {"Flag=true", "Flag", com::kPropertyLet, {Variant::Boolean(true)}},
      {"Big=70000", "Big", com::kPropertyLet, {Variant::Long(70000)}},
      {"SourceDesign=/tmp/a b.dst", "SourceDesign", com::kPropertyLet, {Variant::String("/tmp/a b.dst")}},
      {"Text=\"12\"", "Text", com::kPropertyLet, {Variant::String("12")}},
      {"MaxStitchLen", "MaxStitchLen", com::kMethod | com::kPropertyGet, {}},
      {"Go()", "Go", com::kMethod, {}},
      {"Add(1, \"a,b\",,False)", "Add", com::kMethod,
       {Variant::Int16(1), Variant::String("a,b"), Variant::Missing(), Variant::Boolean(false)}},
  };
  for (const auto& k : cases) {
    auto step = com::ParseAutomationStep(k.text);
    ASSERT_TRUE(step) << k.text;
    EXPECT_EQ(step->name, k.name) << k.text;
    EXPECT_EQ(step->kinds, k.kinds) << k.text;
    EXPECT_EQ(step->args, k.args) << k.text;
  }
  for (const char* bad : {"", "=5", "Add(1", "Two words", "(1)"}) EXPECT_FALSE(com::ParseAutomationStep(bad)) << bad;
}

TEST_F(Registration, LibrariesRegisteringAtOnceAllKeepTheirEntries) {
  constexpr int kLibraries = 8;
  std::vector<com::ClassEntry> entries;
  std::vector<std::string> progIds;
  // All names are stored before the next loop takes their c_str() pointers, since a growing vector
  // would move the strings.
  for (int i = 0; i < kLibraries; ++i) progIds.push_back("Hoopcom.Parallel" + std::to_string(i));
  for (int i = 0; i < kLibraries; ++i) {
    com::Guid id = comtest::kClsidCounter;
    // The last byte makes the eight class ids differ.
    id.bytes[15] = static_cast<uint8_t>(i);
    // No object is created in this test, so the factory can stay null.
    entries.push_back({id, progIds[i].c_str(), nullptr});
  }
  std::vector<std::thread> threads;
  for (int i = 0; i < kLibraries; ++i)
    threads.emplace_back([&, i] {
      // Each thread registers a server with a single class, its own element of entries.
      com::ServerInfo server{std::span(&entries[i], 1), com::Guid{}, ""};
      EXPECT_EQ(com::RegisterServer(server, "/libs/lib" + std::to_string(i) + ".so"), com::kOk);
    });
  for (auto& t : threads) t.join();
  com::Registry r = com::LoadRegistry();
  // If two threads read and rewrote the file at the same time, one entry would be lost and the
  // count would fall below eight.
  EXPECT_EQ(r.progIds.size(), static_cast<size_t>(kLibraries));
  EXPECT_EQ(r.classes.size(), static_cast<size_t>(kLibraries));
}
