// Designs written by other programs convert to QEP with the sample's stitches,
// read as stitches, in the sample's colour blocks (up to where each program
// puts the design's origin).
#include <gtest/gtest.h>

#include <filesystem>

#include "OtherFormatsTest.h"
#include "SampleBlocks.h"

using namespace enginetest;

namespace {

class OtherProgramSamples : public OtherFormatsTest, public ::testing::WithParamInterface<const char*> {};

}  // namespace

TEST_P(OtherProgramSamples, ConvertToQepWithTheSampleStitchesAndBlocks) {
  std::string name = GetParam();
  std::filesystem::copy_file(std::string(HOOP_SAMPLES_DIR) + "/" + name, Path(name));
  ASSERT_EQ(Convert(engine::FormatCodeOfFile(name), name, engine::kQep, "out.qep"), 0) << engine::Module().errorMessage;
  sampleblocks::Blocks expected = sampleblocks::SampleCsvBlocks();
  // That program's file itself goes from stitch 21 straight to stitch 23.
  if (name == "random1-premier.xxx") expected[7].erase(expected[7].begin() + 1);
  EXPECT_EQ(sampleblocks::MissingStitches(sampleblocks::StitchBlocks(QepBody(Path("out.qep"))), expected), "") << name;
  std::string header = ReadBytes(Path("out.qep"));
  EXPECT_EQ(Int16At(header, 103), 10) << name;
}

INSTANTIATE_TEST_SUITE_P(Formats, OtherProgramSamples,
                         ::testing::Values("random1-ew.exp", "random1-me.exp", "random1-premier.exp", "random1.exp",
                                           "random1-wilcom.EXP", "random1-wilcom-bernina.EXP", "random1-ew-+.exp",
                                           "random1-me.xxx", "random1-premier.xxx", "random1.xxx", "random1-wilcom-c.XXX",
                                           "random1-wilcom-s.XXX", "random1-wilcom.EMD", "random1-me.pcs",
                                           "random1-premier.pcs", "random1-wilcom.PCS", "random1-me.pcm",
                                           "random1-me.vp3", "random1-wilcom.VP3", "random1.vp3", "random1-me.shv",
                                           "random1-wilcom.SHV"));
