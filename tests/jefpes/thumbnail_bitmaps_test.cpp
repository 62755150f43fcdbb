#include <gtest/gtest.h>

#include "ThumbnailBitmaps.h"

using namespace engine;

namespace {

bool SewBit(const std::string& image, const SewImageSize& size, int x, int y) {
  unsigned char byte = static_cast<unsigned char>(image[2 + y * size.BytesPerRow() + x / 8]);
  return (byte & (0x80 >> (x % 8))) != 0;
}

bool AnyBit(const std::string& image, size_t from) {
  for (size_t i = from; i < image.size(); ++i)
    if (image[i] != 0) return true;
  return false;
}

class ThumbnailBitmapsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearThumbnailBitmaps();
    Thumbnails().canvas.Clear();
  }
};

}  // namespace

TEST_F(ThumbnailBitmapsTest, SewImagesHaveTheirSizesAndHeaders) {
  PlotThumbnail(0, 0, 0xFFFFFF, 0, 0, true);
  PlotThumbnail(127, 89, 0xFFFFFF);
  PackThumbnailBitmaps(2, 2);
  const ThumbnailBitmaps& b = Thumbnails().bitmaps;
  struct Case {
    const std::string* image;
    SewImageSize size;
    int total;
  } cases[] = {{&b.whole48x32, kSewWhole48x32, 194},
               {&b.block24x22[0], kSewBlock24x22, 68},
               {&b.whole64x48, kSew64x48, 386},
               {&b.block64x48[0], kSew64x48, 386},
               {&b.whole128x90, kSewWhole128x90, 1442}};
  for (const auto& c : cases) {
    ASSERT_EQ(static_cast<int>(c.image->size()), c.total);
    EXPECT_EQ(static_cast<unsigned char>((*c.image)[0]), c.size.width / 8);
    EXPECT_EQ(static_cast<unsigned char>((*c.image)[1]), c.size.height);
    EXPECT_TRUE(SewBit(*c.image, c.size, 0, 0)) << c.total;  // leftmost pixel in the top bit
  }
  EXPECT_EQ(static_cast<unsigned char>(b.whole128x90[2]), 0x80);
  EXPECT_TRUE(SewBit(b.whole128x90, kSewWhole128x90, 127, 89));
  // Blocks that did not end yet stay NUL.
  EXPECT_EQ(b.block24x22[1], std::string(68, '\0'));
  // The drawing area is black again for the next block.
  EXPECT_FALSE(Thumbnails().canvas.Pixel(0, 0));
}

TEST_F(ThumbnailBitmapsTest, BlockImagesHoldTheirBlockAndWholeImagesHoldAll) {
  // Block 1 in the top left corner, block 2 in the bottom right.
  PlotThumbnail(2, 2, 0xFFFFFF, 20, 12, false, true);
  PackThumbnailBitmaps(2, 2);
  PlotThumbnail(100, 70, 0xFFFFFF, 120, 80, false, true);
  PackThumbnailBitmaps(3, 2);
  const ThumbnailBitmaps& b = Thumbnails().bitmaps;
  auto topLeft = [](const std::string& img, const SewImageSize& s) {
    for (int y = 0; y < s.height / 2; ++y)
      for (int x = 0; x < s.width / 2; ++x)
        if (SewBit(img, s, x, y)) return true;
    return false;
  };
  auto bottomRight = [](const std::string& img, const SewImageSize& s) {
    for (int y = s.height / 2; y < s.height; ++y)
      for (int x = s.width / 2; x < s.width; ++x)
        if (SewBit(img, s, x, y)) return true;
    return false;
  };
  EXPECT_TRUE(topLeft(b.block24x22[0], kSewBlock24x22));
  EXPECT_FALSE(bottomRight(b.block24x22[0], kSewBlock24x22));
  EXPECT_FALSE(topLeft(b.block24x22[1], kSewBlock24x22));
  EXPECT_TRUE(bottomRight(b.block24x22[1], kSewBlock24x22));
  EXPECT_TRUE(topLeft(b.block64x48[0], kSew64x48));
  EXPECT_FALSE(bottomRight(b.block64x48[0], kSew64x48));
  for (auto [img, size] : {std::pair{&b.whole48x32, kSewWhole48x32}, std::pair{&b.whole64x48, kSew64x48},
                           std::pair{&b.whole128x90, kSewWhole128x90}}) {
    EXPECT_TRUE(topLeft(*img, size)) << size.width;
    EXPECT_TRUE(bottomRight(*img, size)) << size.width;
  }
}

TEST_F(ThumbnailBitmapsTest, BlocksBeyondTwelveGoIntoTheWholeImagesOnly) {
  PlotThumbnail(5, 5, 0xFFFFFF, 0, 0, true);
  PackThumbnailBitmaps(14, 2);  // block 13 ended
  const ThumbnailBitmaps& b = Thumbnails().bitmaps;
  for (const auto& img : b.block24x22) EXPECT_FALSE(AnyBit(img, 0));
  EXPECT_TRUE(AnyBit(b.whole128x90, 2));
}

TEST_F(ThumbnailBitmapsTest, PesImagesPackLeastSignificantBitFirstAndReplace) {
  PlotThumbnail(0, 0, 0xFFFFFF, 0, 0, true);
  PlotThumbnail(9, 0, 0xFFFFFF, 0, 0, true);
  PlotThumbnail(31, 29, 0xFFFFFF, 0, 0, true);
  PackThumbnailBitmaps(1, 1);
  std::string image = PesThumbnailImage(1);
  ASSERT_EQ(image.size(), 180u);
  for (int r = 0; r < 30; ++r) {
    EXPECT_EQ(static_cast<unsigned char>(image[r * 6]), 0x40);
    EXPECT_EQ(static_cast<unsigned char>(image[r * 6 + 1]), r == 29 ? 0x04 : 0x02);
  }
  EXPECT_EQ(static_cast<unsigned char>(image[2]), 0x01);
  EXPECT_EQ(static_cast<unsigned char>(image[3]), 0x02);
  EXPECT_EQ(static_cast<unsigned char>(image[29 * 6 + 5]), 0x80);
  EXPECT_FALSE(Thumbnails().canvas.Pixel(0, 0));  // cleared after packing

  PlotThumbnail(4, 4, 0xFFFFFF, 0, 0, true);
  PackThumbnailBitmaps(1, 1);  // replaced, not combined
  image = PesThumbnailImage(1);
  EXPECT_EQ(static_cast<unsigned char>(image[2]), 0x00);
  EXPECT_EQ(static_cast<unsigned char>(image[4 * 6 + 2]), 0x10);
  // An image never packed is an empty frame.
  std::string blank = PesThumbnailImage(7);
  EXPECT_EQ(static_cast<unsigned char>(blank[0]), 0x40);
  EXPECT_EQ(blank[2], 0);
}
