/*
 * Checks the one-bit canvas by drawing and reading pixels back: the pen position left by one call
 * is where the next line starts, and clipping limits the marks but not the pen.
 */
#include <gtest/gtest.h>

#include "PictureBox.h"

using engine::PictureBox;

TEST(PictureBox, LinesIncludeBothEndsAndMoveThePen) {
  PictureBox box(20, 20);
  box.MoveTo(2, 3);
  box.LineTo(8, 3, true);
  for (int x = 2; x <= 8; ++x) EXPECT_TRUE(box.Pixel(x, 3)) << x;
  EXPECT_FALSE(box.Pixel(1, 3));
  EXPECT_FALSE(box.Pixel(9, 3));
  EXPECT_EQ(box.PenX(), 8);
  // Runs down from (8, 3), where the previous line left the pen.
  box.LineTo(8, 9, true);
  for (int y = 3; y <= 9; ++y) EXPECT_TRUE(box.Pixel(8, y)) << y;
  box.MoveTo(0, 0);
  box.LineTo(5, 5, true);
  for (int i = 0; i <= 5; ++i) EXPECT_TRUE(box.Pixel(i, i));
}

TEST(PictureBox, FillsBoxesInclusiveAndClipsOffCanvas) {
  PictureBox box(10, 10);
  box.FillBox(-5, -5, 3, 2, true);
  EXPECT_TRUE(box.Pixel(0, 0));
  EXPECT_TRUE(box.Pixel(3, 2));
  EXPECT_FALSE(box.Pixel(4, 2));
  EXPECT_FALSE(box.Pixel(3, 3));
  box.FillBox(1, 1, 2, 2, false);
  EXPECT_FALSE(box.Pixel(1, 1));
  EXPECT_TRUE(box.Pixel(0, 1));
  // A line from far outside only marks the pixels on the canvas.
  box.MoveTo(-100, 5);
  box.LineTo(100, 5, true);
  for (int x = 0; x < 10; ++x) EXPECT_TRUE(box.Pixel(x, 5));
  // Reading outside the canvas gives false, so columns -1 and 10 count as unmarked.
  EXPECT_FALSE(box.Pixel(-1, 5));
  EXPECT_FALSE(box.Pixel(10, 5));
  box.SetPoint(50, 50, true);  // clipped, but the pen follows
  EXPECT_EQ(box.PenX(), 50);
  box.Clear();
  EXPECT_FALSE(box.Pixel(0, 5));
}
