// Every format of this area written from a multi-colour QEP design and read
// back gives the same stitch positions and colour blocks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "OtherFormatsTest.h"

using namespace enginetest;

namespace {

struct Format {
  const char* name;
  int16_t code;
};


const std::string kRedBlueRed("\xFF\x00\x00\x00\x00\xFF\xFF\x00\x00", 9);

// Long stitches (split into jumps and a last piece), jumps, and colour
// changes where the needle stands, each followed by a short stitch.
QepBuilder ThreeColourDesign() {
  QepBuilder b;
  b.Extents(300, 300, 400, 200).Colours(3, kRedBlueRed);
  b.Stitch(10, 0).Stitch(50, -30).Record(1, 200, 100).Record(1, 260, 120).Stitch(270, 110);
  b.Record(2, 270, 110).Stitch(260, 150).Stitch(-100, 200).Stitch(-120, 230).Stitch(-300, -400);
  b.Record(2, -300, -400).Stitch(-290, -380).Stitch(0, 0).Stitch(5, 5).Stitch(-7, 9);
  return b;
}

// Where the needle goes down, by colour block: every stitch but one of no
// length after the last stitch (it sews nothing); a stitch where a jump ends
// brings the needle down there.
using BlockStitches = std::vector<std::vector<std::pair<int, int>>>;
BlockStitches StitchPositions(const std::vector<QepRecord>& body) {
  BlockStitches blocks(1);
  std::optional<std::pair<int, int>> lastStitch;
  for (const auto& r : body) {
    std::pair<int, int> here{r.x, r.y};
    if (r.type == 2) blocks.emplace_back();
    if (r.type == 0 && here != lastStitch) blocks.back().push_back(here);
    if (r.type == 0) lastStitch = here;
  }
  return blocks;
}

}  // namespace

// PES output places the design's centre at the origin and cuts every long move
// in two halves: the read-back stitches are taken relative to the first, and a
// stitch halfway between its neighbours is one of those halves.
BlockStitches AsPesReadsBack(BlockStitches blocks) {
  if (blocks.empty() || blocks[0].empty()) return blocks;
  const std::pair<int, int> first = blocks[0][0];
  std::vector<std::pair<size_t, std::pair<int, int>>> all;
  for (size_t b = 0; b < blocks.size(); ++b)
    for (auto p : blocks[b]) all.push_back({b, {p.first - first.first, p.second - first.second}});
  BlockStitches kept(blocks.size());
  for (size_t i = 0; i < all.size(); ++i) {
    bool half = i > 0 && i + 1 < all.size() &&
                std::abs(2 * all[i].second.first - all[i - 1].second.first - all[i + 1].second.first) <= 1 &&
                std::abs(2 * all[i].second.second - all[i - 1].second.second - all[i + 1].second.second) <= 1;
    if (!half) kept[all[i].first].push_back(all[i].second);
  }
  return kept;
}

BlockStitches RelativeToFirst(BlockStitches blocks) {
  const std::pair<int, int> first = blocks[0][0];
  for (auto& block : blocks)
    for (auto& p : block) p = {p.first - first.first, p.second - first.second};
  return blocks;
}

// design.qep written into the format of the test and read back: every
// block's stitches come back where they were, in three blocks.
class WrittenAndReadBack : public OtherFormatsTest, public ::testing::WithParamInterface<Format> {
 protected:
  void ExpectReadBackAsWritten() {
    std::string written = std::string("design.") + GetParam().name;
    ASSERT_EQ(Convert(engine::kQep, "design.qep", GetParam().code, written), 0) << engine::Module().errorMessage;
    ASSERT_EQ(Convert(GetParam().code, written, engine::kQep, "back.qep"), 0) << engine::Module().errorMessage;
    BlockStitches back = StitchPositions(QepBody(Path("back.qep")));
    BlockStitches design = StitchPositions(QepBody(Path("design.qep")));
    if (GetParam().code == engine::kPes) {
      back = AsPesReadsBack(back);
      design = RelativeToFirst(design);
    }
    EXPECT_EQ(back, design);
    EXPECT_EQ(Int16At(ReadBytes(Path("back.qep")), 103), 3);
  }
};

class RoundTrip : public WrittenAndReadBack {};

TEST_P(RoundTrip, KeepsStitchPositionsAndColourBlocks) {
  ThreeColourDesign().WriteTo(Path("design.qep"));
  ExpectReadBackAsWritten();
}

INSTANTIATE_TEST_SUITE_P(Formats, RoundTrip,
                         ::testing::Values(Format{"ksm", engine::kKsm}, Format{"pes", engine::kPes},
                                           Format{"exp", engine::kExp}, Format{"xxx", engine::kXxx},
                                           Format{"vst", engine::kVst}, Format{"emd", engine::kEmd},
                                           Format{"pcs", engine::kPcs}, Format{"pcm", engine::kPcm},
                                           Format{"vp3", engine::kVp3}, Format{"shv", engine::kShv},
                                           Format{"noext", engine::kNoExtension}),
                         [](const auto& info) { return std::string(info.param.name); });

