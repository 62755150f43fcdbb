// The gallery, the colour layers panel with recolouring and the pop-out view:
// their arithmetic on its own, then the main window driven headless with the
// dialogs answered by the test.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <filesystem>
#include <fstream>

#include "AppInfo.h"
#include "BinaryFile.h"
#include "ColourOverrideWriter.h"
#include "Controls.h"
#include "Dialogs.h"
#include "FileSystem.h"
#include "GalleryLayout.h"
#include "GridLayout.h"
#include "HoopthumbCtrl.h"
#include "InstanceLock.h"
#include "MainWindowTestSupport.h"
#include "EngineObject.h"
#include "RuntimeError.h"
#include "Settings.h"
#include "TempEnv.h"
#include "Twips.h"
#include "frmDesignPopOut.h"
#include "frmSplash.h"
#include "frmWinImpExp.h"
#include "modGeneral.h"

namespace hoopview {
namespace {

namespace fs = std::filesystem;

// Palette numbers count from 1 and take four bytes apiece, so palette 3 is read from bytes 8 to
// 11. A start past the end makes substr throw, so check the length first where the file may be
// short.
std::string Entry(const std::string& bytes, int palette) {
  return bytes.substr(static_cast<size_t>(palette - 1) * 4, 4);
}
// Red, green, blue and a zero byte. The braces build the string from a list of characters, so the
// closing zero counts as a byte; built from a character pointer, the string would stop at the
// first zero.
std::string Rgb0(int r, int g, int b) { return {char(r), char(g), char(b), '\0'}; }

TEST(GalleryLayout, IconSizeIsAtLeast800AndCellsAreCountedFromTheFrame) {
  GalleryGeometry g = GalleryGeometryFor(500, 5205, 4305, kCaptionHeightTwips);
  // An icon size below the lower limit is raised before the cells are measured, so the cell width
  // on the next line comes from 800 and not from 500.
  EXPECT_EQ(g.iconSize, 800);
  EXPECT_EQ(g.cellWidth, 952);  // 800 x 1.19
  g = GalleryGeometryFor(1000, 5205, 4305, kCaptionHeightTwips);
  EXPECT_EQ(g.cellWidth, 1190);
  EXPECT_EQ(g.columns, 4);  // 5205 / 1290
  EXPECT_EQ(g.rows, 3);     // 4305 / 1400
  EXPECT_EQ(g.Cells(), 12);
  // A 4000 icon finds no room in a 3000 frame, and the result is zero cells rather than one cut
  // off. TooSmallAWindowSaysSo shows what the window makes of it.
  EXPECT_EQ(GalleryGeometryFor(4000, 3000, 3000, kCaptionHeightTwips).Cells(), 0);
  // The size has an upper limit as well: 5000 is lowered to 4000.
  EXPECT_EQ(GalleryGeometryFor(5000, 3000, 3000, kCaptionHeightTwips).iconSize, 4000);
}

// The maximum is files - cells + 1 and at least 1: 30 files in 12 cells give 19, 13 give 2, and
// 12, 5 or 0 files give 1. The 70000 case holds the arithmetic to more than 16 bits.
TEST(GalleryLayout, ScrollBarIsOneBasedAndReachesTheLastFile) {
  struct Case {
    long files, cells, columns, max;
  } cases[] = {
      {30, 12, 4, 19}, {5, 12, 4, 1}, {12, 12, 4, 1}, {13, 12, 4, 2}, {0, 12, 4, 1}, {70000, 12, 4, 69989},
  };
  for (const Case& c : cases) {
    GalleryScroll s = GalleryScrollFor(c.files, c.cells, c.columns);
    EXPECT_EQ(s.max, c.max) << c.files << " files";
    EXPECT_EQ(s.min, 1);
    EXPECT_EQ(s.largeChange, c.cells);
    EXPECT_EQ(s.smallChange, c.columns);
    // At the maximum the last cell shows the last file.
    if (c.files > c.cells) {
      // A scroll value v puts file v - 1, counted from 0, into the first cell. With 30 files and
      // 12 cells the value 19 starts at file 18, and the last cell shows 18 + 11 = 29. With fewer
      // files than cells this does not hold, hence the condition.
      EXPECT_EQ(s.max - 1 + (c.cells - 1), c.files - 1);
    }
  }
}

// The extension decides what a cell shows, whatever its case. The companion's extension depends on
// the design's own and comes out in capitals; a format without a companion gives an empty path.
TEST(GalleryLayout, WhatACellShowsAndTheCompanionPictures) {
  EXPECT_EQ(GalleryShowsFor("rose.dst"), GalleryShows::Design);
  EXPECT_EQ(GalleryShowsFor("rose.Cnd"), GalleryShows::NoIcon);
  EXPECT_EQ(GalleryShowsFor("rose.qcd"), GalleryShows::CompanionPicture);
  EXPECT_EQ(GalleryShowsFor("rose.QSS"), GalleryShows::CompanionPicture);
  EXPECT_EQ(GalleryShowsFor("rose.fpt"), GalleryShows::CompanionPicture);
  EXPECT_EQ(GalleryShowsFor("photo.jpg"), GalleryShows::Picture);
  EXPECT_EQ(GalleryShowsFor("photo.BMP"), GalleryShows::Picture);
  EXPECT_EQ(GalleryShowsFor("photo.gif"), GalleryShows::Picture);
  EXPECT_EQ(CompanionPicturePath("/d/rose.qcd"), "/d/rose.GW6");
  EXPECT_EQ(CompanionPicturePath("/d/rose.QSS"), "/d/rose.GW9");
  EXPECT_EQ(CompanionPicturePath("/d/rose.Fpt"), "/d/rose.GW7");
  EXPECT_EQ(CompanionPicturePath("/d/rose.dst"), "");
}

TEST(LayerLayout, ScrollCaptionTipAndCustomColours) {
  LayerScroll one = LayerScrollFor(1, 5700);
  EXPECT_EQ(one.max, 0);
  // The maximum is the rows less those in view, 10 - 3 = 7, so at the end the last row is the
  // lowest one visible. A large change moves by one view, three rows.
  LayerScroll ten = LayerScrollFor(10, 5730);  // three rows in view
  EXPECT_EQ(ten.max, 7);
  EXPECT_EQ(ten.largeChange, 3);
  EXPECT_EQ(LayerScrollFor(2, 9550).max, 0);  // more room than rows: never negative

  EXPECT_EQ(LayerCaption(1, 1, 523), "1/1. 523st.");
  EXPECT_EQ(LayerTipText("2/3. 7st.", 255, 0, 16), "2/3. 7st. Red:255 Green:0 Blue:16");

  // Red sits in the lowest byte of these values, so 0x0000FF is red and 0xFF0000 is blue. The
  // result has 16 cells whatever goes in, the unused ones left at 0.
  std::vector<uint32_t> bars = {0x0000FF, 0, 0x00FF00, 0x0000FF, 0xFF0000};
  std::vector<uint32_t> custom = LayerCustomColours(bars);
  ASSERT_EQ(custom.size(), 16u);
  EXPECT_EQ(custom[0], 0x0000FFu);
  EXPECT_EQ(custom[1], 0x00FF00u);  // black and the repeated red take no cell
  EXPECT_EQ(custom[2], 0xFF0000u);
  EXPECT_EQ(custom[3], 0u);
  // Twenty different colours are more than the 16 cells; 17 to 20 are dropped and do not push out
  // earlier ones.
  std::vector<uint32_t> many;
  for (uint32_t c = 1; c <= 20; ++c) many.push_back(c);
  custom = LayerCustomColours(many);
  EXPECT_EQ(custom.front(), 1u);
  EXPECT_EQ(custom.back(), 16u);  // the first 16 in row order
}

// Sizes are in tenths of a millimetre: 1000 is 100 mm, or 1000 / 254 = 3.94 inches. Halves round
// away from zero, so 12.5 becomes 13 and -47.5 becomes -48; rounding halves to the even number
// would turn 12.5 into 12.
TEST(LayerLayout, FiguresInTheWindowsUnit) {
  EXPECT_EQ(FigureText(1000, Unit::Millimetres), "100 mm");
  EXPECT_EQ(FigureText(1000, Unit::Inches), "3.94 In");
  EXPECT_EQ(FigureText(125, Unit::Millimetres), "13 mm");
  EXPECT_EQ(FigureText(-475, Unit::Millimetres), "-48 mm");
}

TEST(ColourOverrideWriter, EntriesByPaletteNumber) {
  // Blocks of palettes 1, 3, 3, the third recoloured: entry 2 is used by no block.
  std::vector<BlockColour> blocks = {{1, 10, 20, 30}, {3, 40, 50, 60}, {3, 40, 50, 60}};
  // The block number counts from 1, and the colour has red in its low byte, so 0x00332211 is
  // written as 11 22 33. Blocks 2 and 3 share palette 3, and the new colour wins over the old one
  // block 2 still carries. The highest palette sets the length: 3 x 4 = 12 bytes.
  std::string bytes = RecolouredOverrideBytes(blocks, 3, 0x00332211);
  ASSERT_EQ(bytes.size(), 12u);
  EXPECT_EQ(Entry(bytes, 1), Rgb0(10, 20, 30));
  EXPECT_EQ(Entry(bytes, 2), Rgb0(0, 0, 0));
  EXPECT_EQ(Entry(bytes, 3), Rgb0(0x11, 0x22, 0x33));

  // The highest palette stands in the first block here, so the length must come from a search
  // through the blocks and not from the last one: 75 x 4 = 300 bytes.
  blocks = {{75, 1, 2, 3}, {2, 4, 5, 6}};
  bytes = RecolouredOverrideBytes(blocks, 2, 0xFFFFFF);
  EXPECT_EQ(bytes.size(), 300u);
  EXPECT_EQ(Entry(bytes, 75), Rgb0(1, 2, 3));
  EXPECT_EQ(Entry(bytes, 2), Rgb0(255, 255, 255));

  // 0 and 76 lie just outside the range 1 to 75. The bad number is in the second block while the
  // first is recoloured, so the palettes of the other blocks must be checked too.
  for (long bad : {0L, 76L}) {
    blocks = {{1, 0, 0, 0}, {bad, 0, 0, 0}};
    try {
      RecolouredOverrideBytes(blocks, 1, 0);
      ADD_FAILURE() << "palette " << bad << " was accepted";
    } catch (const rt::RuntimeError& e) {
      EXPECT_EQ(e.number(), rt::kInvalidArgument);
    }
  }
}

// The old file is named .rgb and the new one .RGB. The two existence checks below need a file
// system that tells case apart; elsewhere both names would find the new file.
TEST(ColourOverrideWriter, ReplacesTheFileWhateverTheCaseOfItsName) {
  testenv::ScratchFolder scratch;
  std::string design = scratch.Touch("d/Rose.dst", "design");
  scratch.Touch("d/Rose.rgb", "old!");
  ReplaceColourOverride(design, Rgb0(1, 2, 3));
  EXPECT_FALSE(fs::exists(scratch.Path() + "/d/Rose.rgb"));
  ASSERT_TRUE(fs::exists(scratch.Path() + "/d/Rose.RGB"));
  rt::BinaryFile f(scratch.Path() + "/d/Rose.RGB", rt::BinaryFile::Mode::Read);
  // Asks for more than the four bytes expected, so anything written after them would show as a
  // difference.
  EXPECT_EQ(f.ReadAt(0, 100), Rgb0(1, 2, 3));
  // Two entries remain, the design and its override: no second spelling and no temporary file is
  // left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch.Path() + "/d"), fs::directory_iterator()), 2);
}

// A DST design of `blocks` colour blocks of `stitches` stitches each.
void WriteDst(const std::string& path, int blocks, int stitches = 4) {
  // The header is 512 blanks, the length DamageOf expects of a DST. With one block or more,
  // records follow it, so CountedRecordsMissing accepts the length without looking for a stitch
  // count.
  std::string bytes(512, ' ');
  for (int b = 0; b < blocks; ++b) {
    for (int s = 0; s < stitches; ++s) bytes += std::string{char(0x81), char(0x00), char(0x03)};  // +1, +1
    // A colour change closes each block but the last, which gets the end record instead: 3 blocks
    // have two changes and one end. The braces keep the zero bytes, as in Rgb0.
    bytes += b + 1 < blocks ? std::string{char(0), char(0), char(0xC3)} : std::string{char(0), char(0), char(0xF3)};
  }
  std::ofstream(path, std::ios::binary) << bytes;
}

// Read in binary so that no byte is translated. A file that cannot be opened gives an empty
// string, so the tests that index into the result assert its size first.
std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Adds to the shared fixture a colour chooser that answers without a dialog, folders of designs to
// open, and helpers that bring the gallery to a known size. Tests store their settings and files
// first and call Start after that, since opening the window reads them.
class Views : public mainwindowtest::Fixture {
 protected:
  void SetUp() override {
    Fixture::SetUp();
    // Records the colour the chooser was opened with and answers with `chosen`; an empty `chosen`
    // stands for Cancel. The base TearDown drops this hook, which refers to the fixture, before
    // the fixture goes.
    forms::Dialogs().colour = [this](forms::ColourValue initial) {
      offered.push_back(initial);
      return chosen;
    };
  }
  void TearDown() override {
    // Pop-out windows are top-level widgets that closing the main window need not remove, so they
    // are deleted first. topLevelWidgets returns a list of its own, which deleting a window does
    // not disturb.
    for (QWidget* w : QApplication::topLevelWidgets())
      if (auto* p = dynamic_cast<frmDesignPopOut*>(w)) delete p;
    Fixture::TearDown();
  }

