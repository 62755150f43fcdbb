/*
 * Draws small EXP designs onto an in-memory canvas and checks where the pixels land and in which
 * colour. Each test writes a file to a temporary folder, loads it into the shared design object,
 * changes settings and draws. DrawnBox then gives the bounds of everything that differs from the
 * background, with a left of -1 when nothing does. Settings stay in the design object from one
 * drawing to the next, so the order of the calls within a test matters.
 */
#include <gtest/gtest.h>

#include "RasterCanvas.h"
#include "ThreadColours.h"
#include "ThumbDesign.h"
#include "ThumbTestFiles.h"

using namespace thumb;
using thumbtest::DrawnBox;
using thumbtest::ExpRectangle;
using thumbtest::PixelBox;

namespace {

constexpr ThumbColour kWhite = 0xFFFFFF;
const ThumbRect kControl{0, 0, 100, 100};

class DrawingTest : public ::testing::Test {
 protected:
  // Starts from a new canvas each time, so pixels of an earlier drawing cannot widen the measured
  // box.
  RasterCanvas Draw() {
    RasterCanvas canvas(kControl.right, kControl.bottom);
    design.DrawDesign(canvas, kControl);
    return canvas;
  }
  thumbtest::TempFolder folder;
  CThumbDesign design;
};

const std::string kColourChange("\x80\x01", 2);

}  // namespace

TEST_F(DrawingTest, SquareDesignFillsTheAreaInsideTheBorder) {
  ASSERT_EQ(design.LoadThumbDesign(folder.Write("square.exp", ExpRectangle(1000, 1000))), 0);
  design.SetBorderSize(5);
  RasterCanvas canvas = Draw();
  PixelBox box = DrawnBox(canvas, kWhite);
  // The border leaves 90 columns and 88 rows, and the smaller number sets the scale. The 1000
  // units therefore take 88 pixels each way, 6 to 94 across and 5 to 93 down.
  EXPECT_EQ(box.left, 6);
  EXPECT_EQ(box.right, 94);
  EXPECT_EQ(box.top, 5);
  EXPECT_EQ(box.bottom, 93);
  EXPECT_EQ(canvas.Pixel(6, 50), PecThreadColour(1));  // the outline in the first colour
  EXPECT_EQ(canvas.Pixel(50, 50), kWhite);
  EXPECT_EQ(canvas.Pixel(0, 0), kWhite);
}

TEST_F(DrawingTest, WideDesignIsCentredVertically) {
  ASSERT_EQ(design.LoadThumbDesign(folder.Write("wide.exp", ExpRectangle(1000, 500))), 0);
  design.SetBorderSize(5);
  PixelBox box = DrawnBox(Draw(), kWhite);
  // The width decides here: 90 pixels for 1000 units. The 500 units of height take 45 rows, 26 to
  // 71.
  EXPECT_EQ(box.top, 26);
  EXPECT_EQ(box.bottom, 71);
}

TEST_F(DrawingTest, BorderThatLeavesNoRoomReadsZeroAfterDrawing) {
  ASSERT_EQ(design.LoadThumbDesign(folder.Write("square.exp", ExpRectangle(1000, 1000))), 0);
  design.SetBorderSize(40);
  RasterCanvas canvas(60, 60);
  design.DrawDesign(canvas, {0, 0, 60, 60});
  // Two margins of 40 exceed the 60 pixels, and drawing writes the dropped border back into the
  // design.
  EXPECT_EQ(design.BorderSize(), 0);
  PixelBox box = DrawnBox(canvas, kWhite);
  EXPECT_LE(box.left, 1);  // drawn without margin
  EXPECT_GE(box.right, 57);
}

TEST_F(DrawingTest, DrawNeedleShowsOnlyThatBlock) {
  // Two blocks side by side: a left square and, after a colour change, a right one.
  std::string moveRight("\x64\x00\x64\x00\x64\x00\x64\x00\x64\x00\x64\x00\x64\x00", 14);
  // The seven moves of 100 units stand before the colour change and so belong to the first block.
  // That block can reach as far as the start of the second, which is why the two boxes may touch
  // below.
  std::string bytes = ExpRectangle(400, 400) + moveRight + kColourChange + ExpRectangle(300, 400);
  ASSERT_EQ(design.LoadThumbDesign(folder.Write("two.exp", bytes)), 0);
  ASSERT_EQ(design.Colours(), 2);
  design.SetBorderSize(5);
  RasterCanvas both = Draw();
  PixelBox all = DrawnBox(both, kWhite);

  design.SetDrawNeedle(2);
  RasterCanvas second = Draw();
  PixelBox right = DrawnBox(second, kWhite);
  EXPECT_GT(right.left, all.left + 30);
  // Hiding a block does not rescale the drawing: the second one keeps the place it has in the
  // whole design.
  EXPECT_EQ(right.right, all.right);
  EXPECT_EQ(second.Pixel(right.right, (right.top + right.bottom) / 2), PecThreadColour(2));

  design.SetDrawNeedle(1);
  PixelBox left = DrawnBox(Draw(), kWhite);
  EXPECT_EQ(left.left, all.left);
  EXPECT_LE(left.right, right.left);
}

TEST_F(DrawingTest, ClearedDesignDrawsOnlyTheBackground) {
  ASSERT_EQ(design.LoadThumbDesign(folder.Write("square.exp", ExpRectangle(1000, 1000))), 0);
  design.SetBackColor(0x123456);
  // One byte is too short for an EXP file. The failed load drops the old blocks but keeps the
  // background colour.
  EXPECT_EQ(design.LoadThumbDesign(folder.Write("odd.exp", "\x01")), -2);
  RasterCanvas canvas = Draw();
  EXPECT_EQ(DrawnBox(canvas, 0x123456).left, -1);
  EXPECT_EQ(canvas.Pixel(50, 50), 0x123456u);
  EXPECT_EQ(design.LoadThumbDesign(folder.Write("a.bak", "")), -1);
  EXPECT_EQ(DrawnBox(Draw(), 0x123456).left, -1);
}

TEST_F(DrawingTest, EveryModeDrawsInsideTheCanvasWithoutFailing) {
  ASSERT_EQ(design.LoadThumbDesign(folder.Write("line.exp", ExpRectangle(0, 700))), 0);
  EXPECT_EQ(design.DesignWidth(), 0);
  // Besides the modes 0 to 2, the unlisted value 7 must draw something as well.
  for (int16_t mode : {0, 1, 2, 7}) {
    design.SetDrawMode(mode);
    RasterCanvas canvas = Draw();
    EXPECT_NE(DrawnBox(canvas, kWhite).left, -1) << "mode " << mode;
  }
  RasterCanvas empty(0, 0);
  EXPECT_EQ(design.DrawDesign(empty, {0, 0, 0, 0}), 1);
}
