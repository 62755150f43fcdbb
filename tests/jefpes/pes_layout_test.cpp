/*
 * Pins the exact bytes of the headers and sections that make up a PES file and its PEC part. Each
 * test passes literal values and compares slices at absolute offsets, so inserting or resizing a
 * field breaks the checks behind it too. The tests share no state and read no files.
 */
#include <gtest/gtest.h>

#include "TestBytes.h"
#include "ByteHelpers.h"
#include "pes_layout.h"

using namespace engine;

TEST(PesParts, HeaderVariantsByHoop) {
  const std::string h4 = pes::Header(4, false), h5 = pes::Header(5, false);
  ASSERT_EQ(h4.size(), 104u);
  EXPECT_EQ(h4.substr(0, 8), "#PES0001");
  EXPECT_EQ(h4[12], 0);
  EXPECT_EQ(h5[12], 1);
  EXPECT_EQ(h4.substr(14, 10), Bytes({0x01, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0x00, 0x00, 0x07, 0x00}));
  EXPECT_EQ(h4.substr(24, 7), "CEmbOne");
  EXPECT_EQ(h4.substr(47, 4), Bytes({0x00, 0x00, 0x80, 0x3F}));
  EXPECT_EQ(h4.substr(63, 8), Bytes({0x00, 0x00, 0x7A, 0x44, 0x00, 0x00, 0x7A, 0x44}));
  EXPECT_EQ(h4.substr(89, 2), Bytes({0x32, 0x00}));
  EXPECT_EQ(h4.substr(97, 7), "CSewSeg");

  const std::string up = pes::Header(6, false), turned = pes::Header(6, true);
  ASSERT_EQ(up.size(), 137u);
  EXPECT_EQ(up.substr(0, 8), "#PES0040");
  EXPECT_EQ(up.substr(12, 4), Bytes({0x01, 0x00, '0', '1'}));
  EXPECT_EQ(up.substr(23, 6), Bytes({0xA0, 0x00, 0x04, 0x01, 0x00, 0x00}));
  EXPECT_EQ(turned.substr(23, 6), Bytes({0x04, 0x01, 0xA0, 0x00, 0x01, 0x00}));
  EXPECT_EQ(up.substr(29, 13), Bytes({0x07, 0x00, 0x13, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x00, 0x19, 0x00, 0x01}));
  // From offset 16 of the short header onward the two variants are identical, so everything there
  // sits 33 bytes later in the long one: CSewSeg moves from 97 to 130.
  EXPECT_EQ(up.substr(49), h4.substr(16));
  EXPECT_EQ(up.substr(57, 7), "CEmbOne");
  EXPECT_EQ(up.substr(130, 7), "CSewSeg");
  EXPECT_EQ(pes::LayoutFor(6).blockCountOffset, 122);
  EXPECT_EQ(pes::LayoutFor(5).boundingBoxOffset, 31);
}

TEST(PesParts, PatchedFields) {
  // Each coordinate is offset by 1000 and y is flipped: -300 gives 700, 200 gives 1000 - 200 =
  // 800, 500 gives 1500 and -100 gives 1100. The four values are written twice.
  EXPECT_EQ(pes::BoundingBox(-300, -100, 500, 200),
            Int16ToBytes(700) + Int16ToBytes(800) + Int16ToBytes(1500) + Int16ToBytes(1100) + Int16ToBytes(700) +
                Int16ToBytes(800) + Int16ToBytes(1500) + Int16ToBytes(1100));
  // Half the width is negated, half the height is not; 801 / 2 = 400.5 becomes -401.
  EXPECT_EQ(pes::HalfSizes(-300, -100, 501, 200), Int16ToBytes(-401) + Int16ToBytes(150));
  EXPECT_EQ(pes::HalfSizes(0, -100, 0, 200), Int16ToBytes(0) + Int16ToBytes(150));  // no width
  EXPECT_EQ(pes::BlockHeader(1, 20, 0), Bytes({1, 0, 20, 0, 0, 0}));
  // Two colours, the second starting at block 3.
  EXPECT_EQ(pes::ColourList({20, 5}, {0, 3}),
            Bytes({2, 0, 0, 0, 20, 0, 3, 0, 5, 0, 0, 0}) + std::string(7, '\0'));
}