  void Start(const std::string& folder) {
    // The folder is stored before the window opens, because the start-up sequence takes the folder
    // to list from the settings.
    Store("ImportExport", "Folder", folder);
    mainwindowtest::Open(window);
  }
  // Two digits keep name order equal to number order up to 100 files. Beyond that d100 sorts
  // before d11, so CellsBeyond200HaveTips takes the expected name from the list. The files hold
  // plain text, no stitches: captions, tips and selection need no readable design.
  std::string NumberedFolder(int count, const char* extension = "dst") {
    std::string folder = scratch.Make("numbered");
    for (int i = 0; i < count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "d%02d.%s", i, extension);
      scratch.Touch(std::string("numbered/") + name, "design");
    }
    return folder;
  }
  // The gallery in a frame that holds 4 x 3 icons of the default size.
  void EnterTwelveCellGallery() {
    // The button toggles the view, so this helper must start from the grid; a second call would
    // lead back to it.
    window->Toolbar1->Click(kTbViewStyle);
    long start = 0;
    window->LoadDesigns(start);
    // The frame gets its size before InitialiseForm, which works out the cells from it. 5205 x
    // 4305 twips with icons of 1000 are the 4 columns and 3 rows of the GalleryLayout test.
    window->frmDesigns->resize(forms::TwipsToPixels(5205), forms::TwipsToPixels(4305));
    window->InitialiseForm(1000, 1);
    ASSERT_EQ(window->Gallery().Cells(), 12);
  }
  std::string Caption(int j) const {
    return window->GalleryCells()[static_cast<size_t>(j)].lbDesInfoNew->text().toStdString();
  }
  // isVisibleTo tells whether the label would show if the frame did, so the answer does not depend
  // on the window being on a screen.
  bool CellShown(int j) const {
    return window->GalleryCells()[static_cast<size_t>(j)].lbDesInfoNew->isVisibleTo(window->frmDesigns);
  }
  // Sets the list index and the name box together, so that the two agree on the design. A name
  // that is not listed fails the test, but FAIL leaves this helper alone and the caller runs on.
  void SelectByName(const std::string& name) {
    for (long i = 0; i < window->File1.ListCount(); ++i)
      if (window->File1.List(i) == name) {
        window->File1.SetListIndex(i);
        window->txtFileName->setText(QString::fromStdString(name));
        return;
      }
    FAIL() << name << " is not listed";
  }
  // One entry for each time the chooser opened, so the size also tells whether it opened at all.
  std::vector<forms::ColourValue> offered;
  std::optional<forms::ColourValue> chosen = 0x00336699;  // red 0x99, green 0x66, blue 0x33
};

TEST_F(Views, GalleryOfThirtyFilesScrollsToTheLast) {
  Start(NumberedFolder(30));
  EnterTwelveCellGallery();
  EXPECT_EQ(window->TotalFiles(), 30);
  EXPECT_EQ(window->frmDesigns->title().toStdString(), "Designs :30");
  EXPECT_EQ(window->VScroll3->Min(), 1);
  EXPECT_EQ(window->VScroll3->Max(), 19);
  EXPECT_EQ(window->VScroll3->LargeChange(), 12);
  EXPECT_EQ(window->VScroll3->SmallChange(), 4);
  EXPECT_EQ(Caption(0), "d00.dst");
  // Value 19 starts at list index 18, d18, and the twelfth cell shows index 18 + 11 = 29, the last
  // file.
  window->VScroll3->SetValue(19);
  window->ShowFiles();
  EXPECT_EQ(Caption(0), "d18.dst");
  EXPECT_EQ(Caption(11), "d29.dst");
  // Each cell's tip is its own, with the gallery's shorter delay.
  const cToolTip* tip = window->CellToolTip(12);
  // CellToolTip counts from 1 and GalleryCells from 0, so tip 12 belongs to the cell at index 11.
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->DelayTime(), 800);
  EXPECT_NE(tip->TextOf(window->GalleryCells()[11].VorlaEmbThumbnail1->Widget()).find("d29.dst"), std::string::npos);
}

