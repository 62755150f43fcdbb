// The control's late-bound interface: members by name and number, the four
// rules for writing a property, and creation by ProgID after registration.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "CallByName.h"
#include "ControlTestApp.h"
#include "CreateObject.h"
#include "HoopthumbDispatch.h"
#include "HoopthumbServer.h"
#include "ThumbTestFiles.h"
#include "Variant.h"

using com::Variant;

namespace {

// Gives the number of the RuntimeError the call throws, or 0 when it succeeds. Other exceptions
// pass through and fail the test. The by-value vector lets a caller write its arguments as a
// braced list.
int32_t ErrorOf(com::IDispatch& d, const char* name, uint16_t kinds, std::vector<Variant> args) {
  try {
    com::CallByName(d, name, kinds, args);
  } catch (const rt::RuntimeError& e) {
    return e.number();
  }
  return 0;
}

class DispatchTest : public ::testing::Test {
 protected:
  // Runs once before the first fixture object is built, so the application exists by the time the
  // control member is constructed.
  static void SetUpTestSuite() { thumbtest::EnsureApplication(); }
  void SetUp() override {
    // The image Width of 58 expected further down rests on this size, 60 less two pixels.
    control.resize(60, 60);
    dispatch = control.Dispatch();
  }
  Variant Get(const char* name) { return com::GetProperty(*dispatch, name); }
  thumbtest::TempFolder folder;
  CHoopthumbCtrl control;
  // Declared after the control so that it is released first when the fixture is destroyed.
  com::Ref<com::IDispatch> dispatch;
};

}  // namespace

TEST_F(DispatchTest, MembersKeepTheirDispatchNumbers) {
  // A client may call by a number it stored earlier, so an existing member must not be renumbered.
  // The negative numbers are the standard OLE ones for stock members.
  const std::pair<const char*, com::DispId> members[] = {
      {"BackColor", 1},    {"Stitches", 3},       {"Colours", 4},
      {"BorderSize", 5},   {"NeedleChanges", 6},  {"Picture", 7},
      {"DrawNeedle", 8},   {"DesignWidth", 9},    {"DesignHeight", 10},
      {"MinX", 11},        {"MinY", 12},          {"MaxX", 13},
      {"MaxY", 14},        {"Red", 15},           {"ColourNumber", 16},
      {"Green", 17},       {"Blue", 18},          {"PaletteColour", 19},
      {"DrawMode", 20},    {"ControlPixelOffsetX", 21}, {"ControlPixelOffsetY", 22},
      {"ScreenToPrinterRatioX", 23}, {"ScreenToPrinterRatioY", 24}, {"Image", 25},
      {"ShowDesign", 26},  {"StitchesPerColour", 28}, {"BorderStyle", -504},
      {"hWnd", -515},      {"AboutBox", -552},
  };
  for (auto [name, id] : members) {
    com::DispId found = 0;
    EXPECT_EQ(dispatch->GetIdOfName(name, &found), com::kOk) << name;
    EXPECT_EQ(found, id) << name;
  }
  com::DispId none = 0;
  // Names are matched without regard to case.
  EXPECT_EQ(dispatch->GetIdOfName("drawneedle", &none), com::kOk);
  EXPECT_EQ(dispatch->GetIdOfName("Member2", &none), com::kUnknownName);
}

TEST_F(DispatchTest, WritingPropertiesFollowsTheirRules) {
  com::LetProperty(*dispatch, "BACKCOLOR", Variant::Long(0x00FF00));  // stored, marks modified
  EXPECT_EQ(control.BackColor(), 0x00FF00u);
  EXPECT_TRUE(control.IsModified());
  // Clears the modified flag left by the BackColor write, so the later check can show that writing
  // MinX does not set it.
  control.SaveState();
  EXPECT_EQ(ErrorOf(*dispatch, "Stitches", com::kPropertyLet, {Variant::Long(5)}), kSetNotSupported);
  EXPECT_EQ(ErrorOf(*dispatch, "DesignWidth", com::kPropertyLet, {Variant::Long(5)}), kSetNotSupported);
  EXPECT_EQ(ErrorOf(*dispatch, "hWnd", com::kPropertyLet, {Variant::Long(5)}), kSetNotSupported);
  com::LetProperty(*dispatch, "MinX", Variant::Int16(5));  // ignored, no error
  // Still the value of a control without a design, not the 5 just written.
  EXPECT_EQ(Get("MinX"), Variant::Int16(0));
  EXPECT_FALSE(control.IsModified());
  // The flag was clear just before, so only this write can account for it being set afterwards.
  com::LetProperty(*dispatch, "PaletteColour", Variant::Int16(7));  // only marks modified
  EXPECT_EQ(Get("PaletteColour"), Variant::Int16(0));
  EXPECT_TRUE(control.IsModified());
  com::LetProperty(*dispatch, "ScreenToPrinterRatioX", Variant::Double(2.5));
  EXPECT_EQ(control.ScreenToPrinterRatioX(), 2.5);
}

