// Real designs of the 3-byte family and EXP written by other programs load
// with the extents of the design they hold (random1.csv, in 0.1 mm).
#include <gtest/gtest.h>

#include "SampleDesigns.h"

using namespace thumb;

namespace {

// The colour blocks each file gives by its format's rules: most programs mark
// the ten colour changes of the design as these readers expect; some begin
// or end with a change of their own (one block more), and one DSZ writer
// uses codes the reader does not take as changes.
struct Sample {
  const char* name;
  int16_t colours;
};
const Sample kSamples[] = {
    {"random1.dst", 10},          {"random1-ew.dst", 10},      {"random1-me.dst", 10},
    {"random1-premier.dst", 10},  {"random1-wilcom.DST", 10},  {"random1-me.dsb", 10},
    {"random1-wilcom.DSB", 11},   {"random1-me.dsz", 8},       {"random1-wilcom.DSZ", 10},
    {"random1-me.ksm", 10},       {"random1-wilcom.KSM", 11},   {"random1-me.tap", 10},
    {"random1-wilcom.TAP", 10},   {"random1-me.10O", 10},      {"random1-premier.10o", 10},
    {"random1-wilcom.10O", 10},   {"random1.u01", 11},         {"random1-me.U01", 10},
    {"random1-wilcom.U01", 11},   {"random1.exp", 10},         {"random1-ew.exp", 10},
    {"random1-ew-+.exp", 10},     {"random1-me.exp", 10},      {"random1-premier.exp", 10},
    {"random1-wilcom.EXP", 10},   {"random1-wilcom-bernina.EXP", 10},
};

}  // namespace

TEST(SamplesTest, DstFamilyAndExpSamplesLoadWithTheirExtents) {
  // Copied first: the readers look for a sidecar beside the design.
  thumbtest::TempFolder folder;
  for (const Sample& sample : kSamples) {
    SCOPED_TRACE(sample.name);
    CThumbDesign design;
    ASSERT_TRUE(thumbtest::LoadSampleCopy(folder, sample.name, design));
    thumbtest::ExpectRandom1Extents(design);
    EXPECT_EQ(design.Colours(), sample.colours);
    EXPECT_GE(design.Stitches(), 40);
  }
}