TEST_F(Views, GalleryOfFiveFilesHidesTheCellsBeyond) {
  Start(NumberedFolder(5));
  EnterTwelveCellGallery();
  EXPECT_EQ(window->VScroll3->Max(), 1);
  // The twelve cells still exist with five files; those from index 5 on are hidden.
  for (int j = 0; j < 12; ++j) EXPECT_EQ(CellShown(j), j < 5) << j;
  EXPECT_EQ(Caption(4), "d04.dst");
}

TEST_F(Views, StoredIconSizeIsRaisedAndTheSliderRebuildsOnlyOnAChange) {
  Store("WinImportExport", "TNSize", "500");
  Store("WinImportExport", "designstyle", "1");
  Start(NumberedFolder(3));
  EXPECT_EQ(window->Gallery().iconSize, 800);
  EXPECT_EQ(window->Slider1->value(), 800);
  EXPECT_EQ(window->lbIconSize->text().toStdString(), "Icon Size: 800");
  EXPECT_TRUE(window->Slider1->isVisibleTo(window.get()));

  // The address of a cell's label serves as its identity: a rebuild would make new widgets, so the
  // same address and count mean that the cells were left alone.
  const QWidget* before = window->GalleryCells().back().lbDesInfoNew;
  size_t cells = window->GalleryCells().size();
  window->Slider1_Change();  // the size already shown
  EXPECT_EQ(window->GalleryCells().back().lbDesInfoNew, before);
  EXPECT_EQ(window->GalleryCells().size(), cells);
  // The size in use was raised to 800, but the stored 500 stays until the user picks another size.
  EXPECT_EQ(Stored("WinImportExport", "TNSize"), "500");

  // Setting a different value makes the slider report the change itself, so no handler is called
  // here. The larger icons leave room for fewer cells.
  window->Slider1->setValue(1500);
  EXPECT_EQ(window->Gallery().iconSize, 1500);
  EXPECT_EQ(Stored("WinImportExport", "TNSize"), "1500");
  EXPECT_LT(window->GalleryCells().size(), cells);
  EXPECT_TRUE(window->Slider1->isEnabled());
}

