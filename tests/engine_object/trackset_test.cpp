/*
 * Checks the engine's automation class both through direct calls and through by-name dispatch,
 * with results read back from the object or from the shared state in engine::Module(). Creating an
 * object resets that state and fills the PCS coordinate tables, and releasing it empties them, so
 * a test must drop one object before it makes another. The last two tests need no object: they
 * compare the member table and the type library text with the expected interface.
 */
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "../com/TestSupport.h"
#include "CallByName.h"
#include "FileSystem.h"
#include "ModuleState.h"
#include "PcsCoordinateTables.h"
#include "TypeLibrary.h"
#include "clsTrackset.h"

using com::Variant;
using engine::clsTrackset;

namespace {

class Trackset : public comtest::TempFolderTest {
 protected:
  void SetUp() override {
    TempFolderTest::SetUp();
    // Creation derives the work folder from APPDATA, so this has to be set before a test makes its
    // object; it also keeps the folder inside the test's own temporary one.
    env_.Set("APPDATA", Path("appdata"));
  }
  static com::Ref<clsTrackset> NewTrackset() { return com::Ref<clsTrackset>(new clsTrackset()); }
};

}  // namespace

TEST_F(Trackset, CreationSetsTheDefaultsAndFillsTheTables) {
  // A value that creation has to overwrite: without it, the 50 expected below could be a leftover
  // from an earlier object.
  engine::Module().maxStitchLen = 7;
  auto t = NewTrackset();
  const auto& m = engine::Module();
  EXPECT_EQ(m.workFolder, Path("appdata") + "/Vorla");
  EXPECT_FALSE(rt::IsDirectory(m.workFolder));  // the program makes it, not the engine
  EXPECT_EQ(t->MaxStitchLen(), 50);
  EXPECT_EQ(t->SetDrive(), 0);
  EXPECT_FALSE(t->BarudanStartColour());
  EXPECT_EQ(m.platformId, 1);
  // The text takes two bytes per character, high byte first, so 56 bytes are 28 characters. The
  // expected pieces need explicit lengths because they contain zero bytes; the 12 bytes from
  // offset 22 are five blanks and an S.
  ASSERT_EQ(m.vp3ProducerText.size(), 56u);
  EXPECT_EQ(m.vp3ProducerText.substr(0, 4), std::string("\0P\0r", 4));
  EXPECT_EQ(m.vp3ProducerText.substr(22, 12), std::string("\0 \0 \0 \0 \0 \0S", 12));
  EXPECT_TRUE(engine::PcsTablesInUse().decodeBuilt);
  EXPECT_TRUE(engine::PcsTablesInUse().encodeBuilt);
  EXPECT_EQ(t->SourceDesign(), "");
  EXPECT_EQ(t->DestinationDesign(), "");
}

TEST_F(Trackset, PcsCoordinateTablesTranslateBothWays) {
  auto t = NewTrackset();
  const struct {
    // Selects the axis, since X and Y have different origins: position 0 encodes to 360 on X but
    // to 345 on Y.
    bool x;
    int32_t position;
    // High, middle and low byte of a value counted in 1/256 steps below the unit. For example 720
    // = 2 * 256 + 208 gives {2, 0xD0, 0}, and 0.6 * 256 = 153.6 is cut to 153, which is 0x99.
    engine::PcsCoordinate coordinate;
  } cases[] = {
      {true, 0, {1, 0x68, 0}},        // 360: hi 1, mid 104
      {true, -600, {0, 0, 0}},        //
      {true, 600, {2, 0xD0, 0}},      // 720
      {false, 0, {1, 0x59, 0}},       // 345
      {true, -599, {0, 0, 0x99}},     // 0.6
  };
  for (const auto& c : cases) {
    engine::PcsCoordinate got;
    ASSERT_TRUE(c.x ? engine::EncodePcsX(c.position, got) : engine::EncodePcsY(c.position, got));
    EXPECT_EQ(got, c.coordinate) << c.position;
    // Decoding has to give back the exact position, even for -599, whose low byte holds only a
    // truncated fraction.
    EXPECT_EQ(c.x ? engine::DecodePcsX(got) : engine::DecodePcsY(got), c.position);
  }
}

// Both limits are inclusive. A value outside them gives 40, which is neither the nearest limit nor
// the default of 50: 19 and 122 both read back as 40.
TEST_F(Trackset, MaxStitchLenKeeps20To121AndOtherwiseGives40) {
  auto t = NewTrackset();
  const struct {
    int16_t let;
    int16_t get;
  } cases[] = {{20, 20}, {121, 121}, {19, 40}, {122, 40}, {0, 40}, {-5, 40}, {50, 50}};
  for (auto c : cases) {
    t->MaxStitchLen(c.let);
    EXPECT_EQ(t->MaxStitchLen(), c.get) << c.let;
    // The same value goes through dispatch as well, with the name in lower case to show that
    // lookup ignores case.
    com::LetProperty(*t, "maxstitchlen", Variant::Int16(c.let));
    EXPECT_EQ(com::GetProperty(*t, "MaxStitchLen"), Variant::Int16(c.get)) << c.let;
  }
}

