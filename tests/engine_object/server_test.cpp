// The shared library Hoopconv as other programs use it: registered into a
// private data folder, created by ProgID, and driven by the automation host.
#include <gtest/gtest.h>

#include <cstdlib>

#include "../com/TestSupport.h"
#include "BinaryFile.h"
#include "CreateObject.h"
#include "FileSystem.h"
#include "Registry.h"
#include "Variant.h"

using com::Variant;

namespace {

class Server : public comtest::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    env_.Set("XDG_DATA_HOME", Path("data"));
    env_.Set("APPDATA", Path("appdata"));
  }
  // Runs the automation host; its output and error output land in files.
  int Host(const std::string& arguments) {
    std::string command = std::string("'") + HOOPAUTO_PATH + "' " + arguments + " >'" + Path("out") + "' 2>'" +
                          Path("err") + "'";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string Out() { return rt::ReadWholeFile(Path("out")); }
  std::string Err() { return rt::ReadWholeFile(Path("err")); }
};

}  // namespace

TEST_F(Server, RegistersAndIsCreatedByProgId) {
  ASSERT_EQ(com::RegisterLibrary(HOOPCONV_LIBRARY), com::kOk);
  com::Registry r = com::LoadRegistry();
  ASSERT_EQ(r.progIds.count("Hoopconv.clsTrackset"), 1u);
  EXPECT_EQ(r.classes.at(r.progIds.at("Hoopconv.clsTrackset")).front(), '/');
  EXPECT_EQ(r.typeLibraries.size(), 1u);

  auto engine = com::CreateObject("Hoopconv.clsTrackset");
  com::LetProperty(*engine, "MaxStitchLen", Variant::Int16(121));
  EXPECT_EQ(com::GetProperty(*engine, "MaxStitchLen"), Variant::Int16(121));

  // The second live object fails across the library boundary with its number and text.
  try {
    com::CreateObject("Hoopconv.clsTrackset");
    FAIL();
  } catch (const rt::RuntimeError& e) {
    EXPECT_EQ(e.number(), rt::kDuplicateKey);
    EXPECT_EQ(e.description(), "This key is already associated with an element of this collection");
  }
  EXPECT_EQ(com::GetProperty(*engine, "MaxStitchLen"), Variant::Int16(50));

  EXPECT_EQ(com::UnregisterLibrary(HOOPCONV_LIBRARY), com::kOk);
  EXPECT_TRUE(com::LoadRegistry().progIds.empty());
}

TEST_F(Server, HostLetsGetsAndPrintsResults) {
  ASSERT_EQ(Host(std::string("/regserver '") + HOOPCONV_LIBRARY + "'"), 0) << Err();
  EXPECT_EQ(Host("Hoopconv.clsTrackset MaxStitchLen=19 MaxStitchLen"), 0) << Err();
  EXPECT_EQ(Out(), "40\n");
  EXPECT_EQ(Host("hoopconv.clstrackset SourceDesign='/d/my design.dst' sourcedesign BarudanStartColour"), 0) << Err();
  EXPECT_EQ(Out(), "/d/my design.dst\nFalse\n");
}

TEST_F(Server, HostReportsAFailedCallOnStandardErrorAndExits1) {
  ASSERT_EQ(Host(std::string("/regserver '") + HOOPCONV_LIBRARY + "'"), 0) << Err();
  EXPECT_EQ(Host("Hoopconv.clsTrackset MaxStitchLen NoSuchMember MaxStitchLen"), 1);
  EXPECT_EQ(Out(), "50\n");  // the steps before the failure ran
  EXPECT_EQ(Err(), "Error 438: Object doesn't support this property or method\n");
  EXPECT_EQ(Host("Hoopconv.clsTrackset 'MaxStitchLen=many'"), 1);
  EXPECT_EQ(Err(), "Error 13: Type mismatch\n");
  EXPECT_EQ(Host("Hoopconv.NoSuchClass MaxStitchLen"), 1);
  EXPECT_EQ(Err(), "Error 429: ActiveX component can't create object\n");
  EXPECT_EQ(Host(std::string("/unregserver '") + HOOPCONV_LIBRARY + "'"), 0) << Err();
  EXPECT_EQ(Host("Hoopconv.clsTrackset MaxStitchLen"), 1);
}
