// A QEP design of three colours, converted by the engine into each format
// these readers serve, loads with the size and the colour blocks the engine
// wrote, and draws a picture that covers the QEP design's own.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "DesignFiles.h"
#include "DesignMembers.h"
#include "EngineTestSupport.h"
#include "LookupTables.h"
#include "RasterCanvas.h"
#include "StitchConvert.h"

using namespace thumb;
using enginetest::QepBuilder;

namespace {

constexpr ThumbColour kWhite = 0xFFFFFF;
constexpr int32_t kCanvasPixels = 240;
constexpr int16_t kBlocks = 3;
const ThumbColour kPalette[kBlocks] = {Rgb(200, 30, 30), Rgb(30, 160, 60), Rgb(40, 60, 200)};

struct Point {
  int x, y;  // 0.1 mm, Y grows downwards
};

// Three runs of short stitches around the origin, as designs read from other
// files lie, none of them symmetric, so that a turned or mirrored picture does
// not cover the original. Each colour change stands where the block before
// it ended.
std::vector<std::vector<Point>> DesignBlocks() {
  std::vector<std::vector<Point>> blocks(kBlocks);
  for (int i = 1; i <= 10; ++i) blocks[0].push_back({30 * i - 100, i % 2 == 0 ? -125 : -65});
  for (int i = 1; i <= 10; ++i) blocks[1].push_back({i % 2 == 0 ? 200 : 160, 25 * i - 125});
  for (int i = 1; i <= 10; ++i) blocks[2].push_back({200 - 40 * i, 125 - 15 * i});
  return blocks;
}

struct Extents {
  int minX = 0, maxX = 0, minY = 0, maxY = 0;  // the start point lies inside
};

Extents DesignExtents() {
  Extents e;
  for (const auto& block : DesignBlocks())
    for (const Point& p : block) {
      e.minX = std::min(e.minX, p.x), e.maxX = std::max(e.maxX, p.x);
      e.minY = std::min(e.minY, p.y), e.maxY = std::max(e.maxY, p.y);
    }
  return e;
}

// The design as the engine writes a QEP file: the header's extent texts and
// the centre offsets that put the middle of the extents at the origin.
std::string SourceQep() {
  const Extents e = DesignExtents();
  std::string palette;
  for (ThumbColour c : kPalette)
    for (int shift : {0, 8, 16}) palette.push_back(static_cast<char>((c >> shift) & 0xFF));
  QepBuilder qep;
  qep.Extents(e.maxX, -e.minX, -e.minY, e.maxY).Colours(kBlocks, palette);
  const auto blocks = DesignBlocks();
  for (size_t k = 0; k < blocks.size(); ++k) {
    if (k > 0) qep.Record(engine::kColourChange, blocks[k - 1].back().x, blocks[k - 1].back().y);
    for (const Point& p : blocks[k]) qep.Stitch(p.x, p.y);
  }
  std::string bytes = qep.Bytes();
  bytes.replace(499, 2, engine::Int16ToBytes((-e.minX - e.maxX) / 2));
  bytes.replace(501, 2, engine::Int16ToBytes((e.maxY + e.minY) / 2));
  bytes.replace(503, 8, std::string(8, '\0'));
  return bytes;
}

// Which pixels the design draws in a square control, with no border.
struct Mask {
  std::vector<bool> drawn = std::vector<bool>(kCanvasPixels * kCanvasPixels, false);
  int count = 0;
  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < kCanvasPixels && y < kCanvasPixels && drawn[y * kCanvasPixels + x];
  }
};

Mask Render(CThumbDesign& design) {
  design.SetDrawMode(1);
  design.SetBorderSize(0);
  design.SetBackColor(kWhite);
  RasterCanvas canvas(kCanvasPixels, kCanvasPixels);
  design.DrawDesign(canvas, {0, 0, kCanvasPixels, kCanvasPixels});
  Mask mask;
  for (int y = 0; y < kCanvasPixels; ++y)
    for (int x = 0; x < kCanvasPixels; ++x)
      if (canvas.Pixel(x, y) != kWhite) mask.drawn[y * kCanvasPixels + x] = true, ++mask.count;
  return mask;
}

// Pixels of `original` with no pixel of `copy` at most one pixel away: the
// formats split and round moves differently, which shifts a line by a pixel.
int Uncovered(const Mask& original, const Mask& copy) {
  int missing = 0;
  for (int y = 0; y < kCanvasPixels; ++y)
    for (int x = 0; x < kCanvasPixels; ++x) {
      if (!original.At(x, y)) continue;
      bool near = false;
      for (int dy = -1; dy <= 1 && !near; ++dy)
        for (int dx = -1; dx <= 1 && !near; ++dx) near = copy.At(x + dx, y + dy);
      missing += !near;
    }
  return missing;
}