TEST_F(DispatchTest, ShowDesignAndFiguresByName) {
  std::vector<Variant> path{Variant::String(folder.Write("a.exp", thumbtest::ExpRectangle(300, 200)))};
  EXPECT_EQ(com::CallByName(*dispatch, "ShowDesign", com::kMethod, path), Variant::Long(0));
  EXPECT_EQ(Get("Colours"), Variant::Int16(1));
  EXPECT_EQ(Get("DesignWidth"), Variant::Long(300));
  std::vector<Variant> block{Variant::Long(1)};
  EXPECT_EQ(com::CallByName(*dispatch, "StitchesPerColour", com::kPropertyGet, block),
            Variant::Long(control.StitchesPerColour(1)));
  // The design has one colour, so 0 and 2 lie just outside the valid range. Such an index reads as
  // -1 and raises no error.
  for (int32_t outside : {0, 2}) {
    std::vector<Variant> arg{Variant::Long(outside)};
    EXPECT_EQ(com::CallByName(*dispatch, "StitchesPerColour", com::kPropertyGet, arg), Variant::Long(-1));
  }
  // The index comes first and the new value last. The write is accepted but leaves the count as it
  // was.
  std::vector<Variant> let{Variant::Long(1), Variant::Long(99)};
  com::CallByName(*dispatch, "StitchesPerColour", com::kPropertyLet, let);
  EXPECT_NE(control.StitchesPerColour(1), 99);

  com::Ref<com::IDispatch> image = Get("Image").ToObject();
  ASSERT_TRUE(image);
  EXPECT_EQ(com::GetProperty(*image, "Width"), Variant::Long(58));
  std::vector<Variant> unknown{Variant::String(folder.Path() + "/a.bak")};
  EXPECT_EQ(com::CallByName(*dispatch, "ShowDesign", com::kMethod, unknown), Variant::Long(-1));
}

TEST_F(DispatchTest, PictureTakesOnlyPictureObjects) {
  com::Ref<com::IDispatch> picture = Get("Image").ToObject();  // empty before any paint
  com::LetProperty(*dispatch, "Picture", Variant::Object(picture));
  EXPECT_TRUE(control.Picture().isNull());
  // The control's own dispatch is a valid object but not a picture, so it is refused, while the
  // empty reference above was accepted.
  EXPECT_EQ(ErrorOf(*dispatch, "Picture", com::kPropertyLet, {Variant::Object(dispatch)}),
            rt::kInvalidPropertyValue);
}

TEST_F(DispatchTest, CallsFailAfterTheControlIsGone) {
  com::Ref<com::IDispatch> orphan;
  {
    // The control dies at the end of this block while orphan still holds its dispatch object. A
    // later call must then raise an error instead of reaching the destroyed control.
    CHoopthumbCtrl shortLived;
    orphan = shortLived.Dispatch();
  }
  EXPECT_EQ(ErrorOf(*orphan, "Colours", com::kPropertyGet, {}), rt::kObjectVariableNotSet);
}

TEST(ThumbnailServerTest, RegistersAndCreatesTheControlByProgId) {
  thumbtest::EnsureApplication();
  thumbtest::TempFolder home;
  const char* old = std::getenv("XDG_DATA_HOME");
  // Copied at once, because setenv may invalidate the text getenv returned. After this, old only
  // tells whether the variable was set.
  std::string saved = old ? old : "";
  // Points the user's data folder at a temporary one, so that nothing registered there mixes with
  // the real one.
  setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
  EXPECT_EQ(com::RegisterLibrary(HOOPTHUMB_LIBRARY), com::kOk);
  {
    com::Ref<com::IDispatch> thumb = com::CreateObject("vorlathumbnail.2.0");
    ASSERT_TRUE(thumb);
    // A new control reads 100 here before any design is loaded.
    EXPECT_EQ(com::GetProperty(*thumb, "DesignWidth"), Variant::Long(100));
    com::LetProperty(*thumb, "DrawMode", Variant::Int16(1));
    EXPECT_EQ(com::GetProperty(*thumb, "drawmode"), Variant::Int16(1));
    EXPECT_TRUE(com::CreateObject("HOOPTHUMB.HoopthumbPropPage.1"));
  }
  // The objects created above were released at the end of their block, before the library is
  // unregistered.
  EXPECT_EQ(com::UnregisterLibrary(HOOPTHUMB_LIBRARY), com::kOk);
  // A variable that was not set before is removed again, not left behind as an empty one.
  old ? setenv("XDG_DATA_HOME", saved.c_str(), 1) : unsetenv("XDG_DATA_HOME");

  std::string idl = thumbctrl::ThumbnailTypeLibraryText();
  EXPECT_NE(idl.find("VorlaEmbThumbnailOCXLib"), std::string::npos);
  // A missing BackColor fails here too, since npos is the largest possible position.
  EXPECT_LT(idl.find("BackColor"), idl.find("ShowDesign"));
  EXPECT_NE(idl.find("_DHoopthumbEvents"), std::string::npos);
}