TEST_F(Views, PicturesAndIconlessDesignsInTheGallery) {
  std::string folder = scratch.Make("kinds");
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::red);
  // The format is named outright because Qt cannot tell it from the extension gw6.
  ASSERT_TRUE(picture.save(QString::fromStdString(folder + "/a.gw6"), "BMP"));  // found whatever its case
  ASSERT_TRUE(picture.save(QString::fromStdString(folder + "/c.jpg"), "JPG"));
  scratch.Touch("kinds/a.qcd", "qcd");
  scratch.Touch("kinds/b.qcd", "qcd");
  scratch.Touch("kinds/d.cnd", "cnd");
  Start(folder);
  window->File1.SetPattern("*.qcd;*.jpg;*.cnd");
  EnterTwelveCellGallery();
  const auto& cells = window->GalleryCells();
  ASSERT_EQ(Caption(0), "a.qcd");
  EXPECT_TRUE(cells[0].imgIcon->isVisibleTo(window->frmDesigns));
  EXPECT_FALSE(cells[0].designlabel->isVisibleTo(window->frmDesigns));
  EXPECT_FALSE(cells[0].VorlaEmbThumbnail1->Widget()->isVisibleTo(window->frmDesigns));
  ASSERT_EQ(Caption(1), "b.qcd");
  EXPECT_FALSE(cells[1].imgIcon->isVisibleTo(window->frmDesigns));
  EXPECT_EQ(cells[1].designlabel->text().toStdString(), "No Icon Available: b.qcd");
  ASSERT_EQ(Caption(2), "c.jpg");
  EXPECT_TRUE(cells[2].imgIcon->isVisibleTo(window->frmDesigns));
  ASSERT_EQ(Caption(3), "d.cnd");
  EXPECT_EQ(cells[3].designlabel->text().toStdString(), "No Icon Available: d.cnd");
  // Panel 1 is where the window reports errors, so an empty text means that the missing companion
  // and the design without an icon were not treated as failures.
  EXPECT_TRUE(window->StatusBar1->PanelText(1).empty());
}

// A companion or a picture Qt cannot read: its cell says so and the cells
// after it are still filled.
TEST_F(Views, APictureThatCannotBeReadShowsNoIconAndTheGalleryGoesOn) {
  std::string folder = scratch.Make("damaged");
  QImage picture(8, 8, QImage::Format_RGB32);
  picture.fill(Qt::red);
  scratch.Touch("damaged/a.qcd", "qcd");
  scratch.Touch("damaged/a.GW6", "BM this is no picture");
  scratch.Touch("damaged/b.jpg", std::string("\xFF\xD8\xFF", 3));  // a JPEG cut after its mark
  scratch.Touch("damaged/c.qcd", "qcd");
  ASSERT_TRUE(picture.save(QString::fromStdString(folder + "/c.gw6"), "BMP"));
  // A real design comes last, so its thumbnail shows that filling went on past both unreadable
  // pictures.
  std::filesystem::copy_file(std::string(HOOP_SAMPLES_DIR) + "/random1-me.dst", folder + "/d.dst");
  Start(folder);
  window->File1.SetPattern("*.qcd;*.jpg;*.dst");
  EnterTwelveCellGallery();
  const auto& cells = window->GalleryCells();
  struct Cell {
    const char* caption;
    const char* noIcon;  // the label's text, or null where a picture or design shows
  };
  const Cell expected[] = {{"a.qcd", "No Icon Available: a.qcd"}, {"b.jpg", "No Icon Available: b.jpg"},
                           {"c.qcd", nullptr}, {"d.dst", nullptr}};
  for (size_t j = 0; j < std::size(expected); ++j) {
    const Cell& c = expected[j];
    ASSERT_EQ(Caption(static_cast<int>(j)), c.caption);
    // The label must show exactly where a text is expected. The picture control is checked apart
    // from it, as just c.qcd at index 2 has a readable picture; d.dst appears in the thumbnail
    // control.
    EXPECT_EQ(cells[j].designlabel->isVisibleTo(window->frmDesigns), c.noIcon != nullptr) << c.caption;
    if (c.noIcon) EXPECT_EQ(cells[j].designlabel->text().toStdString(), c.noIcon);
    EXPECT_EQ(cells[j].imgIcon->isVisibleTo(window->frmDesigns), j == 2) << c.caption;
  }
  EXPECT_TRUE(cells[3].VorlaEmbThumbnail1->Widget()->isVisibleTo(window->frmDesigns));
  EXPECT_TRUE(window->StatusBar1->PanelText(1).empty()) << window->StatusBar1->PanelText(1);
}

