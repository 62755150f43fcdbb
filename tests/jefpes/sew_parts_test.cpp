/*
 * Builds a SEW header from marked thumbnail images and checks where each field and image lands in
 * its 7544 bytes.
 */
#include <gtest/gtest.h>

#include "ByteHelpers.h"
#include "sew.h"

using namespace engine;

TEST(SewParts, HeaderHoldsCountsThreadsSizesAndImages) {
  ClearThumbnailBitmaps();
  ThumbnailBitmaps images = Thumbnails().bitmaps;
  images.whole48x32[2] = '\x81';
  images.block24x22[1][5] = '\x11';
  images.block64x48[0][3] = '\x22';
  images.whole128x90[1441] = '\x33';
  const std::string h = sew::Header(2, "\x05", {0, 10, 40000}, images);
  ASSERT_EQ(h.size(), 7544u);
  EXPECT_EQ(BytesToInt16(h.substr(0, 2)), 2);
  EXPECT_EQ(BytesToInt16(h.substr(2, 2)), 5);
  EXPECT_EQ(BytesToInt16(h.substr(4, 2)), 1);  // no number for block 2: the reader's default
  EXPECT_EQ(h.substr(6, 44), std::string(44, '\0'));
  EXPECT_EQ(BytesToInt16(h.substr(50, 2)), 12);
  EXPECT_EQ(static_cast<uint16_t>(BytesToInt16(h.substr(52, 2))), 40000);
  EXPECT_EQ(h[74 + 2], '\x81');
  EXPECT_EQ(h[268 + 68 + 5], '\x11');
  // The 64x48 images take 386 bytes each and the whole design's comes first, so block 1 starts at
  // 1084 + 386 and its byte 3 lies here.
  EXPECT_EQ(h[1084 + 386 + 3], '\x22');
  EXPECT_EQ(h[7543], '\x33');
}
