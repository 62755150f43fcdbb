// The printer object: paper in twips, the current position, pictures at their
// own size, the printers collection, and PDF documents that appear under the
// chosen name only when complete.
#include <gtest/gtest.h>

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <filesystem>

#include "Dialogs.h"
#include "PrintTestSupport.h"
#include "Printer.h"
#include "RuntimeError.h"
#include "TempEnv.h"

namespace {

namespace fs = std::filesystem;
using printtest::PrintedOp;

class PrinterObject : public ::testing::Test {
 protected:
  void SetUp() override { testenv::App(); }
  void TearDown() override {
    forms::PrinterHooksRef() = {};
    forms::Dialogs() = {};
  }
  testenv::ScratchFolder scratch;
};

TEST_F(PrinterObject, PaperIsMeasuredInWholeTwipsFromMillimetres) {
  struct Case {
    forms::PaperSpec paper;
    int orientation, width, height;
  } cases[] = {
      {forms::A4Paper(), forms::kPrinterPortrait, 11906, 16838},
      {forms::A4Paper(), forms::kPrinterLandscape, 16838, 11906},
      {forms::LetterPaper(), forms::kPrinterPortrait, 12240, 15840},
      {forms::LetterPaper(), forms::kPrinterLandscape, 15840, 12240},
  };
  forms::Printer printer;
  for (const Case& c : cases) {
    printer.SetPaper(c.paper);
    printer.SetOrientation(c.orientation);
    EXPECT_EQ(printer.Width(), c.width);
    EXPECT_EQ(printer.Height(), c.height);
    EXPECT_EQ(printer.PaperSize(), c.paper.code);
  }
  EXPECT_THROW(printer.SetOrientation(3), rt::RuntimeError);
  // A printer that reports no paper prints on the usual one, but says it cannot tell.
  printer.SetPaper({0, 0, forms::kPaperUser});
  printer.SetOrientation(forms::kPrinterPortrait);
  EXPECT_EQ(printer.Width(), 11906);
  try {
    printer.PaperSize();
    FAIL() << "an unknown paper size was reported";
  } catch (const rt::RuntimeError& e) {
    EXPECT_EQ(e.number(), forms::kPrinterInfoError);
  }
}

TEST_F(PrinterObject, PrintersCollectionEndsWithPdfAndSelectsByIndex) {
  printtest::Recording r;
  printtest::RecordInto(r, forms::LetterPaper());
  EXPECT_EQ(forms::PrinterNames(), (std::vector<std::string>{"Office Laser", "Print to PDF"}));
  forms::Printer printer;
  printer.Select(0);
  EXPECT_EQ(printer.DeviceName(), "Office Laser");
  EXPECT_FALSE(printer.IsPdf());
  EXPECT_EQ(printer.Width(), 12240);
  printer.Select(1);
  EXPECT_TRUE(printer.IsPdf());
  EXPECT_THROW(printer.Select(2), rt::RuntimeError);
  EXPECT_THROW(printer.Select(-1), rt::RuntimeError);
}

TEST_F(PrinterObject, DrawsAtTheCurrentPositionInTwips) {
  printtest::Recording r;
  printtest::RecordInto(r);
  forms::Printer printer;
  printer.Select(0);
  // Nothing is drawn outside a document.
  EXPECT_THROW(printer.Print("early"), rt::RuntimeError);
  ASSERT_TRUE(printer.StartDoc(nullptr));
  printer.CurrentX = 300;
  printer.CurrentY = 450;
  printer.Print("first");
  EXPECT_EQ(printer.CurrentX, 0);
  EXPECT_DOUBLE_EQ(printer.CurrentY, 450 + printer.TextHeight());
  EXPECT_GT(printer.TextHeight(), forms::kPrinterFontTwips);
  printer.Box(10, 20, 110, 220, 0x0000FF);
  printer.FilledBox(0, 0, 50, 60, 0xF0F0F0);
  printer.PaintPicture(QImage(100, 40, QImage::Format_RGB32), 1000, 2000);
  printer.NewPage();
  printer.Print("second");
  printer.EndDoc();
  ASSERT_EQ(r.ops.size(), 6u);
  EXPECT_EQ(r.ops[0].text, "first");
  EXPECT_EQ(r.ops[0].x1, 300);
  EXPECT_EQ(r.ops[0].y1, 450);
  EXPECT_EQ(r.ops[1].kind, PrintedOp::Box);
  EXPECT_EQ(r.ops[1].colour, 0x0000FFu);
  EXPECT_EQ(r.ops[2].kind, PrintedOp::FilledBox);
  // A picture at its own size: a screen pixel is 15 twips.
  EXPECT_EQ(r.ops[3].x1, 1000);
  EXPECT_EQ(r.ops[3].x2, 1000 + 1500);
  EXPECT_EQ(r.ops[3].y2, 2000 + 600);
  EXPECT_EQ(r.ops[4].kind, PrintedOp::NewPage);
  EXPECT_EQ(r.ops[5].page, 2);
  EXPECT_EQ(r.ops[5].x1, 0);
  EXPECT_TRUE(r.finished);
  EXPECT_FALSE(r.aborted);
  EXPECT_FALSE(printer.Printing());
}

// A catalogue cell's label (1460 x 215 twips inside its border): each caption
// is printed whole, in the page font where it fits, else smaller on one line
// or on two lines, whichever leaves the larger font; never past the box.
TEST_F(PrinterObject, CaptionsArePrintedWholeWithinTheirBox) {
  struct Case {
    const char* caption;
    size_t lines;
    bool smaller;
  } cases[] = {
      {"rose.dst", 1, false},
      {"115 mm x 113 mm", 1, true},  // a little too wide: a little smaller
      {"spring garden border corner left.dst", 2, true},
      {"averyveryverylongdesignnamewithoutanyblanksatall_2024_final.pes", 2, true},
      {"x", 1, false},
  };
  const double width = 1460, height = 215;
  for (const Case& c : cases) {
    printtest::Recording r;
    printtest::RecordInto(r);
    forms::Printer printer;
    printer.Select(0);
    ASSERT_TRUE(printer.StartDoc(nullptr));
    printer.CurrentX = 100;
    printer.CurrentY = 200;
    printer.PrintWhole(c.caption, width, height);
    printer.EndDoc();
    ASSERT_EQ(r.ops.size(), c.lines) << c.caption;
    std::string joined;
    double bottom = 200;
    for (const PrintedOp& op : r.ops) {
      joined += op.text;
      QFont font("DejaVu Sans");
      font.setPixelSize(op.sizeTwips);
      font.setHintingPreference(QFont::PreferNoHinting);
      QFontMetricsF m(font);
      EXPECT_LE(m.horizontalAdvance(QString::fromStdString(op.text)), width) << c.caption << ": " << op.text;
      EXPECT_EQ(op.x1, 100);
      EXPECT_GE(op.y1, bottom - 0.001);
      bottom = op.y1 + m.height();
      EXPECT_EQ(op.sizeTwips < forms::kPrinterFontTwips, c.smaller) << c.caption;
    }
    EXPECT_LE(bottom, 200 + height) << c.caption;
    // A break at a blank drops only that blank.
    std::string expected = c.caption;
    if (c.lines == 2 && joined.size() + 1 == expected.size()) expected.erase(r.ops[0].text.size(), 1);
    EXPECT_EQ(joined, expected) << c.caption;
  }
}

TEST_F(PrinterObject, PdfAppearsUnderItsNameOnlyWhenComplete) {
  forms::PrinterHooksRef().systemPrinters = [] { return std::vector<std::string>(); };
  std::string folder = scratch.Make("out");
  std::string target = folder + "/sheet.pdf";
  forms::SaveAsRequest asked;
  forms::Dialogs().saveAs = [&](const forms::SaveAsRequest& r) {
    asked = r;
    return std::optional<std::string>(target);
  };
  forms::Printer printer;
  printer.Select(0);
  printer.SetPaper(forms::A4Paper());

  // Dropped halfway: the file the user already had stays as it was.
  printtest::WriteFile(target, "the user's old file");
  ASSERT_TRUE(printer.StartDoc(nullptr));
  printer.Print("half a page");
  printer.KillDoc();
  std::ifstream in(target);
  std::string kept((std::istreambuf_iterator<char>(in)), {});
  EXPECT_EQ(kept, "the user's old file");

  ASSERT_TRUE(printer.StartDoc(nullptr, folder + "/rose.dst.pdf"));
  EXPECT_EQ(asked.initialFolder, folder);
  EXPECT_EQ(asked.fileName, "rose.dst.pdf");
  printer.Print("a whole page");
  printer.NewPage();
  printer.Print("and another");
  printer.EndDoc();
  std::ifstream done(target, std::ios::binary);
  std::string head(5, '\0');
  done.read(head.data(), 5);
  EXPECT_EQ(head, "%PDF-");
  // No temporary file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);

  // Cancelling the file choice starts no document.
  forms::Dialogs().saveAs = [](const forms::SaveAsRequest&) { return std::optional<std::string>(); };
  EXPECT_FALSE(printer.StartDoc(nullptr));
  EXPECT_FALSE(printer.Printing());
}

TEST_F(PrinterObject, PdfInAFolderThatCannotBeWrittenFailsWithoutAFile) {
  forms::PrinterHooksRef().systemPrinters = [] { return std::vector<std::string>(); };
  std::string target = scratch.Path() + "/missing/sheet.pdf";
  forms::Dialogs().saveAs = [&](const forms::SaveAsRequest&) { return std::optional<std::string>(target); };
  forms::Printer printer;
  printer.Select(0);
  EXPECT_THROW(printer.StartDoc(nullptr), rt::RuntimeError);
  EXPECT_FALSE(printer.Printing());
  EXPECT_FALSE(fs::exists(target));
}

}  // namespace