struct Target {
  const char* extension;
  bool keepsRgb;  // the file (or its ColFile) holds the design's own RGB values
};

const Target kTargets[] = {
    {"vst", true},  {"qep", true},  {"xxx", true},  {"jef", false}, {"sew", false},
    {"emd", true},  {"vp3", true},  {"pes", false}, {"pcm", false}, {"pcs", true},
    {"shv", false}, {"hus", false}, {"vip", true},
};

class EngineDesignsTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    setenv("APPDATA", folder_.c_str(), 1);
    engine::FillLookupTables();
  }
  void TearDown() override {
    engine::ClearLookupTables();
    unsetenv("APPDATA");
    EngineTest::TearDown();
  }
};

TEST_F(EngineDesignsTest, EveryFormatTheEngineWritesLoadsAsTheQepDesign) {
  enginetest::WriteBytes(Path("source.qep"), SourceQep());
  CThumbDesign source;
  ASSERT_EQ(source.LoadThumbDesign(Path("source.qep")), 0);
  const Extents e = DesignExtents();
  ASSERT_EQ(source.DesignWidth(), e.maxX - e.minX);
  ASSERT_EQ(source.DesignHeight(), e.maxY - e.minY);
  ASSERT_EQ(source.Colours(), kBlocks);
  const Mask original = Render(source);
  ASSERT_GT(original.count, 100);

  for (const Target& target : kTargets) {
    SCOPED_TRACE(target.extension);
    const std::string path = Path(std::string("design-") + target.extension + "." + target.extension);
    ASSERT_EQ(engine::ConvertDesign(engine::Module(), Path("source.qep"), path), 0) << engine::Module().errorMessage;
    CThumbDesign design;
    ASSERT_EQ(design.LoadThumbDesign(path), 0);
    EXPECT_EQ(design.DesignWidth(), source.DesignWidth());
    EXPECT_EQ(design.DesignHeight(), source.DesignHeight());
    EXPECT_EQ(design.Colours(), kBlocks);
    EXPECT_EQ(design.NeedleChanges(), kBlocks - 1);
    for (int16_t n = 1; target.keepsRgb && n <= kBlocks; ++n)
      EXPECT_EQ(readertest::BlockColour(design, n), kPalette[n - 1]) << "block " << n;
    const Mask picture = Render(design);
    EXPECT_EQ(Uncovered(original, picture), 0) << picture.count << " pixels drawn, " << original.count
                                               << " in the QEP design";
  }
}

}  // namespace

namespace {

// Extents as the engine reads the same file (through QEP).
struct EngineExtents {
  int minX = 0, maxX = 0, minY = 0, maxY = 0;
};
EngineExtents StitchExtentsOf(const std::vector<enginetest::QepRecord>& records) {
  EngineExtents e{1 << 20, -(1 << 20), 1 << 20, -(1 << 20)};
  for (const auto& r : records) {
    if (r.type != 0) continue;
    e.minX = std::min(e.minX, r.x), e.maxX = std::max(e.maxX, r.x);
    e.minY = std::min(e.minY, r.y), e.maxY = std::max(e.maxY, r.y);
  }
  return e;
}

}  // namespace

// A small design away from the origin: the thumbnail's size is the design's,
// not that of the coordinates' origin (PCS, PCM) or of the file's origin
// before the start jump (SEW).
TEST_F(EngineDesignsTest, ExtentsComeFromTheDesignsOwnPoints) {
  QepBuilder b;
  b.Extents(260, -200, 230, -180).Colours(2, std::string("\xFF\0\0\0\0\xFF", 6));
  b.Stitch(200, 180).Stitch(260, 200).Stitch(230, 230).Record(2, 230, 230).Stitch(200, 220).Stitch(240, 190);
  b.WriteTo(Path("small.qep"));
  for (const char* extension : {"pcs", "pcm", "sew"}) {
    SCOPED_TRACE(extension);
    const std::string path = Path(std::string("small.") + extension);
    ASSERT_EQ(engine::ConvertDesign(engine::Module(), Path("small.qep"), path), 0) << engine::Module().errorMessage;
    CThumbDesign design;
    ASSERT_EQ(design.LoadThumbDesign(path), 0);
    EXPECT_NEAR(design.DesignWidth(), 60, 1);
    EXPECT_NEAR(design.DesignHeight(), 50, 1);
    EXPECT_EQ(design.Colours(), 2);
  }
}