TEST_F(Views, TooSmallAWindowSaysSo) {
  Start(NumberedFolder(3));
  window->Toolbar1->Click(kTbViewStyle);
  long start = 0;
  window->LoadDesigns(start);
  window->frmDesigns->resize(forms::TwipsToPixels(3000), forms::TwipsToPixels(3000));
  // Cleared so that the count below covers InitialiseForm alone.
  messages.clear();
  window->InitialiseForm(4000, 1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].title, "Gallery");
  EXPECT_EQ(messages[0].style, forms::vbInformation);
  // rfind with position 0 can match at the start only, so this checks how the text begins.
  EXPECT_EQ(messages[0].text.rfind("Window not big enough to show thumbnails.", 0), 0u);
  EXPECT_NE(messages[0].text.find("Decrease folder window size or reduce icon size"), std::string::npos);
}

TEST_F(Views, CellsBeyond200HaveTips) {
  Start(NumberedFolder(220));
  window->Toolbar1->Click(kTbViewStyle);
  long start = 0;
  window->LoadDesigns(start);
  window->frmDesigns->resize(forms::TwipsToPixels(15800), forms::TwipsToPixels(16900));
  window->InitialiseForm(800, 1);
  // A cell takes 952 + 100 twips across at this icon size, so 15800 holds 15 columns, and 14 rows
  // make 210 cells. Without this the cell at index 205 used below might not exist.
  ASSERT_GE(window->Gallery().Cells(), 210);
  EXPECT_TRUE(window->StatusBar1->PanelText(1).empty());
  const cToolTip* tip = window->CellToolTip(206);
  ASSERT_NE(tip, nullptr);
  EXPECT_NE(tip->TextOf(window->GalleryCells()[205].VorlaEmbThumbnail1->Widget()).find(window->File1.List(205)),
            std::string::npos);
}

TEST_F(Views, AFolderOf70000DesignsScrollsToItsLast) {
  std::string folder = scratch.Make("many");
  // Starting at 100000 gives every name six digits, so name order is number order and the last
  // file is m169999. The files are empty.
  for (int i = 0; i < 70000; ++i) std::ofstream(folder + "/m" + std::to_string(100000 + i) + ".dst");
  Start(folder);
  EnterTwelveCellGallery();
  EXPECT_EQ(window->TotalFiles(), 70000);
  EXPECT_EQ(window->VScroll3->Max(), 69989);
  window->VScroll3->SetValue(window->VScroll3->Max());
  window->ShowFiles();
  EXPECT_EQ(Caption(11), "m169999.dst");
  // At value 69989 the first cell shows index 69988, so cell 11 must select 69988 + 11 = 69999, an
  // index that 16 bits cannot hold.
  window->GalleryClick(11);
  EXPECT_EQ(window->File1.ListIndex(), 69999);
}

TEST_F(Views, SwitchingViewsKeepsTheSelectedDesign) {
  Start(NumberedFolder(10));
  window->SelectCell(6);
  ASSERT_EQ(window->txtFileName->text().toStdString(), "d06.dst");
  EnterTwelveCellGallery();
  EXPECT_EQ(window->txtFileName->text().toStdString(), "d06.dst");
  EXPECT_EQ(window->File1.ListIndex(), 6);
  // A press comes before the click, as with a real mouse.
  window->GalleryMouseDown(2, kLeftButton);
  window->GalleryClick(2);
  EXPECT_EQ(window->txtFileName->text().toStdString(), "d02.dst");
  EXPECT_EQ(window->ClickedCell(), 2);
  EXPECT_EQ(window->mnuSaveAs->text().toStdString(), "Save d02.dst as...");
  // A double click converts it, as in the grid; a right press offers the File menu for it.
  std::vector<forms::SaveAsRequest> saveAs;
  // The save dialog records its request and returns no name, which stands for Cancel, so the
  // double click is counted without a conversion being made.
  forms::Dialogs().saveAs = [&saveAs](const forms::SaveAsRequest& r) {
    saveAs.push_back(r);
    return std::optional<std::string>();
  };
  window->GalleryCells()[2].VorlaEmbThumbnail1->onDblClick();
  EXPECT_EQ(saveAs.size(), 1u);
  window->GalleryMouseDown(3, kRightButton);
  EXPECT_EQ(window->mnuDelete->text().toStdString(), "Delete File d03.dst");
  // The right press opened the menu; it is hidden before the test goes on. The click that follows
  // selects d02 again, so the grid has a known design to find.
  window->mnuFile->hide();
  window->GalleryClick(2);

  window->Toolbar1->Click(kTbViewStyle);  // back to the grid
  EXPECT_EQ(window->ViewStyle(), 0);
  EXPECT_EQ(window->txtFileName->text().toStdString(), "d02.dst");
  int cell = window->CellOfSelectedDesign();
  // Stops the test before a negative index, the sign that no grid cell shows the design, is used
  // on the cells.
  ASSERT_GE(cell, 0);
  EXPECT_TRUE(window->Cells()[static_cast<size_t>(cell)].Shape1->isVisibleTo(window.get()));
  EXPECT_EQ(window->Cells()[static_cast<size_t>(cell)].lbDesInfo->text().toStdString().rfind("d02.dst", 0), 0u);
}

