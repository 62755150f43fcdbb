// Real designs of the 3-byte family and EXP written by other programs load
// with the extents of the design they hold (random1.csv, in 0.1 mm).
// Still to come: the same check over designs that the engine's own writers
// make, once those formats are in the engine.
#include <gtest/gtest.h>

#include <filesystem>

#include "ThumbDesign.h"
#include "ThumbTestFiles.h"

using namespace thumb;
namespace fs = std::filesystem;

namespace {

constexpr int32_t kRandom1Width = 947;   // EXTENTS_WIDTH 947.39
constexpr int32_t kRandom1Height = 969;  // EXTENTS_HEIGHT 968.85
constexpr int32_t kOneMillimetre = 10;

}  // namespace

TEST(SamplesTest, DstFamilyAndExpSamplesLoadWithTheirExtents) {
  const char* names[] = {
      "random1.dst",          "random1-ew.dst",          "random1-me.dst",    "random1-premier.dst",
      "random1-wilcom.DST",   "random1-me.dsb",          "random1-wilcom.DSB", "random1-me.dsz",
      "random1-wilcom.DSZ",   "random1-me.ksm",          "random1-wilcom.KSM", "random1-me.tap",
      "random1-wilcom.TAP",   "random1-me.10O",          "random1-premier.10o", "random1-wilcom.10O",
      "random1.u01",          "random1-me.U01",          "random1-wilcom.U01", "random1.exp",
      "random1-ew.exp",       "random1-ew-+.exp",        "random1-me.exp",    "random1-premier.exp",
      "random1-wilcom.EXP",   "random1-wilcom-bernina.EXP",
  };
  // Copied first: the readers look for a sidecar beside the design.
  thumbtest::TempFolder folder;
  for (const char* name : names) {
    SCOPED_TRACE(name);
    fs::path source = fs::path(HOOP_SAMPLES_DIR) / name;
    ASSERT_TRUE(fs::exists(source));
    fs::path copy = fs::path(folder.Path()) / name;
    fs::copy_file(source, copy);
    CThumbDesign design;
    ASSERT_EQ(design.LoadThumbDesign(copy.string()), 0);
    EXPECT_NEAR(design.DesignWidth(), kRandom1Width, kOneMillimetre);
    EXPECT_NEAR(design.DesignHeight(), kRandom1Height, kOneMillimetre);
    // Other programs mark colour changes in ways the control does not read
    // in every format, so only the outline is compared.
    EXPECT_GE(design.Colours(), 1);
    EXPECT_GE(design.Stitches(), 40);
  }
}
