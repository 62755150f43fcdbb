// Real designs of the 3-byte family written by other programs: each converts
// to QEP with the stitches of random1.csv, and our output of it converts back
// to the same positions.
#include <filesystem>

#include "../engine/SampleBlocks.h"
#include "ConversionSupport.h"
#include "DesignMembers.h"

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

namespace {

const char* const kDstSamples[] = {"random1-me.dst", "random1-wilcom.DST", "random1-ew.dst", "random1-premier.dst",
                                   "random1.dst"};

// The records of a DST file after its header.
string DstRecords(const string& path) { return ReadBytes(path).substr(512); }

// Empty when both files hold the same records, else the first record that differs.
string FirstDifferentRecord(const string& a, const string& b) {
  string ra = DstRecords(a), rb = DstRecords(b);
  if (ra == rb) return "";
  size_t at = 0;
  while (at < ra.size() && at < rb.size() && ra[at] == rb[at]) ++at;
  return "record " + std::to_string(at / 3 + 1) + " of " + std::to_string(ra.size() / 3) + " and " +
         std::to_string(rb.size() / 3);
}

// A DST converted to DST again, or turned in place, keeps its records: the
// trims the reader marks come back from our trim figure as the same trims.
TEST_F(SamplesTest, DstConvertedTwiceOrTurnedFourTimesKeepsItsRecords) {
  for (const char* name : kDstSamples) {
    string once = Path("once.dst"), twice = Path("twice.dst");
    ASSERT_EQ(engine::ConvertDesign(engine::Module(), CopyOfSample(name), once), 0) << name;
    ASSERT_EQ(engine::ConvertDesign(engine::Module(), once, twice), 0) << name;
    EXPECT_EQ(FirstDifferentRecord(twice, once), "") << name;
    string turned = Path("turned.dst");
    std::filesystem::copy_file(once, turned);
    for (int turn = 1; turn <= 4; ++turn) {
      ASSERT_EQ(engine::TransformDesign(engine::Module(), engine::Transform::RotateCW90, turned, turned), 0) << name;
      if (turn < 4) continue;
      EXPECT_EQ(FirstDifferentRecord(turned, once), "") << name;
      EXPECT_TRUE(ReadBytes(turned).substr(20, 492) == ReadBytes(once).substr(20, 492)) << name << ": header past the label";
    }
    for (const string& file : {Path(name), once, twice, turned}) std::filesystem::remove(file);
    for (const auto& entry : std::filesystem::directory_iterator(Path("")))
      if (entry.path().extension() == ".RGB") std::filesystem::remove(entry.path());
  }
}

}  // namespace