// Builds on Views for the colour layers panel. StartOnSample or Start opens the folder,
// ShowPanelFor selects a design and shows its rows, and Row gives a row's thumbnail, counted from
// 0.
class Layers : public Views {
 protected:
  // A copy of the real 10-colour sample, selected with the panel shown.
  std::string StartOnSample(const std::string& asName = "Rose.DST") {
    std::string folder = scratch.Make("sample");
    fs::copy_file(fs::path(HOOP_SAMPLES_DIR) / "random1-me.dst", folder + "/" + asName);
    Start(folder);
    return folder + "/" + asName;
  }
  void ShowPanelFor(const std::string& name) {
    SelectByName(name);
    // The button toggles the panel, so it must be off when this is called. A test that shows
    // several designs in turn switches it off after each.
    window->Toolbar1->Click(kTbColourLayers);
    ASSERT_TRUE(window->ColourLayersShown());
  }
  const ThumbnailCell& Row(int i) const { return *window->LayerRows()[static_cast<size_t>(i)].VorlaLayers; }
};

TEST_F(Layers, OneRowPerBlockOfTheRealSample) {
  std::string design = StartOnSample();
  ShowPanelFor("Rose.DST");
  const auto& rows = window->LayerRows();
  ASSERT_EQ(rows.size(), 10u);
  long stitches = 0;
  for (size_t i = 0; i < rows.size(); ++i) {
    const ThumbnailCell& t = Row(static_cast<int>(i));
    // The second figure is not the number of rows: the fourth of these ten reads 4/4.
    EXPECT_EQ(rows[i].lbNeedle->text().toStdString(), LayerCaption(long(i) + 1, long(i) + 1, t.Stitches()));
    EXPECT_EQ(rows[i].VorlaLayers->Widget()->y(), forms::TwipsToPixels(i * kLayerRowPitch + 2 * kLayerBarHeight));
    EXPECT_TRUE(rows[i].lbColour->isVisibleTo(window.get()));
    stitches += t.Stitches();
  }
  // A control of its own loads the whole design, giving a total that does not depend on the
  // panel's rows.
  CHoopthumbCtrl whole;
  ASSERT_EQ(whole.ShowDesign(design), 0);
  EXPECT_EQ(stitches, whole.Stitches());  // each row counts its block alone
  EXPECT_EQ(window->Picture1->height(), forms::TwipsToPixels(10 * kLayerRowPitch));
  // The expected maximum comes from the height the bar really has, as the rows in view depend on
  // the window's layout. It must be above 0, or the scrolling below would test nothing.
  LayerScroll expected = LayerScrollFor(10, forms::PixelsToTwips(window->VScroll2->height()));
  EXPECT_EQ(window->VScroll2->Max(), expected.max);
  EXPECT_GT(window->VScroll2->Max(), 0);

  // A refresh keeps the scroll position; selecting a design starts at the top.
  window->VScroll2->SetValue(2);
  window->VScroll2->onChange();
  window->RefreshForm();
  EXPECT_EQ(window->VScroll2->Value(), 2);
  EXPECT_EQ(window->Picture1->y(), forms::TwipsToPixels(20 - 2 * kLayerRowPitch));
  window->ShowDesignLayers(true);
  EXPECT_EQ(window->VScroll2->Value(), 0);

  // A folder change clears the panel.
  window->ClearControls();
  // Clearing leaves one row with its colour bar hidden, not an empty list.
  EXPECT_EQ(window->LayerRows().size(), 1u);
  EXPECT_FALSE(window->LayerRows()[0].lbColour->isVisibleTo(window.get()));
}

TEST_F(Layers, RecolouringReachesTheControlsAndTheEngine) {
  std::string design = StartOnSample();
  std::string folder = fs::path(design).parent_path().string();
  // An earlier override under the other spelling of its name: block 1 is kept.
  std::string old = Rgb0(1, 2, 3);
  // Entry i holds i x 10 three times, so the second block starts as 20, 20, 20, which the chooser
  // must be offered as 0x141414.
  for (int i = 2; i <= 10; ++i) old += Rgb0(i * 10, i * 10, i * 10);
  std::ofstream(folder + "/Rose.rgb", std::ios::binary) << old;
  ShowPanelFor("Rose.DST");
  ASSERT_EQ(window->LayerRows().size(), 10u);
  EXPECT_EQ(Row(0).Red(), 1);

  // The row counts from 0, so 1 is the second block, with palette number 2.
  window->ShowRGBColour(1);
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0], 0x141414u);  // the bar's own colour
  // Row 0 is 1, 2, 3; with red in the low byte that is 0x030201.
  EXPECT_EQ(window->CustomColours()[0], 0x030201u);
  EXPECT_FALSE(fs::exists(folder + "/Rose.rgb"));
  std::string written = ReadAll(folder + "/Rose.RGB");
  // Ten palette entries of four bytes: the blocks not recoloured are written too, with the colours
  // they had from the old file.
  ASSERT_EQ(written.size(), 40u);
  EXPECT_EQ(Entry(written, 1), Rgb0(1, 2, 3));
  EXPECT_EQ(Entry(written, 2), Rgb0(0x99, 0x66, 0x33));
  EXPECT_EQ(Entry(written, 3), Rgb0(30, 30, 30));
  // The row and its bar show the new colour at once.
  EXPECT_EQ(Row(1).Red(), 0x99);
  EXPECT_EQ(Row(1).Blue(), 0x33);
  EXPECT_EQ(window->LayerRows()[1].lbColour->palette().color(QPalette::Window), QColor(0x99, 0x66, 0x33));
  EXPECT_TRUE(window->StatusBar1->PanelText(1).empty());

  // A fresh thumbnail control sees it, and so does a conversion to a format that keeps colours.
  CHoopthumbCtrl fresh;
  ASSERT_EQ(fresh.ShowDesign(design), 0);
  fresh.SetColourNumber(2);
  EXPECT_EQ(fresh.Red(), 0x99);
  EXPECT_EQ(fresh.Green(), 0x66);
  std::string qep = folder + "/converted.qep";
  // The program's one engine object outlives the scratch folders of earlier tests.
  Engine().AppPathOverride(Program().userDataFolder);
  Engine().SourceDesign(design);
  Engine().DestinationDesign(qep);
  ASSERT_EQ(Engine().ConvertDesign(), 0);
  std::string header = ReadAll(qep).substr(0, 512);
  constexpr size_t kQepPalette = 113;
  // The QEP header stores three bytes a colour with no zero between them, so the second colour
  // begins at 113 + 3 = 116.
  EXPECT_EQ(header.substr(kQepPalette + 3, 3), std::string("\x99\x66\x33"));
  EXPECT_EQ(header.substr(kQepPalette, 3), std::string("\x01\x02\x03"));
}