TEST_F(Trackset, WriteOnlyAndIgnoredProperties) {
  auto t = NewTrackset();
  // The getter reads the shared state, so the text put there directly must survive the assignment
  // that follows, which the property ignores.
  engine::Module().hoopSize = "130mm x 180mm";
  t->HoopSize("200x300");
  EXPECT_EQ(t->HoopSize(), "130mm x 180mm");

  com::LetProperty(*t, "PESAbosulte", Variant::Boolean(true));  // accepted, a write-only property
  EXPECT_EQ(comtest::ErrorNumberOf([&] { com::GetProperty(*t, "PESAbosulte"); }), rt::kObjectDoesNotSupport);

  com::LetProperty(*t, "AppPathOverride", Variant::String(""));  // unchecked
  EXPECT_EQ(engine::Module().workFolder, "");
  EXPECT_EQ(comtest::ErrorNumberOf([&] { com::GetProperty(*t, "AppPathOverride"); }), rt::kObjectDoesNotSupport);

  com::LetProperty(*t, "SourceDesign", Variant::String("/d/a.dst"));
  com::LetProperty(*t, "DestinationDesign", Variant::String("/d/a.pes"));
  EXPECT_EQ(t->SourceDesign(), "/d/a.dst");
  EXPECT_EQ(com::GetProperty(*t, "destinationdesign"), Variant::String("/d/a.pes"));
  engine::Module().errorMessage = "|CD src: /d/a.dst";
  EXPECT_EQ(com::GetProperty(*t, "ErrorMessage"), Variant::String("|CD src: /d/a.dst"));
  com::LetProperty(*t, "BarudanStartColour", Variant::Boolean(true));
  EXPECT_EQ(com::GetProperty(*t, "BarudanStartColour"), Variant::Boolean(true));
  // Leaves the flag at False, the value the creation test expects to find.
  t->BarudanStartColour(false);
}

TEST_F(Trackset, ASecondLiveObjectResetsTheSharedSettingsAndFailsWith457) {
  auto first = NewTrackset();
  // All three settings are moved off their defaults, so the checks after the failed creation can
  // tell a reset from values that never changed.
  first->AppPathOverride(Path("override"));
  first->MaxStitchLen(100);
  first->SetDrive(1);

  try {
    // The constructor itself throws, so no second object ever exists and its destructor does not
    // run. The settings are reset before the failure, yet the tables still belong to the first
    // object.
    clsTrackset second;
    FAIL() << "a second object was created";
  } catch (const rt::RuntimeError& e) {
    EXPECT_EQ(e.number(), rt::kDuplicateKey);
    EXPECT_EQ(e.description(), "This key is already associated with an element of this collection");
  }
  EXPECT_EQ(engine::Module().workFolder, Path("appdata") + "/Vorla");
  EXPECT_EQ(first->MaxStitchLen(), 50);
  EXPECT_EQ(first->SetDrive(), 0);
  engine::PcsCoordinate c;
  EXPECT_TRUE(engine::EncodePcsX(0, c));  // the first object's tables are intact

  // This drops the only reference, which destroys the object. Encoding and decoding then raise an
  // error instead of answering from empty tables.
  first = nullptr;  // release empties the tables, so a new object can be made
  EXPECT_THROW(engine::EncodePcsX(0, c), rt::RuntimeError);
  EXPECT_THROW(engine::DecodePcsX(c), rt::RuntimeError);
  EXPECT_NO_THROW(NewTrackset());
}

// With APPDATA unset the folder comes from XDG_DATA_HOME, and with both unset from .local/share
// under HOME. The folder is worked out at creation, so each setting needs a new object, and the
// inner block releases the first one in time to avoid error 457.
TEST_F(Trackset, WorkFolderFollowsTheDataFolderWhenAppDataIsUnset) {
  env_.Unset("APPDATA");
  env_.Set("XDG_DATA_HOME", Path("xdg"));
  {
    auto t = NewTrackset();
    EXPECT_EQ(engine::Module().workFolder, Path("xdg") + "/Vorla");
  }
  env_.Unset("XDG_DATA_HOME");
  env_.Set("HOME", Path("home"));
  auto t = NewTrackset();
  EXPECT_EQ(engine::Module().workFolder, Path("home") + "/.local/share/Vorla");
}

TEST_F(Trackset, DiscReadsAndWritesHoldTheProgressObjectOnlyForTheCall) {
  auto t = NewTrackset();
  // Cleared first so that the later check proves the call switched it on. The flag stays on
  // afterwards, while the object pointer is dropped even though the call failed.
  engine::Module().progressOn = false;
  // Any object serves as the progress object; a source that does not exist fails.
  EXPECT_NE(t->WriteToDisc("/d/a.dst", "A:/A.DST", engine::OtherDOS, t.get()), 0);
  EXPECT_TRUE(engine::Module().progressOn);
  EXPECT_EQ(engine::Module().progressObject, nullptr);
}

