// The shared library Hoopconv as other programs use it: registered into a
// private data folder, created by ProgID, and driven by the automation host.
// The host runs as a copy in the test's folder (bin/hoopauto), so the only
// registry beside it (lib/hoopview/com-registry) is one a test writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <vector>

#include "../com/TestSupport.h"
#include "BinaryFile.h"
#include "CallByName.h"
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
    std::filesystem::create_directories(Path("bin"));
    std::filesystem::copy_file(HOOPAUTO_PATH, Path("bin/hoopauto"));
  }
  // Runs the automation host; its output and error output land in files.
  int Host(const std::string& arguments, const std::string& host = "") {
    std::string command = "'" + (host.empty() ? Path("bin/hoopauto") : host) + "' " + arguments + " >'" +
                          Path("out") + "' 2>'" + Path("err") + "'";
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // From here on the host runs as a user who has registered nothing and never
  // started the desktop program: a fresh home, no APPDATA, no XDG_DATA_HOME.
  void BecomeAFreshUser() {
    std::filesystem::create_directories(Path("home"));
    env_.Set("HOME", Path("home"));
    env_.Unset("XDG_DATA_HOME");
    env_.Unset("APPDATA");
  }
  std::string CopyOfSample(const std::string& name) {
    std::filesystem::copy_file(std::string(HOOP_SAMPLES_DIR) + "/" + name, Path(name));
    return Path(name);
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

// What a script sees: the exit status alone tells a done conversion, a failed
// step, a wrong command line and a member that returned an error number.
TEST_F(Server, HostExitStatusesTellFailuresApart) {
  ASSERT_EQ(Host(std::string("/regserver '") + HOOPCONV_LIBRARY + "'"), 0) << Err();
  std::filesystem::create_directories(Path("appdata/Vorla"));
  std::string design = CopyOfSample("random1-me.dst");
  struct Case {
    std::string arguments;
    int status;
    std::string out, err;
  };
  const std::string engine = "Hoopconv.clsTrackset ";
  const Case cases[] = {
      {engine + "SourceDesign=" + design + " DestinationDesign=" + Path("a.pes") + " ConvertDesign", 0, "0\n", ""},
      {engine + "SourceDesign=" + Path("missing.dst") + " DestinationDesign=" + Path("b.pes") +
           " ConvertDesign MaxStitchLen",
       3, "53\n", "Error 53: File not found\n"},  // no later step runs
      {engine + "SourceDesign=" + design + " DestinationDesign=" + Path("no/such/c.pes") + " ConvertDesign", 3,
       "76\n", "Error 76: Path not found\n"},
      {engine + "SourceDesign=" + Path("missing.dst") + " DestinationDesign=" + Path("d.pes") + " RotateDesignCW90",
       3, "53\n", "Error 53: File not found\n"},
      {engine + "'FormatDisc(17)'", 3, "2\n", "Error 2: Application-defined or object-defined error\n"},
      {engine + "MaxStitchLen NoSuchMember", 1, "50\n", "Error 438: Object doesn't support this property or method\n"},
      {"Hoopconv.NoSuchClass ConvertDesign", 1, "", "Error 429: ActiveX component can't create object\n"},
      {"/regserver", 2, "", ""},
      {"--no-such-option", 2, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Host(c.arguments), c.status) << c.arguments << "\n" << Err();
    EXPECT_EQ(Out(), c.out) << c.arguments;
    if (c.status != 2) EXPECT_EQ(Err(), c.err) << c.arguments;
    else EXPECT_EQ(Err().rfind("usage: hoopauto PROGID STEP...\n", 0), 0u) << c.arguments;
  }
  EXPECT_TRUE(std::filesystem::exists(Path("a.pes")));
}

TEST_F(Server, HostHelpNamesTheRegisteredClassesAndTheirMembers) {
  ASSERT_EQ(Host(std::string("/regserver '") + HOOPCONV_LIBRARY + "'"), 0) << Err();
  for (const char* help : {"--help", "-h"}) {
    EXPECT_EQ(Host(help), 0) << help;
    EXPECT_NE(Out().find("usage: hoopauto PROGID STEP..."), std::string::npos) << help;
    EXPECT_NE(Out().find("  Hoopconv.clsTrackset\t"), std::string::npos) << help << "\n" << Out();
    EXPECT_NE(Out().find("exit status: 0 done; 1 a step failed; 2 a wrong command line; 3 "), std::string::npos);
  }
  EXPECT_EQ(Host(""), 2);
  EXPECT_NE(Err().find("  Hoopconv.clsTrackset\t"), std::string::npos) << "the usage names the classes too";
  EXPECT_EQ(Host("--help hoopconv.clstrackset"), 0) << Err();
  for (const char* member : {"ConvertDesign", "SourceDesign", "FormatDisc", "MaxStitchLen"})
    EXPECT_NE(Out().find(member), std::string::npos) << member << "\n" << Out();
  EXPECT_EQ(Host("--help Hoopconv.NoSuchClass"), 1);
}

namespace {

// A QEP design of three colours with a trim, long jumps and long stitches.
std::string ThreeColourQep() {
  std::string header(512, ' ');
  header.replace(103, 2, std::string("\x03\x00", 2));
  header.replace(113, 9, std::string("\xFF\x00\x00\x00\x00\xFF\x00\xC8\x00", 9));
  struct Record {
    int type, x, y;
  } records[] = {{5, 0, 0},      {0, 10, 0},     {0, 50, -30},   {1, 200, 100},   {1, 260, 120},
                 {0, 270, 110},  {20, 270, 110}, {0, 280, 115},  {2, 280, 115},   {0, 260, 150},
                 {0, -100, 200}, {1, -300, -400}, {0, -290, -380}, {2, -290, -380}, {0, -280, -370},
                 {0, 0, 0},      {0, -7, 9},     {6, 0, 0}};
  std::string body;
  for (const Record& r : records) {
    body += static_cast<char>(r.type);
    for (int v : {r.x, r.y}) body += std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)};
  }
  return header + body;
}

int16_t ColourCountOf(const std::string& qep) {
  return static_cast<int16_t>(static_cast<uint8_t>(qep[103]) | (static_cast<uint8_t>(qep[104]) << 8));
}

// A needle position of a QEP design: its colour block (from 0) and where it
// lies from the first stitch (formats that centre a design move it whole).
struct NeedlePoint {
  int block, x, y;
  bool operator==(const NeedlePoint&) const = default;
};
void PrintTo(const NeedlePoint& p, std::ostream* out) { *out << "{" << p.block << ": " << p.x << ", " << p.y << "}"; }

// C lies on the straight line from A to B, between them (to within the unit
// a halved move is rounded to).
bool OnTheWayBetween(const NeedlePoint& a, const NeedlePoint& c, const NeedlePoint& b) {
  long cross = static_cast<long>(c.x - a.x) * (b.y - a.y) - static_cast<long>(c.y - a.y) * (b.x - a.x);
  long longer = std::max(std::abs(b.x - a.x), std::abs(b.y - a.y));
  return std::abs(cross) <= longer && std::min(a.x, b.x) <= c.x && c.x <= std::max(a.x, b.x) &&
         std::min(a.y, b.y) <= c.y && c.y <= std::max(a.y, b.y);
}

// Where the stitches of a QEP design put the needle, block by block. A format
// may cut a long stitch into pieces on the same line, or sew a stitch again in
// place (a tie-in after a trim or a colour change): neither changes what is
// sewn, so the positions are taken without them.
std::vector<NeedlePoint> StitchOutline(const std::string& qep) {
  std::vector<NeedlePoint> points;
  int block = 0;
  for (size_t at = 512; at + 5 <= qep.size(); at += 5) {
    int type = static_cast<uint8_t>(qep[at]);
    if (type == 2) ++block;
    if (type != 0) continue;
    auto int16 = [&](size_t offset) {
      return static_cast<int16_t>(static_cast<uint8_t>(qep[offset]) | (static_cast<uint8_t>(qep[offset + 1]) << 8));
    };
    NeedlePoint p{block, int16(at + 1), int16(at + 3)};
    if (!points.empty() && points.back().x == p.x && points.back().y == p.y) continue;
    points.push_back(p);
  }
  std::vector<NeedlePoint> outline;
  for (size_t i = 0; i < points.size(); ++i) {
    bool piece = !outline.empty() && i + 1 < points.size() && outline.back().block == points[i].block &&
                 points[i + 1].block == points[i].block && OnTheWayBetween(outline.back(), points[i], points[i + 1]);
    if (!piece) outline.push_back(points[i]);
  }
  if (outline.empty()) return outline;
  const NeedlePoint first = outline.front();
  for (NeedlePoint& p : outline) p.x -= first.x, p.y -= first.y;
  return outline;
}

}  // namespace

