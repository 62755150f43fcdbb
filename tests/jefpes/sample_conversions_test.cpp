// The real sample files through the converter: to QEP with the design's
// stitches and colours, and our own PES, JEF and SEW output back to QEP with
// the same positions.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "ConversionFixtures.h"
#include "SampleBlocks.h"
#include "SampleDesign.h"
#include "ThreadTables.h"

using namespace fixture;

namespace {

std::vector<sample::Point> Positions(const std::vector<QepRecord>& records) {
  std::vector<sample::Point> out;
  for (const auto& r : records) out.push_back({static_cast<double>(r.x), static_cast<double>(r.y)});
  return out;
}

int ColourChanges(const std::vector<QepRecord>& records) {
  int n = 0;
  for (const auto& r : records) n += r.type == 2;
  return n;
}

// Copies a sample beside nothing of the real folder and converts it to QEP.
std::string SampleToQep(const TempFolder& dir, const std::string& name) {
  const std::string copy = dir / name;
  std::filesystem::copy_file(sample::Path(name), copy);
  const std::string qep = dir / (name + ".qep");
  EXPECT_EQ(Convert(copy, qep), 0) << name;
  return qep;
}

}  // namespace

TEST(SampleConversions, EverySampleConvertsToQepWithItsStitchesAndColours) {
  struct Case {
    const char* name;
    size_t firstStitch;  // stitches the program left out of its file
    int colourChanges;
  } cases[] = {
      {"random1.jef", 0, 9},           {"random1-ew.jef", 0, 9},          {"random1-janome.jef", 2, 9},
      {"random1-me.jef", 0, 9},        {"random1-premier.jef", 0, 9},     {"random1-me.sew", 0, 9},
      {"random1-wilcom.SEW", 0, 9},
  };
  for (const auto& c : cases) {
    TempFolder dir;
    const std::string qep = SampleToQep(dir, c.name);
    const auto records = ReadQep(qep);
    EXPECT_EQ(sample::Mismatch(Positions(records), c.firstStitch), "") << c.name;
    EXPECT_EQ(ColourChanges(records), c.colourChanges) << c.name;
    const std::string header = ReadFile(qep);
    EXPECT_EQ(engine::BytesToInt16(header.substr(103, 2)), c.colourChanges + 1) << c.name;
  }
}

// PES samples are read through their PEC part: each sews the csv's stitches
// as stitches in its colour blocks, with what a writer's own file forces.
TEST(SampleConversions, EveryPesSampleSewsTheCsvStitchesInItsBlocks) {
  using sampleblocks::Allowance;
  const std::pair<const char*, Allowance> cases[] = {
      {"random1.pes", Allowance::None},
      {"random1-ew.pes", Allowance::None},
      {"random1-premier-v6.pes", Allowance::None},
      {"random1-premier-v9.pes", Allowance::None},
      {"random1-wilcom-v1.PES", Allowance::None},
      {"random1-wilcom-v4.PES", Allowance::None},
      {"random1-wilcom-v5.PES", Allowance::None},
      {"random1-wilcom-v6.PES", Allowance::None},
      // Brother reaches each block's first stitch by a trim-flagged jump and
      // sews on from where it ends.
      {"random1-brother-v1.pes", Allowance::JumpsBeforeFirstStitch},
      {"random1-brother-v2.pes", Allowance::JumpsBeforeFirstStitch},
      {"random1-brother-v3.pes", Allowance::JumpsBeforeFirstStitch},
      {"random1-brother-v4.pes", Allowance::JumpsBeforeFirstStitch},
      {"random1-brother-v5.pes", Allowance::JumpsBeforeFirstStitch},
      {"random1-brother-v6.pes", Allowance::JumpsBeforeFirstStitch},
      // This writer puts the jump flag on every long-form move, its stitches too.
      {"random1-me.pes", Allowance::JumpsAsStitches},
      // These PEC parts hold one colour (count byte 0, no colour change): the
      // blocks are only in the PES part.
      {"random1-premier-v2.pes", Allowance::OneBlock},
      {"random1-premier-v4.pes", Allowance::OneBlock},
      {"random1-premier-v10.pes", Allowance::OneBlock},
  };
  const sampleblocks::Blocks csv = sampleblocks::SampleCsvBlocks();
  for (const auto& [name, allowance] : cases) {
    TempFolder dir;
    const std::string qep = SampleToQep(dir, name);
    const auto records = ReadQep(qep);
    const sampleblocks::Blocks want = allowance == Allowance::OneBlock ? sampleblocks::OneBlock(csv) : csv;
    EXPECT_EQ(sampleblocks::MissingStitches(sampleblocks::StitchBlocks(records, allowance), want), "") << name;
    const int blocks = allowance == Allowance::OneBlock ? 1 : 10;
    EXPECT_EQ(ColourChanges(records), blocks - 1) << name;
    EXPECT_EQ(engine::BytesToInt16(ReadFile(qep).substr(103, 2)), blocks) << name;
  }
}

