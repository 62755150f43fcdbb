// The arithmetic of printing: the page estimate, the catalogue's geometry and
// pagination, the sheet's swatch grid and page fit, and the texts printed.
#include <gtest/gtest.h>

#include <QLocale>

#include "CatalogueLayout.h"
#include "DesignSheetLayout.h"
#include "PrintTestSupport.h"
#include "Printer.h"
#include "RuntimeError.h"
#include "TempEnv.h"
#include "frmPrintDesign.h"
#include "frmPrinterDiag.h"
#include "modPrint.h"

namespace hoopview {
namespace {

TEST(PrintEstimate, DesignsPerPageFromThePaper) {
  struct Case {
    const char* name;
    int width, height;
    long expected;
  } cases[] = {
      {"A4 portrait", 11906, 16838, 49},
      {"A4 landscape", 16838, 11906, 50},
      {"Letter portrait", 12240, 15840, 49},
      {"a page smaller than a cell", 1000, 1000, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(EstimatedDesignsPerPage(c.width, c.height), c.expected) << c.name;
}

// At 15 twips a pixel the A4 page is 793 px wide; seven columns of 105 px take 735, and the rest
// is split into the margins, (793 - 735) / 2 = 29.
TEST(CatalogueGeometry, A4AndLetterPages) {
  CatalogueGeometry a4 = CatalogueGeometryFor(11906, 16838);
  EXPECT_EQ(a4.columns, 7);
  EXPECT_EQ(a4.leftMarginPx, 29);
  EXPECT_EQ(a4.usableWidthTwips, 11311);
  EXPECT_EQ(a4.usableHeightTwips, 15996);
  EXPECT_EQ(a4.cellHeightPx, 100 + 3 * kCatalogueLabelHeightPx + 5);
  EXPECT_EQ(a4.rows, 6);  // (15996 - 2 x 17 x 15) / (150 x 15) = 6.9
  EXPECT_EQ(a4.header0TopPx, 28);
  EXPECT_EQ(a4.firstRowTopPx, 28 + 2 * kCatalogueHeaderHeightPx);
  EXPECT_EQ(a4.HeaderWidthPx(), 735);

  CatalogueGeometry landscape = CatalogueGeometryFor(16838, 11906);
  EXPECT_EQ(landscape.columns, 10);
  EXPECT_EQ(landscape.rows, 4);

  // Letter leaves 40.5 px each side: halves go to the even pixel.
  CatalogueGeometry letter = CatalogueGeometryFor(12240, 15840);
  // 12240 twips are 816 px, and 816 - 735 leaves 81 for the two margins.
  EXPECT_EQ(letter.columns, 7);
  EXPECT_EQ(letter.leftMarginPx, 40);
  EXPECT_EQ(letter.header0TopPx, 26);
}

TEST(CatalogueGeometry, APageTooSmallForACellStillHoldsOne) {
  for (auto [w, h] : {std::pair{1000, 1000}, {1000, 30000}, {30000, 1000}, {0, 0}}) {
    CatalogueGeometry g = CatalogueGeometryFor(w, h);
    EXPECT_GE(g.columns, 1);
    EXPECT_GE(g.rows, 1);
    // Division rounded up: with one cell a page 3 designs take 3 pages, with seven they take 0 + 1
    // = 1.
    EXPECT_EQ(CataloguePageCount(3, g), 3 / g.PerPage() + (3 % g.PerPage() ? 1 : 0));
  }
}

TEST(CatalogueGeometry, Pagination) {
  CatalogueGeometry g = CatalogueGeometryFor(11906, 16838);
  // Seven columns by six rows make 42 cells, so the counts tried below are 0, 1, 42, 43 and 85
  // designs; an empty catalogue still has one page.
  const long perPage = g.PerPage();
  EXPECT_EQ(CataloguePageCount(0, g), 1);
  EXPECT_EQ(CataloguePageCount(1, g), 1);
  EXPECT_EQ(CataloguePageCount(perPage, g), 1);
  EXPECT_EQ(CataloguePageCount(perPage + 1, g), 2);
  EXPECT_EQ(CataloguePageCount(2 * perPage + 1, g), 3);
  // Designs are counted from 0 and pages from 1: design 41 is the bottom right cell of page 1,
  // design 42 starts page 2 at the top left as cell 0.
  CatalogueCellSpot last = CatalogueCellOf(perPage - 1, g);
  EXPECT_EQ(last.page, 1);
  EXPECT_EQ(last.leftPx, g.leftMarginPx + (g.columns - 1) * 105);
  EXPECT_EQ(last.topPx, g.firstRowTopPx + (g.rows - 1) * g.cellHeightPx);
  CatalogueCellSpot next = CatalogueCellOf(perPage, g);
  EXPECT_EQ(next.page, 2);
  EXPECT_EQ(next.cell, 0);
  EXPECT_EQ(next.leftPx, g.leftMarginPx);
  EXPECT_EQ(next.topPx, g.firstRowTopPx);
}

TEST(CatalogueTexts, SizesInBothUnitsAndFigures) {
  // Sizes come in tenths of a millimetre and are rounded, not cut: 56.7 mm gives 57, and 123.4 /
  // 25.4 = 4.858 gives 4.86.
  EXPECT_EQ(CatalogueSizeText(1234, 567, Unit::Millimetres), "123 mm x 57 mm");
  EXPECT_EQ(CatalogueSizeText(1234, 567, Unit::Inches), "4.86 In x 2.23 In");
  EXPECT_EQ(CatalogueInfoText(1500, 4), "Sti:1500 - Clr:4");
  // The labels overlap the thumbnail and one another, by 1, 2 and 4 px in total, so the steps
  // between them differ: a label height less 1, then less 2.
  EXPECT_EQ(CatalogueNameTop(100), 199);
  EXPECT_EQ(CatalogueInfoTop(100), 100 + 100 + kCatalogueLabelHeightPx - 2);
  EXPECT_EQ(CatalogueSizesTop(100), 100 + 100 + 2 * kCatalogueLabelHeightPx - 4);
}

TEST(SheetSwatches, FortyColoursFillTwoRows) {
  // Orientation 1 leaves room for 35 swatches a row and 2 for 23, so forty colours split 35 + 5
  // and 23 + 17. A swatch at another height is counted in neither row and makes a total fall
  // short.
  for (auto [orientation, perRow] : {std::pair{1, 35}, {2, 23}}) {
    int firstRow = 0, secondRow = 0;
    for (int i = 0; i < 40; ++i) {
      QPoint at = SwatchPlace(i, orientation);
      if (at.y() == kSwatchStartTopTwips) ++firstRow;
      else if (at.y() == kSwatchStartTopTwips + 2 * kSwatchTwips) ++secondRow;
    }
    EXPECT_EQ(firstRow, perRow);
    EXPECT_EQ(secondRow, 40 - perRow);
    EXPECT_EQ(SwatchPlace(perRow, orientation).x(), kSwatchStartLeftTwips);
    EXPECT_EQ(SwatchPlace(1, orientation).x(), kSwatchStartLeftTwips + kSwatchTwips + 20);
  }
}

TEST(SheetLayout, TheFourLayoutsKeepThePartsPlaces) {
  SheetLayout portrait = SheetLayoutFor(1, 1, 11906);
  EXPECT_EQ(portrait.thumbnail, QRect(64, 47, 667, 667));  // (11906 - 10000) / 2 twips from the left
  // QRect::bottom() is the last row inside, 47 + 667 - 1 = 713, so 1 is added before the 5 px gap.
  EXPECT_EQ(portrait.designInfo.top(), portrait.thumbnail.bottom() + 1 + 5);
  EXPECT_EQ(portrait.colourFrame.height(), 160);
  // The frames are in pixels, but the notes' places are in twips, counted from the design
  // information frame's corner.
  EXPECT_EQ(portrait.notesGrid, QRect(6800, 540, 3000, 2300));
  SheetLayout landscape = SheetLayoutFor(2, 0, 16838);
  EXPECT_EQ(landscape.thumbnail, QRect(30, 47, 600, 600));
  EXPECT_EQ(landscape.designInfo, QRect(640, 47, 450, 345));
  EXPECT_EQ(landscape.colourFrame, QRect(640, 397, 450, 250));
  EXPECT_EQ(landscape.notesLabel.topLeft(), QPoint(100, 2800));
  EXPECT_EQ(landscape.notesGrid, QRect(100, 3100, 6500, 2000));
  EXPECT_EQ(SheetLayoutFor(2, 1, 16838).notesGrid.height(), 1200);
}

TEST(SheetLayout, PrintedPageFitsInsideTheMarginsAndIsNeverEnlarged) {
  for (auto [w, h] : {std::pair{11906, 16838}, {16838, 11906}}) {
    // Both contents are as wide as the paper and 16260 twips high. In portrait the width sets the
    // limit; in landscape the height does, as 16260 on 11906 twips of paper needs a scale below
    // 0.74.
    PageFit fit = SheetPageFit(w, h, w, 16260);
    EXPECT_LE(fit.dx + fit.scale * w, w - kSheetPrintMarginTwips + 1e-6);
    EXPECT_LE(fit.dy + fit.scale * 16260, h - kSheetPrintMarginTwips + 1e-6);
    EXPECT_GE(fit.dx, kSheetPrintMarginTwips);
  }
  EXPECT_EQ(SheetPageFit(11906, 16838, 100, 100).scale, 1.0);
}

class PrintTexts : public ::testing::Test {
 protected:
  void SetUp() override { testenv::App(); }
  void TearDown() override {
    QLocale::setDefault(QLocale::c());
    forms::PrinterHooksRef() = {};
  }
};

TEST_F(PrintTexts, HeaderDateFollowsTheLocale) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
  EXPECT_EQ(HeaderDateText(QDate(2024, 3, 5)), "05/Mar/2024");
  EXPECT_EQ(PrintHeaderCaption(QDate(2024, 3, 5)),
            "Vorla Consultancy - Embroidery Design Conversion Tool - www.vorla.co.uk - Date: 05/Mar/2024");
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  EXPECT_EQ(HeaderDateText(QDate(2024, 12, 24)).substr(0, 3), "24.");
  QLocale::setDefault(QLocale::c());
  EXPECT_EQ(HeaderDateText(QDate(2024, 3, 5)), "05/Mar/2024");
}

TEST_F(PrintTexts, PrinterInformationMarksWhatItCannotRead) {
  printtest::Recording r;
  // A paper of 0 x 0 has no size to report, so reading it raises; the text then leaves out that
  // line and carries the error mark, while the rest still appears.
  printtest::RecordInto(r, forms::PaperSpec{0, 0, forms::kPaperUser});
  std::string text = PrinterDiagnosticText(0);
  EXPECT_NE(text.find(std::string(37, '-') + "\r\nSelected Printer Settings\r\n"), std::string::npos);
  EXPECT_NE(text.find("device name: Office Laser\r\n"), std::string::npos);
  EXPECT_NE(text.find("Orientation : "), std::string::npos);
  EXPECT_EQ(text.find("Paper Size : "), std::string::npos);
  EXPECT_NE(text.find("\r\n*** ERROR Occured ***\r\n"), std::string::npos);
  EXPECT_NE(text.find("Screen.TwipsperpixelX: 15\r\n"), std::string::npos);
  EXPECT_NE(text.find("System Printers\r\n" + std::string(37, '-') + "\r\nOffice Laser\r\nPrint to PDF\r\n"),
            std::string::npos);
  // Entry 1 is the PDF printer, which has a paper size although the hook reports none.
  EXPECT_NE(PrinterDiagnosticText(1).find("Paper Size : "), std::string::npos);
}

}  // namespace
}  // namespace hoopview
