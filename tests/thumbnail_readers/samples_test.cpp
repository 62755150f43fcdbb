// Real designs written by other programs load with the extents of the design
// they hold (random1.csv, in 0.1 mm), its ten colour blocks and, where the
// file keeps the design's own RGB values, its colours.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "DesignBytes.h"
#include "DesignFiles.h"
#include "HusVipDesign.h"
#include "SampleDesigns.h"

using namespace thumb;
namespace fs = std::filesystem;

namespace {

constexpr int16_t kRandom1Blocks = 10;
// random1 has 40 stitches; Brother's PES files hold the fewest moves, 29.
constexpr int32_t kFewestStitches = 29;
const ThumbColour kRandom1Colours[kRandom1Blocks] = {
    Rgb(0x5d, 0x72, 0x7e), Rgb(0x6a, 0x56, 0x97), Rgb(0x50, 0x22, 0xc1), Rgb(0xa3, 0xe7, 0x5b),
    Rgb(0xb0, 0xa2, 0xf6), Rgb(0xe8, 0x57, 0x42), Rgb(0xa3, 0xfd, 0x56), Rgb(0x4f, 0x3e, 0x6a),
    Rgb(0xd6, 0x95, 0x3a), Rgb(0xe0, 0xe1, 0x26)};

struct Sample {
  const char* name;
  int16_t blocks = kRandom1Blocks;  // these PES files hold the design in one colour
  bool ownColours = false;          // the file keeps the design's RGB values
};

const Sample kSamples[] = {
    {"random1.pes"}, {"random1-ew.pes"}, {"random1-me.pes"},
    {"random1-brother-v1.pes"}, {"random1-brother-v2.pes"}, {"random1-brother-v3.pes"},
    {"random1-brother-v4.pes"}, {"random1-brother-v5.pes"}, {"random1-brother-v6.pes"},
    {"random1-premier-v2.pes", 1}, {"random1-premier-v4.pes", 1}, {"random1-premier-v10.pes", 1},
    {"random1-premier-v6.pes"}, {"random1-premier-v9.pes"},
    {"random1-wilcom-v1.PES"}, {"random1-wilcom-v4.PES"}, {"random1-wilcom-v5.PES"},
    {"random1-wilcom-v6.PES"},
    {"random1.jef"}, {"random1-ew.jef"}, {"random1-janome.jef"}, {"random1-me.jef"},
    {"random1-premier.jef"}, {"random1-me.sew"}, {"random1-wilcom.SEW"},
    {"random1.xxx", kRandom1Blocks, true}, {"random1-me.xxx"}, {"random1-premier.xxx"},
    {"random1-wilcom-c.XXX"}, {"random1-wilcom-s.XXX"}, {"random1-wilcom.EMD"},
    {"random1.vp3", kRandom1Blocks, true}, {"random1-me.vp3"}, {"random1-wilcom.VP3"},
    {"random1-me.pcm"}, {"random1-me.pcs"}, {"random1-premier.pcs"}, {"random1-wilcom.PCS"},
    {"random1-me.shv"}, {"random1-wilcom.SHV"},
    {"random1-me.hus"}, {"random1-premier.hus"}, {"random1-wilcom.HUS"},
    {"random1-me.vip"}, {"random1-premier.vip"}, {"random1-wilcom.VIP"},
};

std::string ReadFile(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

TEST(ReaderSamplesTest, LoadWithTheDesignsExtentsAndBlocks) {
  // Copied first: the readers look for sidecars beside the design.
  thumbtest::TempFolder folder;
  for (const Sample& sample : kSamples) {
    SCOPED_TRACE(sample.name);
    CThumbDesign design;
    ASSERT_TRUE(thumbtest::LoadSampleCopy(folder, sample.name, design));
    thumbtest::ExpectRandom1Extents(design);
    EXPECT_EQ(design.Colours(), sample.blocks);
    EXPECT_EQ(design.NeedleChanges(), sample.blocks - 1);
    EXPECT_GE(design.Stitches(), kFewestStitches);
    if (!sample.ownColours) continue;
    for (int16_t n = 1; n <= kRandom1Blocks; ++n)
      EXPECT_EQ(readertest::BlockColour(design, n), kRandom1Colours[n - 1]) << "block " << n;
  }
}

// Real VIP files end every colour entry with a zero byte: with the shared key
// those bytes come out as 0.
TEST(ReaderSamplesTest, VipColourTablesUnscrambleToZeroEndedEntries) {
  for (const char* name : {"random1-me.vip", "random1-premier.vip", "random1-wilcom.VIP"}) {
    SCOPED_TRACE(name);
    std::string bytes = ReadFile(fs::path(HOOP_SAMPLES_DIR) / name);
    DesignBytes file(bytes);
    int32_t colours = file.U16(8);
    ASSERT_EQ(colours, kRandom1Blocks);
    std::string plain = UnscrambleVipColourTable(file.Slice(46, 4 * colours));
    for (int32_t k = 0; k < colours; ++k) EXPECT_EQ(plain[4 * k + 3], '\0') << "colour " << k;
  }
}

// A real VIP file draws its blocks in the colours its writer gave the same
// design's VP3 file.
TEST(ReaderSamplesTest, VipSamplesHaveTheirWritersVp3Colours) {
  thumbtest::TempFolder folder;
  const std::pair<const char*, const char*> pairs[] = {{"random1-me.vip", "random1-me.vp3"},
                                                       {"random1-wilcom.VIP", "random1-wilcom.VP3"}};
  for (const auto& [vipName, vp3Name] : pairs) {
    SCOPED_TRACE(vipName);
    CThumbDesign vip, vp3;
    ASSERT_TRUE(thumbtest::LoadSampleCopy(folder, vipName, vip));
    ASSERT_TRUE(thumbtest::LoadSampleCopy(folder, vp3Name, vp3));
    ASSERT_EQ(vip.Colours(), kRandom1Blocks);
    for (int16_t n = 1; n <= kRandom1Blocks; ++n)
      EXPECT_EQ(readertest::BlockColour(vip, n), readertest::BlockColour(vp3, n)) << "block " << n;
  }
}

}  // namespace
