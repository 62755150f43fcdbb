/*
 * Checks the arithmetic that turns design units, centred on zero, into canvas pixels. A request
 * holds the canvas size, design size, mode and margin. ComputeMapping turns it into a scale and an
 * offset for each axis, while ComputeIsotropicMapping exposes the window and viewport from which
 * ApplyIsotropic derives them. The request is also an output, since a margin that does not fit is
 * set to 0 in it.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "DrawMapping.h"

using namespace thumb;

namespace {

// Printer ratios and pixel offsets keep their defaults unless a test sets them afterwards.
MappingRequest Request(int w, int h, int dw, int dh, int16_t mode, int border = 0) {
  MappingRequest r;
  r.width = w;
  r.height = h;
  r.designWidth = dw;
  r.designHeight = dh;
  r.drawMode = mode;
  r.borderSize = border;
  return r;
}

// Rounds to the nearest pixel, so the expected values are whole pixels although the mapping is
// fractional.
long Pixel(double unit, double scale, double offset) { return std::lround(unit * scale + offset); }

}  // namespace

TEST(DrawMappingTest, WorldModeFitsTheDesignAboveTheReserve) {
  MappingRequest r = Request(200, 100, 1000, 500, 0);
  ThumbMapping m = ComputeMapping(r);
  // Two of the 100 rows are held back, and 98 / 500 = 0.196 is less than 200 / 1000 = 0.2. The
  // vertical offset is half of the 98 rows.
  EXPECT_NEAR(m.scaleX, 0.196, 1e-6);
  EXPECT_EQ(m.scaleX, m.scaleY);
  EXPECT_DOUBLE_EQ(m.offsetX, 100);
  EXPECT_DOUBLE_EQ(m.offsetY, 49);
}

TEST(DrawMappingTest, NormalModeWindowAndViewportOfASquareDesign) {
  MappingRequest r = Request(100, 100, 1000, 1000, 1, 5);
  IsotropicMapping iso = ComputeIsotropicMapping(r);
  // One pixel is 1000 / 88 = 11.36 units. The margin of 5 makes 56 units and half of the two spare
  // columns 11, so the origin is -(500 + 11 + 56). There is no spare height, which leaves -(500 +
  // 56) for Y.
  EXPECT_EQ(iso.windowOriginX, -567);
  EXPECT_EQ(iso.windowOriginY, -556);
  EXPECT_EQ(iso.windowExtentX, 1000);
  EXPECT_EQ(iso.windowExtentY, 1000);
  EXPECT_EQ(iso.viewportExtentX, 90);
  EXPECT_EQ(iso.viewportExtentY, 88);
  ThumbMapping m = ApplyIsotropic(iso);
  EXPECT_DOUBLE_EQ(m.scaleX, m.scaleY);  // the viewport shrank to 88 x 88
  EXPECT_EQ(Pixel(-500, m.scaleX, m.offsetX), 6);
  EXPECT_EQ(Pixel(500, m.scaleX, m.offsetX), 94);
  EXPECT_EQ(Pixel(-500, m.scaleY, m.offsetY), 5);
  EXPECT_EQ(Pixel(500, m.scaleY, m.offsetY), 93);
}

TEST(DrawMappingTest, NormalModeCentresAWideDesignVertically) {
  MappingRequest r = Request(100, 100, 1000, 500, 1, 5);
  ThumbMapping m = ComputeMapping(r);
  // The scale is 90 / 1000 = 0.09, as the height would allow 88 / 500 = 0.176. The design is 45
  // rows high and is centred within the 88 available.
  EXPECT_EQ(Pixel(-250, m.scaleY, m.offsetY), 26);
  EXPECT_EQ(Pixel(250, m.scaleY, m.offsetY), 71);
  EXPECT_EQ(Pixel(-500, m.scaleX, m.offsetX), 5);
  EXPECT_EQ(Pixel(500, m.scaleX, m.offsetX), 95);
}

TEST(DrawMappingTest, AMarginThatLeavesNoRoomIsDropped) {
  MappingRequest r = Request(60, 60, 1000, 1000, 1, 40);
  // Called for its effect on the request, whose margin it may reset. Twice 40 exceeds 60, whereas
  // twice 20 leaves room.
  ComputeMapping(r);
  EXPECT_EQ(r.borderSize, 0);
  MappingRequest fits = Request(60, 60, 1000, 1000, 1, 20);
  ComputeMapping(fits);
  EXPECT_EQ(fits.borderSize, 20);
  MappingRequest world = Request(60, 60, 1000, 1000, 0, 40);  // mode 0 ignores the margin
  ComputeMapping(world);
  EXPECT_EQ(world.borderSize, 40);
}

TEST(DrawMappingTest, PrinterModeAppliesRatiosAndPixelOffsets) {
  MappingRequest r = Request(100, 100, 1000, 1000, 2);
  r.printerRatioX = r.printerRatioY = 2.0;
  r.pixelOffsetX = 10;
  IsotropicMapping iso = ComputeIsotropicMapping(r);
  // S = 1000 / 100 = 10; offX = 0.5 * 100 * 10 - 500 = 0.
  EXPECT_EQ(iso.windowOriginX, -(500 + 100));
  EXPECT_EQ(iso.windowOriginY, -500);
  // The ratio of 2 doubles the window to 2 * 1000 units over the same viewport, which halves the
  // drawn size.
  EXPECT_EQ(iso.windowExtentX, 2000);
  EXPECT_EQ(iso.windowExtentY, 2000);
  // The full canvas is used here, without the two rows that mode 1 holds back.
  EXPECT_EQ(iso.viewportExtentX, 100);
  EXPECT_EQ(iso.viewportExtentY, 100);
}

// Designs of zero width or height, odd ratios and tiny rectangles give a
// finite mapping instead of dividing by zero.
TEST(DrawMappingTest, DegenerateInputsGiveFiniteMappings) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    int w, h, dw, dh;
    int16_t mode;
    double ratio;
  };
  const Case cases[] = {
      {100, 100, 0, 500, 1, 1},  {100, 100, 500, 0, 1, 1}, {100, 100, 0, 0, 1, 1},
      {100, 100, 0, 0, 0, 1},    {100, 100, 0, 300, 2, 1}, {100, 100, 1000, 1000, 2, nan},
      {100, 100, 1000, 1000, 2, inf}, {100, 100, 1000, 1000, 2, 0}, {1, 1, 65535, 65535, 1, 1},
      {1, 1, 1, 1, 2, 1e300},
  };
  for (const Case& c : cases) {
    MappingRequest r = Request(c.w, c.h, c.dw, c.dh, c.mode);
    r.printerRatioX = r.printerRatioY = c.ratio;
    ThumbMapping m = ComputeMapping(r);
    EXPECT_TRUE(std::isfinite(m.scaleX) && std::isfinite(m.scaleY) && std::isfinite(m.offsetX) &&
                std::isfinite(m.offsetY))
        << c.dw << "x" << c.dh << " mode " << c.mode;
  }
  MappingRequest line = Request(100, 100, 0, 500, 1);  // a vertical run is centred
  ThumbMapping m = ComputeMapping(line);
  // The tolerance of two pixels allows for whole-number steps in the window and viewport.
  EXPECT_NEAR(m.offsetX, 50, 2);
}