TEST_F(Layers, BlocksSharingAPaletteEntryAreRecolouredTogether) {
  // A Barudan design sewn with needles 1, 3, 3 and 1: its palette numbers.
  std::string folder = scratch.Make("needles");
  // A header of 256 zero bytes, the length DamageOf expects of a Uxx file.
  std::string bytes(256, '\0');
  const uint8_t records[][3] = {{0, 0, 0}, {0x0B, 0, 0}, {0, 0, 0},   {0x0B, 0, 0},
                                {0, 0, 0}, {0xE9, 0, 0}, {0, 0, 0},   {0xF8, 0, 0}};
  // The records are three bytes long. Needle 1 is in use until a code changes it; the two 0x0B
  // records select needle 3 and 0xE9 selects needle 1 again, with a stitch after each.
  for (const auto& r : records) bytes.append(reinterpret_cast<const char*>(r), 3);
  std::ofstream(folder + "/needles.U01", std::ios::binary) << bytes;
  Start(folder);
  ShowPanelFor("needles.U01");
  ASSERT_EQ(window->LayerRows().size(), 4u);
  ASSERT_EQ(Row(0).PaletteColour(), 1);
  ASSERT_EQ(Row(1).PaletteColour(), 3);
  ASSERT_EQ(Row(2).PaletteColour(), 3);
  ASSERT_EQ(Row(3).PaletteColour(), 1);  // the stitch after needle 1's code
  int firstRed = Row(0).Red();

  window->ShowRGBColour(1);
  std::string written = ReadAll(folder + "/needles.RGB");
  // Four blocks but three entries: the length follows the highest palette number, 3 x 4 = 12.
  ASSERT_EQ(written.size(), 12u);
  EXPECT_EQ(Entry(written, 2), Rgb0(0, 0, 0));
  EXPECT_EQ(Entry(written, 3), Rgb0(0x99, 0x66, 0x33));
  // Cast because char may be signed, when a red above 127 would compare as negative.
  EXPECT_EQ(uint8_t(written[0]), firstRed);
  EXPECT_EQ(Row(1).Red(), 0x99);
  EXPECT_EQ(Row(2).Red(), 0x99);
  EXPECT_EQ(window->LayerRows()[2].lbColour->palette().color(QPalette::Window), QColor(0x99, 0x66, 0x33));
  EXPECT_EQ(Row(0).Red(), firstRed);
  EXPECT_EQ(Row(3).Red(), firstRed);
}

// rose.dst, rose.exp and rose.pes share rose.RGB. A PES keeps its own
// colours: recolouring it would change nothing shown, yet rewrite the colours
// the DST and EXP take from the file.
TEST_F(Layers, OnlyDesignsThatTakeTheOverrideAreRecoloured) {
  std::string folder = scratch.Make("shared");
  for (const char* ext : {"dst", "exp", "pes"})
    fs::copy_file(fs::path(HOOP_SAMPLES_DIR) / (std::string("random1-me.") + ext), folder + "/rose." + ext);
  std::string override = Rgb0(1, 2, 3);
  for (int i = 2; i <= 10; ++i) override += Rgb0(i, i, i);
  std::ofstream(folder + "/rose.RGB", std::ios::binary) << override;
  Start(folder);
  struct Case {
    const char* design;
    bool written;
  };
  const Case cases[] = {{"rose.pes", false}, {"rose.exp", true}, {"rose.dst", true}};
  for (const Case& c : cases) {
    // Written anew for each design, because a pass that recolours changes the file the next one
    // starts from.
    std::ofstream(folder + "/rose.RGB", std::ios::binary) << override;
    offered.clear();
    messages.clear();
    ShowPanelFor(c.design);
    window->ShowRGBColour(1);
    EXPECT_EQ(offered.empty(), !c.written) << c.design << ": the chooser opens only where it can show";
    EXPECT_EQ(Shown("keeps its own thread colours"), !c.written) << c.design;
    std::string written = ReadAll(folder + "/rose.RGB");
    // Compares the whole file, so for the PES not one byte may differ.
    EXPECT_EQ(written == override, !c.written) << c.design;
    if (c.written) EXPECT_EQ(Entry(written, 2), Rgb0(0x99, 0x66, 0x33)) << c.design;
    // The layer menu offers the background colour always, the layer's colour only where it shows.
    window->LayerMouseDown(0, kRightButton);
    window->mnuColourLayes->hide();
    EXPECT_EQ(window->mnuColourLayes->actions().front()->isEnabled(), c.written) << c.design;
    EXPECT_TRUE(window->mnuColourLayes->actions().back()->isEnabled()) << c.design;
    // ShowPanelFor toggles the panel and expects to find it off.
    window->Toolbar1->Click(kTbColourLayers);  // the panel off again
  }
}

TEST_F(Layers, CancellingTheChooserWritesNothing) {
  std::string design = StartOnSample();
  ShowPanelFor("Rose.DST");
  // An empty choice is what the chooser returns on Cancel.
  chosen.reset();
  window->ShowRGBColour(0);
  EXPECT_EQ(offered.size(), 1u);
  EXPECT_FALSE(fs::exists(fs::path(design).replace_extension(".RGB")));
}