// The engine writes a colour change to thread 0 with zero coordinate bytes:
// it is a change, not the end of the design.
TEST_F(EngineDesignsTest, PcmColourChangeToThreadZeroIsNoEnd) {
  QepBuilder b;
  b.Extents(100, 100, 100, 100).Colours(3, std::string("\xFF\xFF\0\0\0\0\xFF\0\0", 9));
  b.Stitch(0, 0).Stitch(50, 50).Record(2, 50, 50).Stitch(-50, 50).Stitch(-60, -40).Record(2, -60, -40);
  b.Stitch(60, -40).Stitch(90, 0);
  b.WriteTo(Path("black.qep"));
  ASSERT_EQ(engine::ConvertDesign(engine::Module(), Path("black.qep"), Path("black.pcm")), 0);
  const std::string pcm = enginetest::ReadBytes(Path("black.pcm"));
  ASSERT_NE(pcm.find(std::string("\0\0\0\0\0\0\0\0\x03", 9)), std::string::npos);  // the change to thread 0
  CThumbDesign design;
  ASSERT_EQ(design.LoadThumbDesign(Path("black.pcm")), 0);
  EXPECT_EQ(design.Colours(), 3);
  EXPECT_EQ(design.NeedleChanges(), 2);
  EXPECT_EQ(design.DesignWidth(), 150);
}

// A PES design is placed where the engine reads it: the start point of the
// stitch header applies, so a design the engine has centred shows centred.
TEST_F(EngineDesignsTest, PesPositionsAreWhereTheEngineReadsThem) {
  std::filesystem::copy_file(std::string(HOOP_SAMPLES_DIR) + "/random1.pes", Path("random1.pes"));
  ASSERT_EQ(engine::TransformDesign(engine::Module(), engine::Transform::Centre, Path("random1.pes"), Path("random1.pes")), 0)
      << engine::Module().errorMessage;
  ASSERT_EQ(engine::ConvertDesign(engine::Module(), Path("random1.pes"), Path("read.qep")), 0);
  const EngineExtents e = StitchExtentsOf(enginetest::QepBody(Path("read.qep")));
  CThumbDesign design;
  ASSERT_EQ(design.LoadThumbDesign(Path("random1.pes")), 0);
  EXPECT_NEAR(design.MinX(), e.minX, 1);
  EXPECT_NEAR(design.MaxX(), e.maxX, 1);
  EXPECT_NEAR(design.MinY(), e.minY, 1);
  EXPECT_NEAR(design.MaxY(), e.maxY, 1);
  EXPECT_LE(std::abs(std::abs(design.MinX()) - std::abs(design.MaxX())), 1);
  EXPECT_LE(std::abs(std::abs(design.MinY()) - std::abs(design.MaxY())), 1);
}

// Every real sample loads with as many colours as the engine reads from it
// into QEP: ten, as the design has, but for the PES files of one writer that
// hold it in one colour.
TEST_F(EngineDesignsTest, EverySampleHasTheEnginesColourCount) {
  namespace fs = std::filesystem;
  int compared = 0;
  for (const fs::directory_entry& entry : fs::directory_iterator(HOOP_SAMPLES_DIR)) {
    const std::string name = entry.path().filename().string();
    const std::string extension = entry.path().extension().string();
    if (extension.empty() || extension == ".csv" || extension == ".png" || extension == ".md") continue;
    SCOPED_TRACE(name);
    const std::string copy = Path(name);
    fs::copy_file(entry.path(), copy, fs::copy_options::overwrite_existing);
    ASSERT_EQ(engine::StitchConvertFiles(engine::Module(), copy, Path("read.qep")), 0) << engine::Module().errorMessage;
    const int16_t engineColours = enginetest::Int16At(enginetest::ReadBytes(Path("read.qep")), 103);
    CThumbDesign design;
    ASSERT_EQ(design.LoadThumbDesign(copy), 0);
    EXPECT_EQ(design.Colours(), engineColours);
    const bool oneColour = name.find("premier-v") != std::string::npos && name.find("v6") == std::string::npos &&
                           name.find("v9") == std::string::npos;
    EXPECT_EQ(engineColours, oneColour ? 1 : 10);
    ++compared;
  }
  EXPECT_GE(compared, 70);
}
