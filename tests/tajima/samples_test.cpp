// Real designs of the 3-byte family written by other programs: each converts
// to QEP with the stitches of random1.csv, and our output of it converts back
// to the same positions.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "ConversionSupport.h"

namespace {

using std::string;
using Positions = std::vector<std::pair<int, int>>;

const char* const kSamples[] = {
    "random1-me.dst", "random1-wilcom.DST", "random1-ew.dst",    "random1-premier.dst", "random1.dst",
    "random1-me.dsb", "random1-wilcom.DSB", "random1-me.dsz",    "random1-wilcom.DSZ",  "random1-me.ksm",
    "random1-wilcom.KSM", "random1-me.10O", "random1-premier.10o", "random1-wilcom.10O", "random1-me.tap",
    "random1-wilcom.TAP", "random1-me.U01", "random1-wilcom.U01", "random1.u01",
};

// The stitches of random1.csv in 0.1 mm, Y down, and its colour breaks.
struct CsvDesign {
  std::vector<std::pair<double, double>> stitches;
  int colourBreaks = 0;
};

CsvDesign ReadCsv() {
  CsvDesign design;
  std::ifstream in(string(HOOP_SAMPLES_DIR) + "/random1.csv");
  string line;
  while (std::getline(in, line)) {
    if (line.rfind("\"*\"", 0) != 0) continue;
    std::vector<string> fields;
    std::stringstream s(line);
    for (string f; std::getline(s, f, ',');) fields.push_back(f.substr(1, f.size() - 2));
    if (fields[2] == "STITCH") design.stitches.emplace_back(std::stod(fields[3]), std::stod(fields[4]));
    if (fields[2] == "COLOR_BREAK") ++design.colourBreaks;
  }
  return design;
}

// The places the needle is taken to, by stitches, jumps and colour changes,
// a place repeated by the next record counted once. (Programs differ in which
// record brings the needle to a block's first stitch; KSM files of other
// programs also use control codes of their own, so only positions are
// compared.)
Positions NeedlePositions(const std::vector<QepRecord>& records) {
  Positions places;
  for (const QepRecord& r : records) {
    if (r.type > 2) continue;
    if (places.empty() || places.back() != std::make_pair(r.x, r.y)) places.emplace_back(r.x, r.y);
  }
  return places;
}

// Every program places the design somewhere of its own, and some add stitches
// of their own (tie-ins, a stitch at the origin): every stitch of the csv must
// be reached, in order, at the same place relative to the first one, within
// the rounding that each program's moves carry (up to 0.3 mm).
bool SewsInOrder(const Positions& drops, size_t anchor, const CsvDesign& csv) {
  constexpr double kTolerance = 3;
  size_t next = anchor;
  for (const auto& [csvX, csvY] : csv.stitches) {
    double wantX = drops[anchor].first + csvX - csv.stitches[0].first;
    double wantY = drops[anchor].second + csvY - csv.stitches[0].second;
    while (next < drops.size() &&
           (std::abs(drops[next].first - wantX) > kTolerance || std::abs(drops[next].second - wantY) > kTolerance))
      ++next;
    if (next == drops.size()) return false;
    ++next;
  }
  return true;
}

void ExpectFollowsCsv(const Positions& drops, const CsvDesign& csv, const string& name) {
  bool sewn = false;
  for (size_t anchor = 0; anchor < drops.size() && !sewn; ++anchor) sewn = SewsInOrder(drops, anchor, csv);
  EXPECT_TRUE(sewn) << name << ": " << drops.size() << " positions";
}

class SamplesTest : public ConversionTest {
 protected:
  string CopyOfSample(const string& name) {
    string copy = Path(name);
    std::filesystem::copy_file(string(HOOP_SAMPLES_DIR) + "/" + name, copy);
    return copy;
  }
};

TEST_F(SamplesTest, EachSampleConvertsToQepWithTheCsvStitches) {
  CsvDesign csv = ReadCsv();
  ASSERT_EQ(csv.stitches.size(), 30u);
  for (const char* name : kSamples) {
    string qep = Path(string(name) + ".qep");
    ASSERT_EQ(Convert(CopyOfSample(name), qep), 0) << name;
    std::vector<QepRecord> records = QepRecords(qep);
    ExpectFollowsCsv(NeedlePositions(records), csv, name);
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
