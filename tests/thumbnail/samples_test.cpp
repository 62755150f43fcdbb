// Real designs of the 3-byte family and EXP written by other programs load
// with the extents of the design they hold (random1.csv, in 0.1 mm).
#include <gtest/gtest.h>

#include "SampleDesigns.h"

using namespace thumb;

namespace {

// Every file has the design's ten colour blocks: the needle selects some
// programs write before the first stitch or after the last, and the codes one
// DSZ writer selects its later needles with, open no block of their own.
const char* const kSamples[] = {
    "random1.dst",         "random1-ew.dst",      "random1-me.dst",         "random1-premier.dst",
    "random1-wilcom.DST",  "random1-me.dsb",      "random1-wilcom.DSB",     "random1-me.dsz",
    "random1-wilcom.DSZ",  "random1-me.ksm",      "random1-wilcom.KSM",     "random1-me.tap",
    "random1-wilcom.TAP",  "random1-me.10O",      "random1-premier.10o",    "random1-wilcom.10O",
    "random1.u01",         "random1-me.U01",      "random1-wilcom.U01",     "random1.exp",
    "random1-ew.exp",      "random1-ew-+.exp",    "random1-me.exp",         "random1-premier.exp",
    "random1-wilcom.EXP",  "random1-wilcom-bernina.EXP",
};
constexpr int16_t kRandom1Blocks = 10;

}  // namespace

TEST(SamplesTest, DstFamilyAndExpSamplesLoadWithTheirExtents) {
  // Copied first: the readers look for a sidecar beside the design.
  thumbtest::TempFolder folder;
  for (const char* name : kSamples) {
    SCOPED_TRACE(name);
    CThumbDesign design;
    ASSERT_TRUE(thumbtest::LoadSampleCopy(folder, name, design));
    thumbtest::ExpectRandom1Extents(design);
    EXPECT_EQ(design.Colours(), kRandom1Blocks);
    EXPECT_GE(design.Stitches(), 40);
  }
}