TEST_F(Server, EveryFormatConvertsFromQepAndBackThroughTheHost) {
  ASSERT_EQ(Host(std::string("/regserver '") + HOOPCONV_LIBRARY + "'"), 0) << Err();
  std::filesystem::create_directories(Path("appdata/Vorla"));
  rt::BinaryFile(Path("design.qep"), rt::BinaryFile::Mode::Create).Write(ThreeColourQep());
  const std::vector<NeedlePoint> sewn = StitchOutline(ThreeColourQep());
  ASSERT_EQ(sewn.size(), 10u);
  ASSERT_EQ(sewn.back().block, 2);
  auto convert = [this](const std::string& from, const std::string& to) {
    return Host("Hoopconv.clsTrackset \"SourceDesign=" + Path(from) + "\" \"DestinationDesign=" + Path(to) +
                "\" ConvertDesign") == 0
               ? Out()
               : Err();
  };
  // CND designs come back as QCD; a name without extension is padded to three blanks.
  for (std::string ext : {"DST", "DSB", "DSZ", "KSM", "T01", "EXP", "T03", "10O", "VST", "XXX", "EMD", "JEF", "SEW",
                          "U01", "PES", "PCM", "PCS", "HUS", "VIP", "SHV", "TAP", "T04", "T05", "VP3", "   "}) {
    std::string written = "design." + ext;
    if (ext == "   ") written = "design   ";
    ASSERT_EQ(convert("design.qep", written), "0\n") << ext;
    ASSERT_EQ(convert(written, "back.qep"), "0\n") << ext;
    EXPECT_EQ(StitchOutline(rt::ReadWholeFile(Path("back.qep"))), sewn) << ext;
    // These formats carry each colour change as one record of their own.
    if (std::string("EXP VST XXX EMD PCM PCS VP3 SHV HUS VIP").find(ext) != std::string::npos) {
      EXPECT_EQ(ColourCountOf(rt::ReadWholeFile(Path("back.qep"))), 3) << ext;
    }
  }
  ASSERT_EQ(convert("design.qep", "design.QCD"), "0\n");
  ASSERT_EQ(convert("design.QCD", "design.CND"), "0\n");
  ASSERT_EQ(convert("design.CND", "back.QCD"), "0\n");
}