// Three colours with long travels: inside a block, right after a colour
// change and before one. Every writer our readers share with other programs
// gives it back block by block, no stitch more and none less: a travel lands
// where the next stitch is and sews nothing on its way.
QepBuilder LongTravelDesign() {
  QepBuilder b;
  b.Extents(720, 500, 700, 610).Colours(3, kRedBlueRed);
  b.Stitch(10, 0).Stitch(40, -20).Record(1, 400, 300).Record(1, 700, 600).Stitch(705, 610).Stitch(720, 600);
  b.Record(1, 100, 100).Record(2, 100, 100).Record(1, -500, 600).Stitch(-495, 590).Stitch(-480, 560);
  b.Record(2, -480, 560).Stitch(-470, 550).Record(1, 600, -700).Stitch(610, -690).Stitch(0, 0).Stitch(7, -9);
  return b;
}

class LongTravels : public WrittenAndReadBack {};

TEST_P(LongTravels, ReadBackBlockByBlock) {
  LongTravelDesign().WriteTo(Path("design.qep"));
  ExpectReadBackAsWritten();
}

INSTANTIATE_TEST_SUITE_P(Writers, LongTravels,
                         ::testing::Values(Format{"dst", engine::kDst}, Format{"dsb", engine::kDsb},
                                           Format{"dsz", engine::kDsz}, Format{"ksm", engine::kKsm},
                                           Format{"u01", engine::kUxx}, Format{"pes", engine::kPes},
                                           Format{"xxx", engine::kXxx}, Format{"emd", engine::kEmd},
                                           Format{"vp3", engine::kVp3}, Format{"shv", engine::kShv},
                                           Format{"vip", engine::kVip}, Format{"hus", engine::kHus}),
                         [](const auto& info) { return std::string(info.param.name); });

// A name without extension is padded to three blank letters by its callers,
// and the converter itself adds a lone dot: each names the same file.
TEST_F(OtherFormatsTest, ExtensionlessDesignsAreFoundByTheirPaddedNames) {
  ThreeColourDesign().WriteTo(Path("design.qep"));
  ASSERT_EQ(Convert(engine::kQep, "design.qep", engine::kNoExtension, "PLAIN   "), 0);
  std::string plain = ReadBytes(Path("PLAIN"));
  EXPECT_EQ(plain.substr(0, 2), "1 ");
  EXPECT_EQ(plain[357], '\x01');
  EXPECT_EQ(plain.substr(plain.size() - 5), std::string("\xFF\x18\0\0\0", 5));
  ASSERT_EQ(Convert(engine::kNoExtension, "PLAIN.", engine::kQep, "back.qep"), 0);
  EXPECT_EQ(StitchPositions(QepBody(Path("back.qep"))), StitchPositions(QepBody(Path("design.qep"))));
}

TEST_F(OtherFormatsTest, EmdFromQepOpensWithTheDesignsFirstRecordAndKeepsItsColoursBeside) {
  ThreeColourDesign().WriteTo(Path("design.qep"));
  ASSERT_EQ(Convert(engine::kQep, "design.qep", engine::kEmd, "design.emd"), 0);
  std::string emd = ReadBytes(Path("design.emd"));
  EXPECT_EQ(emd.substr(0, 6), std::string("JEMD0\0", 6));
  // The start mark, then the first stitch: nothing another program would sew at the origin.
  EXPECT_EQ(emd.substr(48, 2), std::string("\x80\x7D", 2));
  EXPECT_NE(emd.substr(50, 2), std::string("\0\0", 2));
  EXPECT_EQ(emd.substr(emd.size() - 2), "\x80\xFD");
  EXPECT_EQ(Int16At(emd, 14), 3);
  EXPECT_EQ(ReadBytes(Path("design.COL")), "3\r\n1,255,0,0\r\n2,0,0,255\r\n3,255,0,0\r\n");
}

TEST_F(OtherFormatsTest, XxxColourChangesInARowStartOneBlock) {
  QepBuilder().Colours(2, kRedBlueRed).Stitch(5, 5).Record(2, 5, 5).Record(2, 5, 5).Stitch(9, 9).WriteTo(Path("two.qep"));
  ASSERT_EQ(Convert(engine::kQep, "two.qep", engine::kXxx, "two.xxx"), 0);
  std::string xxx = ReadBytes(Path("two.xxx"));
  EXPECT_EQ(Int16At(xxx, 39), 2);
  // The colour block follows the records: its second part is where the header says.
  size_t block = xxx.find(std::string("\x7F\x18\0\0\x7F\x7F", 6));
  ASSERT_NE(block, std::string::npos);
  EXPECT_EQ(Int32At(xxx, 252), block + 4);
  EXPECT_EQ(xxx.substr(block + 10, 8), std::string("\0\xFF\0\0\0\0\0\xFF", 8));
}
