/*
 * Drives the thumbnail control as a host program would: it loads designs, paints, sends Qt events
 * and saves and restores state, then checks the figures, pictures, signals and texts that result.
 * Most tests share a fixture with a control of fixed size and a folder for design files. The
 * snapshot from Image is refreshed by painting, so its tests depend on the order of calls.
 */
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include "ControlTestApp.h"
#include "HoopthumbAbout.h"
#include "HoopthumbCtrl.h"
#include "ThreadColours.h"
#include "ThumbTestFiles.h"

namespace {

class ControlTest : public ::testing::Test {
 protected:
  // Qt needs an application object before any widget exists, and the fixture's control is built
  // right after this, for each test.
  static void SetUpTestSuite() { thumbtest::EnsureApplication(); }
  void SetUp() override {
    // The snapshot is two pixels smaller each way, which gives the 100 x 80 expected below.
    control.resize(102, 82);
    control.SetDrawMode(1);
  }
  std::string Square() {
    return folder.Write("square.exp", thumbtest::ExpRectangle(1000, 1000));
  }
  thumbtest::TempFolder folder;
  CHoopthumbCtrl control;
};

// A ThumbColour has red in its lowest byte and blue in its third, the reverse of QRgb, so the
// parts are taken out one by one.
QRgb PixelColour(thumb::ThumbColour c) { return qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

TEST_F(ControlTest, FreshControlFigures) {
  EXPECT_EQ(control.Colours(), 0);
  EXPECT_EQ(control.Stitches(), 0);
  EXPECT_EQ(control.DesignWidth(), 100);
  EXPECT_EQ(control.DesignHeight(), 100);
  EXPECT_EQ(control.ColourNumber(), 1);
  EXPECT_EQ(control.BackColor(), 0xFFFFFFu);
  EXPECT_EQ(control.BorderSize(), 0);
  EXPECT_EQ(control.DrawNeedle(), 0);
  EXPECT_TRUE(control.Image().isNull());
}

TEST_F(ControlTest, SnapshotIsTwoPixelsSmallerAndFollowsThePaint) {
  // A failed load must leave the control without a snapshot.
  EXPECT_EQ(control.ShowDesign(folder.Path() + "/a.bak"), -1);
  EXPECT_TRUE(control.Image().isNull());  // no design shown, no paint yet

  ASSERT_EQ(control.ShowDesign(Square()), 0);
  // Printing reads the snapshot right after loading, before any paint.
  QImage onDemand = control.Image();
  EXPECT_EQ(onDemand.size(), QSize(100, 80));

  control.SetBackColor(0x0000FF);  // red; shown at the next paint only
  // Setting the colour alone doesn't redraw the snapshot; it still has the old background.
  EXPECT_EQ(control.Image().pixel(0, 0), onDemand.pixel(0, 0));
  // grab renders the widget and so runs its paint code, which makes a new snapshot.
  control.grab();  // a paint
  QImage painted = control.Image();
  EXPECT_EQ(painted.size(), QSize(100, 80));
  EXPECT_EQ(painted.pixel(0, 0), qRgb(255, 0, 0));
  // A pixel in the next to last row, to show that the background reaches the bottom as well as the
  // corner.
  EXPECT_EQ(painted.pixel(50, 78), qRgb(255, 0, 0));
}

TEST_F(ControlTest, PaintDrawsTheDesignInItsColours) {
  ASSERT_EQ(control.ShowDesign(Square()), 0);
  QImage window = control.grab().toImage();
  bool found = false;
  // A row through the middle must cross the upright sides of the square, so one pixel in the first
  // thread's colour is enough.
  for (int x = 0; x < window.width() && !found; ++x)
    found = window.pixel(x, window.height() / 2) == PixelColour(thumb::PecThreadColour(1));
  EXPECT_TRUE(found);
}

// The codes differ from Qt's: buttons are 1 for left and 2 for right, and Shift, Ctrl and Alt are
// 1, 2 and 4. Keys are Windows virtual keys, so Delete is 46 and A is 65.
TEST_F(ControlTest, StockEventsCarryWindowsCodes) {
  std::vector<std::string> seen;
  QObject::connect(&control, &CHoopthumbCtrl::Click, [&] { seen.push_back("Click"); });
  QObject::connect(&control, &CHoopthumbCtrl::DblClick, [&] { seen.push_back("DblClick"); });
  QObject::connect(&control, &CHoopthumbCtrl::MouseDown, [&](int16_t b, int16_t s, int32_t x, int32_t y) {
    seen.push_back("MouseDown " + std::to_string(b) + " " + std::to_string(s) + " " + std::to_string(x) + " " +
                   std::to_string(y));
  });
  QObject::connect(&control, &CHoopthumbCtrl::MouseMove, [&](int16_t b, int16_t s, int32_t x, int32_t y) {
    seen.push_back("MouseMove " + std::to_string(b) + " " + std::to_string(s) + " " + std::to_string(x) + " " +
                   std::to_string(y));
  });
  QObject::connect(&control, &CHoopthumbCtrl::KeyUp, [&](int16_t& code, int16_t shift) {
    seen.push_back("KeyUp " + std::to_string(code) + " " + std::to_string(shift));
  });
  QPointF at(10, 20);
  QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::RightButton, Qt::RightButton, Qt::ShiftModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::RightButton, Qt::NoButton, Qt::NoModifier);
  // A move has no button of its own, so the code must come from the buttons held down, here left.
  QMouseEvent drag(QEvent::MouseMove, QPointF(12, 21), QPointF(12, 21), Qt::NoButton, Qt::LeftButton,
                   Qt::AltModifier);
  QMouseEvent twice(QEvent::MouseButtonDblClick, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QKeyEvent del(QEvent::KeyRelease, Qt::Key_Delete, Qt::ControlModifier);
  QKeyEvent letter(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
  // sendEvent delivers at once, so seen holds the signals in the order of this list. The double
  // click reports a MouseDown before DblClick.
  for (QEvent* e : std::initializer_list<QEvent*>{&press, &release, &drag, &twice, &del, &letter})
    QCoreApplication::sendEvent(&control, e);
  EXPECT_EQ(seen, (std::vector<std::string>{"MouseDown 2 1 10 20", "Click", "MouseMove 1 4 12 21",
                                            "MouseDown 1 0 10 20", "DblClick",
                                            "KeyUp 46 2", "KeyUp 65 0"}));
}

TEST_F(ControlTest, StateKeepsThePictureAndBorderStyleOnly) {
  QImage picture(4, 3, QImage::Format_RGB32);
  picture.fill(qRgb(1, 2, 3));
  control.SetPicture(picture);
  control.SetBorderStyle(1);
  // Set only to show that it isn't saved: the restored control still has 0.
  control.SetDrawNeedle(4);
  EXPECT_TRUE(control.IsModified());
  std::string state = control.SaveState();
  EXPECT_NE(state.find("Version=131072"), std::string::npos);
  EXPECT_NE(state.find("ControlPicture="), std::string::npos);

  CHoopthumbCtrl other;
  ASSERT_TRUE(other.LoadState(state));
  EXPECT_EQ(other.BorderStyle(), 1);
  EXPECT_EQ(other.Picture().size(), QSize(4, 3));
  EXPECT_EQ(other.Picture().pixel(0, 0), qRgb(1, 2, 3));
  EXPECT_EQ(other.DrawNeedle(), 0);
  // The size is restored too, along with the picture and border style.
  EXPECT_EQ(other.size(), control.size());

  // A version too high, text that is no state, and a picture value cut after five characters and
  // followed by invalid ones. Each must be refused without leaving a picture behind.
  for (const std::string& damaged : {std::string("Version=9999999\n"), std::string("garbage"),
                                    state.substr(0, state.find("ControlPicture=") + 20) + "!!\n"}) {
    CHoopthumbCtrl fresh;
    EXPECT_FALSE(fresh.LoadState(damaged));
    EXPECT_TRUE(fresh.Picture().isNull());
  }
  other.ResetState();
  EXPECT_TRUE(other.Picture().isNull());
}

TEST_F(ControlTest, AboutBoxAndPropertyPageTexts) {
  // The dialog is deleted at the end of the test, before its parent control, and a deleted Qt
  // child leaves its parent's list, so it isn't deleted twice.
  std::unique_ptr<QDialog> about(thumbctrl::NewAboutBox(&control));
  EXPECT_EQ(about->windowTitle().toStdString(), "About Vorla Thumbnail Control");
  // The version text may be in any of the dialog's labels, but one of them must match it in full.
  bool versionLine = false;
  for (QLabel* label : about->findChildren<QLabel*>())
    versionLine |= label->text() == "Vorla Design Thumbnail Control, Version 3.0";
  EXPECT_TRUE(versionLine);
  thumbctrl::CHoopthumbPropPage page;
  EXPECT_EQ(page.windowTitle().toStdString(), "General");
}