TEST_F(Server, TheRegistryBesideTheLibrariesServesAUserWithNoneOfTheirOwn) {
  env_.Set("XDG_DATA_HOME", Path("lib"));  // the registration writes the registry beside the host
  ASSERT_EQ(Host(std::string("/regserver '") + HOOPCONV_LIBRARY + "'"), 0) << Err();
#ifdef HOOPTHUMB_LIBRARY
  ASSERT_EQ(Host(std::string("/regserver '") + HOOPTHUMB_LIBRARY + "'"), 0) << Err();
#endif
  BecomeAFreshUser();
  std::string design = CopyOfSample("random1-me.dst");
  ASSERT_EQ(Host("Hoopconv.clsTrackset \"SourceDesign=" + design + "\" \"DestinationDesign=" + Path("out.pes") +
                 "\" ConvertDesign"),
            0)
      << Err();
  EXPECT_EQ(Out(), "0\n");
  EXPECT_TRUE(std::filesystem::is_directory(Path("home/.local/share/Vorla")));
  EXPECT_FALSE(std::filesystem::exists(Path("home/.local/share/hoopview"))) << "nothing registered for the user";
#ifdef HOOPTHUMB_LIBRARY
  ASSERT_EQ(Host("VorlaThumbnail.2.0 \"ShowDesign(" + Path("out.pes") + ")\" Colours"), 0) << Err();
  EXPECT_EQ(Out(), "0\n10\n");
#endif

  // A registration of the user's own whose library is gone: the shared one stands in.
  std::filesystem::create_directories(Path("gone"));
  std::filesystem::copy_file(HOOPCONV_LIBRARY, Path("gone/libhoopconv.so"));
  ASSERT_EQ(Host("/regserver '" + Path("gone/libhoopconv.so") + "'"), 0) << Err();
  std::filesystem::remove_all(Path("gone"));
  EXPECT_EQ(Host("Hoopconv.clsTrackset MaxStitchLen"), 0) << Err();
  EXPECT_EQ(Out(), "50\n");
}