TEST_F(Trackset, DiscListingsAnswerThroughTheDispatchPath) {
  auto t = NewTrackset();
  std::vector<Variant> none;
  for (const char* member : {"DirectoryFDR", "DirectoryZSK", "DirectoryFMC", "DiscType"}) {
    com::ExceptionInfo e;
    com::DispId id = 0;
    ASSERT_EQ(t->GetIdOfName(member, &id), com::kOk) << member;
    Variant result;
    // Both kinds are passed because DiscType is a property while the three directory members are
    // methods. Only the status is checked, not the listing.
    EXPECT_EQ(t->Invoke(id, com::kMethod | com::kPropertyGet, none, &result, &e), com::kOk) << member;
  }
}

TEST(TracksetInterface, MembersStandInInterfaceOrder) {
  using K = com::InvokeKind;
  // The order matters because ids are handed out along it, and a property's two accessors need not
  // be neighbours: PESAbosulte stands between those of MaxStitchLen.
  const std::pair<const char*, K> expected[] = {
      {"FormatDisc", com::kMethod},          {"WriteToDisc", com::kMethod},
      {"ReadDisc", com::kMethod},            {"Files", com::kPropertyGet},
      {"Format", com::kPropertyGet},         {"FreeStitches", com::kPropertyGet},
      {"SetDrive", com::kPropertyGet},       {"SetDrive", com::kPropertyLet},
      {"SaveTheVector", com::kMethod},       {"RestoreTheVector", com::kMethod},
      {"DiscType", com::kPropertyGet},       {"ReadFromDisc", com::kMethod},
      {"DeleteFromDisc", com::kMethod},      {"DirectoryFDR", com::kMethod},
      {"DirectoryZSK", com::kMethod},        {"DirectoryFMC", com::kMethod},
      {"Format720", com::kMethod},           {"MaxStitchLen", com::kPropertyGet},
      {"PESAbosulte", com::kPropertyLet},    {"MaxStitchLen", com::kPropertyLet},
      {"HoopSize", com::kPropertyGet},       {"HoopSize", com::kPropertyLet},
      {"SourceDesign", com::kPropertyGet},   {"SourceDesign", com::kPropertyLet},
      {"ErrorMessage", com::kPropertyGet},   {"AppPathOverride", com::kPropertyLet},
      {"DestinationDesign", com::kPropertyGet}, {"DestinationDesign", com::kPropertyLet},
      {"ConvertDesign", com::kMethod},       {"RotateDesignCW90", com::kMethod},
      {"CentreDesign", com::kMethod},        {"FlipDesignHorizontally", com::kMethod},
      {"FlipDesignVertically", com::kMethod}, {"RotateDesignCCW90", com::kMethod},
      {"BarudanStartColour", com::kPropertyGet}, {"BarudanStartColour", com::kPropertyLet},
      {"DecompressFileExtern", com::kMethod}, {"CompressFileExtern", com::kMethod},
      {"DecompressMemExtern", com::kMethod}, {"CompressMemExtern", com::kMethod},
  };
  auto table = engine::TracksetMembers();
  // Has to stop the test on a mismatch, since the loop below indexes the expected list by the
  // table's size.
  ASSERT_EQ(table.size(), std::size(expected));
  std::map<std::string, com::DispId> ids;
  com::DispId next = 0x60030000;
  for (size_t i = 0; i < table.size(); ++i) {
    EXPECT_STREQ(table[i].name, expected[i].first) << i;
    EXPECT_EQ(table[i].kind, expected[i].second) << table[i].name;
    // A new name takes the next number; a property's second accessor shares the first's.
    auto [it, isNew] = ids.emplace(table[i].name, next);
    // emplace leaves an existing name alone, so a second accessor uses up no number. SetDrive
    // takes 0x60030006 twice and SaveTheVector follows with 0x60030007.
    if (isNew) ++next;
    EXPECT_EQ(table[i].id, it->second) << table[i].name;
  }
}

TEST(TracksetInterface, TypeLibraryDescribesTheClassTheInterfaceAndFormatT) {
  std::string text = engine::HoopconvTypeLibrary();
  // Each piece is looked up anywhere in the text, so order is not checked here. The ids agree with
  // the numbering of the member table: the setter of MaxStitchLen carries its getter's 0x60030010,
  // and the last member ends at 0x60030021.
  for (const char* line : {"library Hoopconv {", "interface _clsTrackset {", "coclass clsTrackset {",
                           "[default] interface _clsTrackset;", "DSHD = 17,", "ZSKDisc = 2,",
                           "[id(0x60030001), method] short WriteToDisc([ref] string SourceFile, [ref] string "
                           "DestFile, [ref] short FormatType, [optional] [ref] object PB);",
                           "[id(0x60030010), propput] void MaxStitchLen([ref] short value);",
                           "[id(0x60030021), method] byte[] CompressMemExtern([ref] byte[] SourceStr);"})
    EXPECT_NE(text.find(line), std::string::npos) << line << "\n" << text;
  EXPECT_NE(engine::kLibidHoopconv, engine::kClsidClsTrackset);
  EXPECT_FALSE(engine::kIidClsTrackset.IsNil());
}