TEST(SampleConversions, CatalogueColoursBecomeTheQepPalette) {
  TempFolder dir;
  const std::string jef = ReadFile(sample::Path("random1.jef"));
  const std::string qep = SampleToQep(dir, "random1.jef");
  const std::string header = ReadFile(qep);
  for (int i = 0; i < 10; ++i) {
    const int number = Byte(jef, 116 + 4 * i);
    const threads::ThreadColour* t = threads::FindThread(threads::JefThreads, number);
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Byte(header, 113 + 3 * i), t->red) << i;
    EXPECT_EQ(Byte(header, 114 + 3 * i), t->green) << i;
    EXPECT_EQ(Byte(header, 115 + 3 * i), t->blue) << i;
  }

  for (const char* name : {"random1-me.sew", "random1-wilcom.SEW"}) {
    const std::string sew = ReadFile(sample::Path(name));
    const std::string sewHeader = ReadFile(SampleToQep(dir, name));
    for (int i = 0; i < 10; ++i) {
      const threads::ThreadColour* t = threads::FindThread(threads::JefThreads, Byte(sew, 2 + 2 * i));
      ASSERT_NE(t, nullptr) << name << " " << i;
      EXPECT_EQ(Byte(sewHeader, 113 + 3 * i), t->red) << name << " " << i;
      EXPECT_EQ(Byte(sewHeader, 115 + 3 * i), t->blue) << name << " " << i;
    }
  }

  const std::string pesQep = SampleToQep(dir, "random1-brother-v1.pes");
  const std::string pes = ReadFile(dir / "random1-brother-v1.pes");
  const size_t pec = Byte(pes, 8) | Byte(pes, 9) << 8 | Byte(pes, 10) << 16;
  const std::string pesHeader = ReadFile(pesQep);
  for (int i = 0; i < 10; ++i) {
    const threads::ThreadColour* t = threads::FindThread(threads::PecThreads, Byte(pes, pec + 49 + i));
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(Byte(pesHeader, 113 + 3 * i), t->red) << i;
  }
}

// The sample's stitches as a QEP design, scaled to fit SEW's 90 mm hoop.
QepDesign ScaledSample(double scale) {
  QepDesign d;
  int x = 0, y = 0;
  for (const sample::Row& row : sample::Rows()) {
    if (!row.colourBreak) {
      x = static_cast<int>(std::lround(row.at.x * scale));
      y = static_cast<int>(std::lround(row.at.y * scale));
    }
    d.records.push_back({row.colourBreak ? 2 : 0, x, y});
  }
  d.records.pop_back();  // the last break ends the design
  return d;
}

TEST(SampleConversions, OurOutputReadsBackWithTheSamePositions) {
  const std::pair<const char*, bool> cases[] = {{"pes", false}, {"jef", false}, {"sew", true}, {"pes", true},
                                                {"jef", true}};
  for (const auto& [ext, scaled] : cases) {
    TempFolder dir;
    std::string qep;
    if (scaled) {
      qep = dir / "scaled.qep";
      WriteQep(qep, ScaledSample(0.9));
    } else {
      qep = SampleToQep(dir, "random1-brother-v1.pes");
    }
    const std::string out = dir / (std::string("again.") + ext);
    ASSERT_EQ(Convert(qep, out), 0) << ext;
    const std::string back = dir / "back.qep";
    ASSERT_EQ(Convert(out, back), 0) << ext;
    EXPECT_EQ(SameNeedlePositions(ReadQep(qep), ReadQep(back)), "") << ext << scaled;
    EXPECT_EQ(ColourChanges(ReadQep(back)), 9) << ext << scaled;
  }
}