// An installed copy (its host in bin/, its registry and engine in lib/) for a
// user whose own registry names a build tree's engine: each program runs the
// libraries it came with; the user's registry serves only what they lack.
TEST_F(Server, AProgramRunsTheLibrariesBesideItBeforeTheUsersRegistration) {
  std::filesystem::create_directories(Path("lib"));
  std::filesystem::create_directories(Path("build"));
  std::filesystem::copy_file(HOOPCONV_LIBRARY, Path("lib/libhoopconv.so"));
  std::filesystem::copy_file(HOOPCONV_LIBRARY, Path("build/libhoopconv.so"));
  env_.Set("XDG_DATA_HOME", Path("lib"));
  ASSERT_EQ(Host("/regserver '" + Path("lib/libhoopconv.so") + "'"), 0) << Err();
  env_.Set("XDG_DATA_HOME", Path("data"));
  ASSERT_EQ(Host("/regserver '" + Path("build/libhoopconv.so") + "'"), 0) << Err();
  struct Case {
    const char* what;
    std::string host, loaded;
  };
  const Case cases[] = {
      {"the installed host", Path("bin/hoopauto"), Path("lib/libhoopconv.so")},
      // A host with no registry beside it (none was written there) falls back on the user's.
      {"a host without libraries", Path("other/bin/hoopauto"), Path("build/libhoopconv.so")},
  };
  std::filesystem::create_directories(Path("other/bin"));
  std::filesystem::copy_file(HOOPAUTO_PATH, Path("other/bin/hoopauto"));
  for (const Case& c : cases) {
    // The dynamic loader names each library it loads, in a file of each process.
    std::filesystem::remove_all(Path("ld"));
    std::filesystem::create_directories(Path("ld"));
    env_.Set("LD_DEBUG", "files");
    env_.Set("LD_DEBUG_OUTPUT", Path("ld/trace"));
    int status = Host("Hoopconv.clsTrackset MaxStitchLen", c.host);
    env_.Unset("LD_DEBUG");
    env_.Unset("LD_DEBUG_OUTPUT");
    ASSERT_EQ(status, 0) << c.what << "\n" << Err();
    std::string trace;
    for (const auto& entry : std::filesystem::directory_iterator(Path("ld"))) trace += rt::ReadWholeFile(entry.path());
    EXPECT_NE(trace.find("file=" + c.loaded), std::string::npos) << c.what << "\n" << trace;
    for (const std::string& other : {Path("lib/libhoopconv.so"), Path("build/libhoopconv.so")})
      if (other != c.loaded) EXPECT_EQ(trace.find("file=" + other), std::string::npos) << c.what;
  }
}

#ifdef HOOP_BUILD_REGISTERS_CLASSES
// What the build leaves beside its libraries: both classes for every user.
TEST_F(Server, TheBuiltHostReachesBothClassesForAUserWithNoRegistryOfTheirOwn) {
  BecomeAFreshUser();
  ASSERT_EQ(Host("Hoopconv.clsTrackset MaxStitchLen", HOOPAUTO_PATH), 0) << Err();
  EXPECT_EQ(Out(), "50\n");
  ASSERT_EQ(Host("VorlaThumbnail.2.0 DesignWidth", HOOPAUTO_PATH), 0) << Err();
  EXPECT_EQ(Out(), "100\n");
}
#endif