TEST(PesParts, PassOffsetsRoundHalvesUp) {
  EXPECT_EQ(pes::PassOffset(-100), -100);
  // Halves go towards positive infinity, so this gives -99 where std::lround would give -100.
  EXPECT_EQ(pes::PassOffset(-99.5), -99);
  EXPECT_EQ(pes::PassOffset(2.5), 3);
  EXPECT_EQ(pes::PassOffset(0), 0);
}

TEST(PesParts, PecLabelIsCutOrPaddedToSixteen) {
  EXPECT_EQ(pes::PecLabelOf("/designs/rose.pes"), "ROSE");
  const std::string h = pes::PecHeader("ROSE", {20, 5, 7});
  ASSERT_EQ(h.size(), 512u);
  EXPECT_EQ(h.substr(0, 20), "LA:ROSE            \r");
  EXPECT_EQ(h.substr(32, 4), Bytes({0xFF, 0x00, 0x06, 0x26}));
  EXPECT_EQ(h.substr(48, 4), Bytes({2, 20, 5, 7}));
  EXPECT_EQ(h[52], ' ');
  const std::string longName = pes::PecHeader(pes::PecLabelOf("/a/a-very-long-design-name.pes"), {1});
  EXPECT_EQ(longName.substr(0, 20), "LA:A-VERY-LONG-DESI\r");
  EXPECT_EQ(longName[20], ' ');
}

TEST(PesParts, StitchHeaderAndStartValues) {
  const std::string h = pes::StitchHeader(100, 947, 969, -153, 62);
  ASSERT_EQ(h.size(), 20u);
  // The 24-bit little-endian length is the first argument plus 21: 100 gives 121, and 200000 below
  // gives 200021, or 0x030D55.
  EXPECT_EQ(h.substr(0, 8), Bytes({0, 0, 121, 0, 0, 0x31, 0xFF, 0xF0}));
  EXPECT_EQ(h.substr(8, 4), Bytes({0xB3, 0x03, 0xC9, 0x03}));
  EXPECT_EQ(h.substr(12, 4), Bytes({0xE0, 0x01, 0xB0, 0x01}));
  // 0x9000 + 473 - 153 and 0x9000 + 484 + 62, big-endian.
  EXPECT_EQ(h.substr(16, 4), Bytes({0x91, 0x40, 0x92, 0x22}));
  EXPECT_EQ(pes::StartValue(0x91, 0x40), 320);
  EXPECT_EQ(pes::StartValue(0x98, 0x00), -2048);
  // Without the top bit the first byte is a 7-bit signed value, 65 - 128 = -63; with it, the low
  // 12 bits of the pair are the signed value.
  EXPECT_EQ(pes::StartValue(0x41, 0x00), -63);
  // A design of 40,000 stitches has a count beyond 16 bits.
  const std::string big = pes::StitchHeader(200000, 10, 10, 0, 0);
  EXPECT_EQ(big.substr(2, 3), Bytes({0x55, 0x0D, 0x03}));
}

TEST(PesParts, GraphicsFrameEveryImage) {
  const std::string image(180, 'x');
  const std::string g = pes::Graphics({image, image}, {20, 5});
  EXPECT_EQ(g.substr(0, 7), Bytes({0xFF, 0, 0, 0, 0, 0, 0}));
  EXPECT_EQ(g.substr(7, 6), Bytes({0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}));
  EXPECT_EQ(g.substr(7 + 23, 180), image);
  EXPECT_EQ(g.substr(7 + 203, 13), Bytes({0x20, 0x08, 0, 0, 0, 0, 0x10, 0xF0, 0xFF, 0xFF, 0xFF, 0xFF, 0x0F}));
  EXPECT_EQ(g.substr(7 + 216, 12), std::string(12, '\0'));
  // A framed image takes 23 + 180 + 13 = 216 bytes. Twelve zero bytes separate the two images, but
  // only six follow the last one, before the colour count less one.
  const size_t tail = 7 + 216 + 12 + 216;
  EXPECT_EQ(g.substr(tail, 9), Bytes({0, 0, 0, 0, 0, 0, 1, 20, 5}));
  EXPECT_EQ(g.size(), tail + 9 + 126);
}
