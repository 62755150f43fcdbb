// The readers of the compressed containers HUS and VIP.
#include <gtest/gtest.h>

#include "DesignFiles.h"
#include "HusVipDesign.h"
#include "ThreadColours.h"
#include "VipColourKey.h"

using namespace thumb;
using readertest::BlockColour;
using readertest::FileBytes;
using readertest::LoadBytes;
using readertest::PackedDesign;
using readertest::PackedStitch;

namespace {

const std::string kNoThread(2, '\0');
constexpr int kStitch = 0x80, kJump = 0x81, kChange = 0x84, kEnd = 0x90, kOther = 0x82;

// A plain VIP colour table scrambled as VIP writers do (the key from its
// first byte again after the 400th).
std::string ScrambleVip(const std::string& plain) {
  std::string out(plain.size(), '\0');
  uint8_t previous = 0;
  for (size_t i = 0; i < plain.size(); ++i) {
    previous = static_cast<uint8_t>(plain[i]) ^ threads::VipColourKey[i % 400] ^ previous;
    out[i] = static_cast<char>(previous);
  }
  return out;
}

TEST(PackedReadersTest, HusBlocksTakeTheThreadsInTurn) {
  thumbtest::TempFolder folder;
  std::vector<PackedStitch> stitches = {
      {kStitch, 10, 0}, {kStitch, 0, 10}, {kChange, 5, 5}, {kStitch, 10, 0}, {kJump, 0, 20},
      {kChange, 0, 0},  {kStitch, 1, 1},  {kEnd, 0, 0}};
  std::string threads = FileBytes().Le16(3).Le16(12).Le16(28).Str();
  CThumbDesign design;
  ASSERT_EQ(LoadBytes(design, folder, "a.hus", PackedDesign(false, stitches, threads, 3)), 0);
  ASSERT_EQ(design.Colours(), 3);
  EXPECT_EQ(design.NeedleChanges(), 2);
  EXPECT_EQ(BlockColour(design, 1), HusThreadColour(3));
  EXPECT_EQ(BlockColour(design, 2), HusThreadColour(12));
  EXPECT_EQ(BlockColour(design, 3), HusThreadColour(28));
  EXPECT_EQ(design.BlockPointCount(1), 3);  // the change is the block's last stitch
  EXPECT_EQ(design.Stitches(), 8);
  EXPECT_EQ(design.DesignWidth(), 26);
  EXPECT_EQ(design.DesignHeight(), 36);
  // From the centre (-13, -18), Y turned.
  EXPECT_EQ(design.Blocks()[0].points[0].x, -3);
  EXPECT_EQ(design.Blocks()[0].points[1].y, 8);
}

TEST(PackedReadersTest, VipDrawsOnlyItsStitchAttributes) {
  thumbtest::TempFolder folder;
  std::vector<PackedStitch> stitches = {{kStitch, 10, 0}, {kOther, 50, 50}, {kStitch, 0, 10}, {kEnd, 0, 0}};
  std::string colours = ScrambleVip(FileBytes().Bytes({1, 2, 3, 0}).Str());
  CThumbDesign vip, hus;
  ASSERT_EQ(LoadBytes(vip, folder, "a.vip", PackedDesign(true, stitches, colours, 1)), 0);
  ASSERT_EQ(LoadBytes(hus, folder, "a.hus", PackedDesign(false, stitches, kNoThread, 1)), 0);
  EXPECT_EQ(vip.BlockPointCount(1), 3);
  EXPECT_EQ(hus.BlockPointCount(1), 4);
  EXPECT_EQ(vip.Blocks()[0].points[1].x - vip.Blocks()[0].points[0].x, 0);  // 0x82 did not move
  EXPECT_EQ(BlockColour(vip, 1), Rgb(1, 2, 3));
}

TEST(PackedReadersTest, AnOpeningChangeIsSteppedOver) {
  thumbtest::TempFolder folder;
  std::vector<PackedStitch> stitches = {{kChange, 1, 0}, {kStitch, 2, 0}, {kStitch, 4, 0},
                                        {kStitch, 8, 0}, {kStitch, 16, 0}, {kEnd, 0, 0}};
  std::string colours = ScrambleVip(FileBytes().Bytes({1, 1, 1, 0, 2, 2, 2, 0}).Str());
  CThumbDesign vip, hus;
  ASSERT_EQ(LoadBytes(vip, folder, "b.vip", PackedDesign(true, stitches, colours, 2)), 0);
  ASSERT_EQ(LoadBytes(hus, folder, "b.hus", PackedDesign(false, stitches, FileBytes().Le16(0).Le16(5).Str(), 2)), 0);
  EXPECT_EQ(vip.BlockPointCount(1), 3);  // from stitch 3
  EXPECT_EQ(hus.BlockPointCount(1), 5);  // from stitch 1
  EXPECT_EQ(vip.NeedleChanges(), 1);
  EXPECT_EQ(BlockColour(vip, 1), Rgb(2, 2, 2));
  EXPECT_EQ(BlockColour(hus, 1), HusThreadColour(5));  // the thread at 44
}

TEST(PackedReadersTest, VipTablesPastFourHundredBytesUseTheExtraEntry) {
  std::string plain = UnscrambleVipColourTable(std::string(404, '\0'));
  for (size_t k = 0; k < 400; ++k) ASSERT_EQ(static_cast<uint8_t>(plain[k]), threads::VipColourKey[k]);
  EXPECT_EQ(static_cast<uint8_t>(plain[400]), 0);  // the 401st entry
  for (size_t k = 401; k < 404; ++k)
    EXPECT_EQ(static_cast<uint8_t>(plain[k]), threads::VipColourKey[k - 400]);
  // Up to 400 bytes the control and the writers agree.
  std::string table;
  for (int i = 0; i < 400; ++i) table.push_back(static_cast<char>(i * 7));
  EXPECT_EQ(UnscrambleVipColourTable(ScrambleVip(table)), table);
}

// Every section holds one byte a stitch the header counts: a section shorter
// or longer than the count, or a count no design holds, is damage, refused
// as the engine refuses to convert it.
TEST(PackedReadersTest, AHeaderCountThatDisagreesWithTheSectionsIsRefused) {
  thumbtest::TempFolder folder;
  readertest::PackedExtents extents{0, 0, 30, 12};
  const std::string six(6, static_cast<char>(kStitch)), moves(6, '\x05');
  struct Case {
    const char* what;
    int64_t claimed;
    std::string ySection;
    int32_t result;
  };
  for (const Case& k : std::vector<Case>{{"all agree", 6, std::string(6, '\x03'), 0},
                                          {"a short Y section", 6, std::string(4, '\x03'), -2},
                                          {"a longer Y section", 6, std::string(7, '\x03'), -2},
                                          {"fewer claimed", 5, std::string(6, '\x03'), -2},
                                          {"billions claimed", 0xFFFFFFFF, std::string(6, '\x03'), -2}}) {
    std::string sections[3] = {six, moves, k.ySection};
    CThumbDesign design;
    EXPECT_EQ(LoadBytes(design, folder, "c.hus", readertest::PackedFile(false, k.claimed, extents, sections, kNoThread, 1)),
              k.result)
        << k.what;
    if (k.result == 0) {
      EXPECT_EQ(design.Stitches(), 6) << k.what;
    }
  }
}

}  // namespace
