// Real designs of the 3-byte family written by other programs: each converts
// to QEP with the stitches of random1.csv, and our output of it converts back
// to the same positions.
#include <filesystem>

#include "../engine/SampleBlocks.h"
#include "ConversionSupport.h"

namespace {

using std::string;

const char* const kSamples[] = {
    "random1-me.dst", "random1-wilcom.DST", "random1-ew.dst",    "random1-premier.dst", "random1.dst",
    "random1-me.dsb", "random1-wilcom.DSB", "random1-me.dsz",    "random1-wilcom.DSZ",  "random1-me.ksm",
    "random1-wilcom.KSM", "random1-me.10O", "random1-premier.10o", "random1-wilcom.10O", "random1-me.tap",
    "random1-wilcom.TAP", "random1-me.U01", "random1-wilcom.U01", "random1.u01",
};

class SamplesTest : public ConversionTest {
 protected:
  string CopyOfSample(const string& name) {
    string copy = Path(name);
    std::filesystem::copy_file(string(HOOP_SAMPLES_DIR) + "/" + name, copy);
    return copy;
  }
};

// Each sample sews the csv's stitches as stitches, in its colour blocks, and
// has the csv's ten blocks: random1-wilcom.DSB, .U01 and random1.u01 select a
// needle before the first stitch, random1-wilcom.KSM one after the last, and
// random1-me.dsz selects its needles from the seventh on with 8F, 93 and 93
// before another code; none of these opens a block.
TEST_F(SamplesTest, EachSampleConvertsToQepWithTheCsvStitchesAndBlocks) {
  const sampleblocks::Blocks csv = sampleblocks::SampleCsvBlocks();
  ASSERT_EQ(csv.size(), 10u);
  for (const char* name : kSamples) {
    string qep = Path(string(name) + ".qep");
    ASSERT_EQ(Convert(CopyOfSample(name), qep), 0) << name;
    std::vector<QepRecord> records = QepRecords(qep);
    EXPECT_EQ(sampleblocks::MissingStitches(sampleblocks::StitchBlocks(records), csv), "") << name;
    int changes = 0;
    for (const QepRecord& r : records) changes += r.type == 2 || (r.type >= 23 && r.type <= 30);
    EXPECT_EQ(changes, 9) << name;
    EXPECT_EQ(engine::BytesToInt16(ReadBytes(qep).substr(103, 2)), 10) << name;
  }
}

TEST_F(SamplesTest, OurOutputOfEachSampleConvertsBack) {
  for (const char* name : kSamples) {
    string qep = Path(string(name) + ".qep");
    string extension = std::filesystem::path(name).extension().string();
    string ours = Path("ours" + extension);
    string back = Path("back.qep");
    ASSERT_EQ(Convert(CopyOfSample(name), qep), 0) << name;
    ASSERT_EQ(Convert(qep, ours), 0) << name;
    ASSERT_EQ(Convert(ours, back), 0) << name;
    EXPECT_EQ(StitchPositions(QepRecords(back)), StitchPositions(QepRecords(qep))) << name;
    std::filesystem::remove(Path(name));
  }
}

}  // namespace