TEST_F(Layers, APaletteNumberOf76IsRefusedAndTheOldOverrideKept) {
  std::string folder = scratch.Make("big");
  // Each DST block takes the next palette number, so 76 blocks reach one past the highest an
  // override can hold.
  WriteDst(folder + "/many.dst", 76);
  std::string old = Rgb0(9, 9, 9);
  std::ofstream(folder + "/many.rgb", std::ios::binary) << old;
  Start(folder);
  ShowPanelFor("many.dst");
  ASSERT_EQ(window->LayerRows().size(), 76u);
  // Row 0 has the valid palette 1, yet the change is refused, because the file would have to hold
  // the other blocks as well. The refusal comes before the old file is touched and reaches the
  // user in the status bar, not as an exception.
  window->ShowRGBColour(0);
  EXPECT_EQ(window->StatusBar1->PanelText(1), "Error:5 Occurred");
  EXPECT_TRUE(window->StatusBar1->Bold());
  EXPECT_EQ(ReadAll(folder + "/many.rgb"), old);
  EXPECT_FALSE(fs::exists(folder + "/many.RGB"));
}

TEST_F(Layers, OneBlockGivesOneRowAndNothingToScroll) {
  std::string folder = scratch.Make("single");
  WriteDst(folder + "/one.dst", 1);
  Start(folder);
  ShowPanelFor("one.dst");
  ASSERT_EQ(window->LayerRows().size(), 1u);
  EXPECT_EQ(window->VScroll2->Max(), 0);
  EXPECT_EQ(window->Picture1->height(), forms::TwipsToPixels(kLayerRowPitch));
  EXPECT_GT(Row(0).Stitches(), 0);
  EXPECT_EQ(window->LayerRows()[0].lbNeedle->text().toStdString(), "1/1. " + std::to_string(Row(0).Stitches()) + "st.");
}

TEST_F(Layers, TheLayerMenuActsOnTheRowLastPressed) {
  StartOnSample();
  ShowPanelFor("Rose.DST");
  // A left press is enough to set the row the menu acts on.
  window->LayerMouseDown(3, kLeftButton);
  EXPECT_EQ(window->LayerMenuIndex(), 3);
  ASSERT_NE(window->mnuColourLayes, nullptr);
  QList<QAction*> actions = window->mnuColourLayes->actions();
  ASSERT_EQ(actions.size(), 2);
  EXPECT_EQ(actions[0]->text().toStdString(), "Change Layer Colour");
  EXPECT_EQ(actions[1]->text().toStdString(), "Change Thumbnail Background Colour");
  // Runs the menu entry as a click would; the chooser hook answers with red 0x99, and the row
  // above must keep its colour.
  actions[0]->trigger();
  EXPECT_EQ(Row(3).Red(), 0x99);
  EXPECT_NE(Row(2).Red(), 0x99);
}

TEST_F(Layers, PopOutWindowsShowTheDesignInTheCurrentUnit) {
  std::string design = StartOnSample();
  window->Toolbar1->Click(kTbPopOut);
  EXPECT_TRUE(Shown("Please select a design"));
  // Drops the request to select a design, so that the empty list below shows that neither pop-out
  // raised a message.
  messages.clear();

  SelectByName("Rose.DST");
  frmDesignPopOut* first = window->ShowDesignInPopOut();
  // The unit changes between the two windows: the first keeps its millimetres and the second opens
  // in inches.
  window->Toolbar1->Click(kTbUnit);
  frmDesignPopOut* second = window->ShowDesignInPopOut();
  ASSERT_TRUE(first && second);
  EXPECT_NE(first, second);
  EXPECT_TRUE(first->isVisible() && second->isVisible());
  EXPECT_TRUE(messages.empty());
  const ThumbnailCell& t = *first->VorlaEmbThumbnail1;
  EXPECT_EQ(first->windowTitle().toStdString(), design);
  EXPECT_EQ(first->StatusBar1->PanelText(1), design);
  EXPECT_EQ(first->Text1(0), design);
  EXPECT_EQ(first->Text1(1), std::to_string(t.Stitches()));
  EXPECT_EQ(first->Text1(2), "10");
  EXPECT_EQ(first->Text1(3), FigureText(t.DesignWidth(), Unit::Millimetres));
  EXPECT_EQ(first->Text1(5), FigureText(t.MinX(), Unit::Millimetres));
  EXPECT_EQ(first->Text1(8), FigureText(t.MaxY(), Unit::Millimetres));
  EXPECT_EQ(second->Text1(4), FigureText(t.DesignHeight(), Unit::Inches));
  EXPECT_NE(second->Text1(4).find(" In"), std::string::npos);

  // It cannot be made smaller than 5000 x 5000 twips, and grows its design with itself.
  first->resize(50, 50);
  QCoreApplication::processEvents();
  // 120 and 450 twips are added to the inner width and height for the window's border and title.
  // The 15 twips allowed are one pixel at 96 dpi, for rounding.
  EXPECT_GE(forms::PixelsToTwips(first->width()) + 120, 5000 - 15);
  EXPECT_GE(forms::PixelsToTwips(first->height()) + 450, 5000 - 15);
  first->resize(1000, 700);
  // The thumbnail's width is the outer width, the inner one plus 120, less 250 twips, so it
  // follows the window as that is resized.
  EXPECT_EQ(first->VorlaEmbThumbnail1->Widget()->width(), forms::TwipsToPixels(forms::PixelsToTwips(1000) + 120 - 250));
  first->CommandClose->click();
  // The closed window is deleted later through a posted event, which is delivered here at once.
  // After this `first` may be compared as an address but not used.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  for (QWidget* w : QApplication::topLevelWidgets()) EXPECT_NE(w, static_cast<QWidget*>(first));
}

}  // namespace
}  // namespace hoopview
