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
  // Each size has a drawing area of its own: its corners at the area's corners.
  struct Area {
    int top;
    SewImageSize size;
  } areas[] = {{0, kSewWhole128x90}, {100, kSewWhole48x32}, {150, kSewBlock24x22}, {180, kSew64x48}};
  for (const Area& a : areas) {
    PlotThumbnail(0, a.top, 0xFFFFFF, 0, 0, true);
    PlotThumbnail(a.size.width - 1, a.top + a.size.height - 1, 0xFFFFFF, 0, 0, true);
  }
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
    EXPECT_TRUE(SewBit(*c.image, c.size, c.size.width - 1, c.size.height - 1)) << c.total;
  }
  EXPECT_EQ(static_cast<unsigned char>(b.whole128x90[2]), 0x80);
  // Blocks that did not end yet stay NUL.
  EXPECT_EQ(b.block24x22[1], std::string(68, '\0'));
  // Every drawing area is black again for the next block.
  for (const Area& a : areas) EXPECT_FALSE(Thumbnails().canvas.Pixel(0, a.top)) << a.top;
}

TEST_F(ThumbnailBitmapsTest, BlockImagesHoldTheirBlockAndWholeImagesHoldAll) {
  // Block 1 a square in the top left corner of the design, block 2 one in the
  // bottom right; every size is drawn from the same sketch.
  ThumbnailSketch& sketch = Thumbnails().sketch;
  for (auto [x, y] : {std::pair{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}) sketch.LineTo(x, y);
  sketch.StartBlock(2, 300, 300);
  for (auto [x, y] : {std::pair{400, 300}, {400, 400}, {300, 400}, {300, 300}}) sketch.LineTo(x, y);
  MakeSewPictures(Thumbnails());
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
  EXPECT_EQ(b.block24x22[2], std::string(68, '\0'));  // no third block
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

// The jump from the needle's start to the first stitch is drawn only where the
// needle starts at the picture's centre; a design away from its origin begins
// at its first stitch.
TEST_F(ThumbnailBitmapsTest, LeadingJumpsAreDrawnOnlyFromACentredStart) {
  auto pesBit = [](const std::string& image, int x, int y) {
    return (static_cast<unsigned char>(image[y * 6 + 2 + x / 8]) & (1 << (x % 8))) != 0;
  };
  for (int shift : {0, 1000}) {
    ThumbnailState state;
    state.sketch.LineTo(shift - 50, shift - 50, true);
    state.sketch.LineTo(shift - 100, shift - 100, true);
    for (auto [x, y] : {std::pair{100, -100}, {100, 100}, {-100, 100}, {-100, -100}})
      state.sketch.LineTo(shift + x, shift + y);
    const std::vector<std::string> images = PesPictures(state, 1);
    ASSERT_EQ(images.size(), 2u);
    EXPECT_EQ(images[0], images[1]);
    bool inside = false;  // the way from (15, 15) to the top left corner
    for (int y = 3; y < 26; ++y)
      for (int x = 3; x < 26; ++x) inside = inside || pesBit(images[1], x, y);
    EXPECT_EQ(inside, shift == 0) << shift;
    EXPECT_TRUE(pesBit(images[1], 20, 0)) << shift;           // the square's top and bottom edges,
    EXPECT_TRUE(pesBit(images[1], 20, 28)) << shift;          // the bottom one on the last row but one
  }
}

TEST_F(ThumbnailBitmapsTest, ADesignOfOneStitchShowsAPoint) {
  ThumbnailState state;
  state.sketch.LineTo(40, 40, true);
  state.sketch.LineTo(40, 40);
  MakeSewPictures(state);
  EXPECT_TRUE(AnyBit(state.bitmaps.whole128x90, 2));
  EXPECT_TRUE(AnyBit(state.bitmaps.block24x22[0], 2));
}
