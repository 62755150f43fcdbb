// The printing windows driven headless, printing into a recording surface:
// Printer Options, the catalogue's pages and the design sheet's layout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QTimer>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <filesystem>

#include "AppInfo.h"
#include "CostDatabase.h"
#include "DesignInfo.h"
#include "Dialogs.h"
#include "HoopthumbCtrl.h"
#include "PrintTestSupport.h"
#include "Settings.h"
#include "TempEnv.h"
#include "frmChoosePrinter.h"
#include "frmPrintCatalogue.h"
#include "frmPrintDesign.h"
#include "frmWinImpExp.h"
#include "modGeneral.h"
#include "modPrint.h"

namespace hoopview {
namespace {

namespace fs = std::filesystem;
using printtest::PrintedOp;

// Shared by the tests of the printing windows: printer 0 is the recorded "Office Laser" on A4,
// message boxes are stored and answered with OK, and the print choice and currency text start from
// their defaults. The hooks are process-wide, so TearDown puts them back.
class PrintWindows : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::App();
    forms::App().exeName = "hoopview";
    forms::Dialogs().message = [this](const forms::MessageRequest& m) {
      messages.push_back(m);
      return int(forms::vbOK);
    };
    printtest::RecordInto(recording);
    PrintChoice() = {};
    CurrencyText().clear();
    designs = scratch.Make("designs");
  }
  void TearDown() override {
    forms::PrinterHooksRef() = {};
    forms::Dialogs() = {};
    // Drops a document that a failed test left open while `recording`, which its surface refers
    // to, still exists.
    forms::CurrentPrinter().KillDoc();
  }

  // `count` copies of a small design, named so that they sort in order.
  void MakeDesigns(int count) {
    for (int i = 0; i < count; ++i) {
      char name[32];
      std::snprintf(name, sizeof name, "Design%03d.EXP", i);
      printtest::WriteFile(designs + "/" + name, printtest::ExpDesign(300, 200));
    }
  }
  PrintContext Context(const std::string& selected = "") {
    return {designs, 0, selected, Unit::Millimetres};
  }
  std::string StoredPrint(const char* key) { return forms::GetSetting("vxedc", "printersettings", key, "<none>"); }

  testenv::ScratchFolder scratch;
  std::string designs;
  printtest::Recording recording;
  std::vector<forms::MessageRequest> messages;
};

// Stored and shown values differ by one for the orientation: 2 is option button 1, 1 is button 0.
// Printer and colour mode are stored as the index itself, so printer 1 is the PDF entry after
// Office Laser.
TEST_F(PrintWindows, OptionsStartFromTheStoredSettingsAndStoreTheChoice) {
  forms::SaveSetting("vxedc", "printersettings", "orientation", "2");
  forms::SaveSetting("vxedc", "printersettings", "designsheetcolours", "0");
  forms::SaveSetting("vxedc", "printersettings", "printer", "1");
  PrintContext context = Context("rose.dst");
  context.fileCount = 100;
  frmChoosePrinter options(nullptr, context, PrintType::Catalogue);
  EXPECT_EQ(options.cbPrinters->count(), 2);
  EXPECT_EQ(options.cbPrinters->currentText(), "Print to PDF");
  EXPECT_TRUE(options.optOrientation[1]->isChecked());
  EXPECT_TRUE(options.OptionColourNumbers[0]->isChecked());
  EXPECT_EQ(options.lb1->text(), "Total Designs: 100");
  EXPECT_EQ(options.lb2->text(), "Total Pages To Print: 3 - Approx");  // 49 a page on A4
  EXPECT_EQ(options.lb3->text(), "Design Sheet for rose.dst");
  // The dialog is never shown, so isVisible would be false for its labels; isVisibleTo asks
  // whether the label would show along with its dialog.
  EXPECT_FALSE(options.lb3->isVisibleTo(&options));

  options.cbPrinters->setCurrentIndex(0);
  options.optOrientation[0]->setChecked(true);
  options.optPrintType[1]->setChecked(true);
  // setChecked does not emit clicked, so the handler is called by hand.
  options.optPrintType_Click(1);
  EXPECT_TRUE(options.lb3->isVisibleTo(&options));
  options.cmdOK_Click();
  EXPECT_EQ(options.result(), QDialog::Accepted);
  EXPECT_EQ(options.Chosen(), PrintType::DesignSheet);
  EXPECT_EQ(PrintChoice().PrinterIndex, 0);
  EXPECT_EQ(PrintChoice().PrintOrientation, 1);
  EXPECT_EQ(PrintChoice().DesignSheetColourMode, 0);
  EXPECT_EQ(StoredPrint("orientation"), "1");
  EXPECT_EQ(StoredPrint("printer"), "0");
  EXPECT_EQ(StoredPrint("designsheetcolours"), "0");
  EXPECT_TRUE(messages.empty());
}

TEST_F(PrintWindows, OptionsRefuseMissingPrinterAndMissingDesign) {
  // Only two printers exist, so a stored 7 selects nothing: the index is -1, and both buttons
  // refuse with the same message.
  forms::SaveSetting("vxedc", "printersettings", "printer", "7");
  frmChoosePrinter options(nullptr, Context(""), PrintType::Catalogue);
  EXPECT_EQ(options.cbPrinters->currentIndex(), -1);
  options.cmdOK_Click();
  options.cmdDiag_Click();
  ASSERT_EQ(messages.size(), 2u);
  for (const auto& m : messages) {
    EXPECT_EQ(m.text, "Please choose printer");
    EXPECT_EQ(m.title, "Choose Printer");
    EXPECT_EQ(m.style, forms::vbCritical);
  }
  EXPECT_NE(options.result(), QDialog::Accepted);
  EXPECT_EQ(StoredPrint("printer"), "7");

  messages.clear();
  options.optPrintType[1]->setChecked(true);
  // The design sheet needs a selected design and the context has none, so the handler complains
  // and puts the choice back on the catalogue.
  options.optPrintType_Click(1);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Must choose design first");
  EXPECT_EQ(messages[0].title, "Choose Design");
  EXPECT_TRUE(options.optPrintType[0]->isChecked());
}

struct CataloguePrint {
  int pages;
  std::vector<std::string> pageLabels;
  int thumbnails;
};

TEST_F(PrintWindows, CataloguePagesBreakExactlyWhenAPageIsFull) {
  const int perPage = CatalogueGeometryFor(11906, 16838).PerPage();
  // Nothing, exactly one page of 42, and one design more: the last two show a break that comes too
  // early or too late.
  for (int count : {0, perPage, perPage + 1}) {
    // Assigned in place: the hooks refer to this very object, which must stay where it is.
    recording = {};
    for (const auto& entry : fs::directory_iterator(designs)) fs::remove(entry.path());
    MakeDesigns(count);
    frmPrintCatalogue catalogue(nullptr, Context());
    EXPECT_TRUE(recording.ops.empty()) << "the preview printed";
    catalogue.SetupFormSizeAndControls(false);
    ASSERT_TRUE(recording.finished) << count;
    EXPECT_TRUE(messages.empty());
    int pages = count <= perPage ? 1 : 2;
    EXPECT_EQ(recording.pages, pages) << count;
    EXPECT_EQ(static_cast<int>(recording.Of(PrintedOp::Picture).size()), count);
    for (int page = 1; page <= pages; ++page) {
      // Every page has its header bands and its own page label.
      auto labels = recording.Texts("Page " + std::to_string(page));
      ASSERT_EQ(labels.size(), 1u) << count;
      EXPECT_EQ(labels[0]->page, page);
      int bands = 0;
      // The comparison is added as 0 or 1.
      for (const auto* band : recording.Of(PrintedOp::FilledBox)) bands += band->page == page;
      EXPECT_EQ(bands, 3);
    }
    if (count == perPage + 1) {
      // The second page's only cell is at the top left.
      const PrintedOp* last = recording.Of(PrintedOp::Picture).back();
      const CatalogueGeometry& g = catalogue.Geometry();
      EXPECT_EQ(last->page, 2);
      EXPECT_EQ(last->x1, g.leftMarginPx * 15);
      EXPECT_EQ(last->y1, g.firstRowTopPx * 15);
      // The preview shows one page only.
      catalogue.SetupFormSizeAndControls(true);
      // 43 designs are in the folder, but the preview has thumbnails for the first 42 only.
      EXPECT_EQ(static_cast<int>(catalogue.DesignTN.size()), perPage);
    }
  }
}

TEST_F(PrintWindows, CatalogueCellsAndHeadersSitWhereTheLayoutPutsThem) {
  printtest::WriteFile(designs + "/Wide.EXP", printtest::ExpDesign(1234, 567));
  printtest::WriteFile(designs + "/kept.u01", "");
  printtest::WriteFile(designs + "/left-out.qcd", "");
  frmPrintCatalogue catalogue(nullptr, Context());
  // The .qcd file is left out of the list; the empty .u01 is kept though it cannot be drawn.
  ASSERT_EQ(catalogue.File1.ListCount(), 2);
  catalogue.SetupFormSizeAndControls(false);
  ASSERT_TRUE(recording.finished);
  const CatalogueGeometry& g = catalogue.Geometry();
  // The header band: filled over its area, its caption at +20, +10 twips.
  const PrintedOp* band = recording.Of(PrintedOp::FilledBox)[0];
  EXPECT_EQ(band->x1, 29 * 15);
  EXPECT_EQ(band->y1, 28 * 15);
  EXPECT_EQ(band->x2, (29 + 735) * 15);
  EXPECT_EQ(band->y2, (28 + kCatalogueHeaderHeightPx) * 15);
  EXPECT_EQ(band->colour, ButtonFaceColour());
  auto folderLine = recording.Texts("Catalogue for : " + designs);
  ASSERT_EQ(folderLine.size(), 1u);
  EXPECT_EQ(folderLine[0]->x1, 29 * 15 + 20);
  EXPECT_EQ(folderLine[0]->y1, (28 + kCatalogueHeaderHeightPx) * 15 + 10);
  auto page = recording.Texts("Page 1");
  ASSERT_EQ(page.size(), 1u);
  // The page label is placed from the paper's edge: unlike the bands, its place has no left margin
  // in it.
  EXPECT_EQ(page[0]->x1, (735 - (kCataloguePageLabelWidthPx + 40)) * 15 + 20);

  // The cells: kept.u01 first, names lower-cased, the labels under the thumbnail.
  auto names = recording.Texts("wide.exp");
  ASSERT_EQ(names.size(), 1u);
  // wide.exp is the second file, so its cell lies one column of 105 px to the right in the first
  // row.
  int left = g.leftMarginPx + 105, top = g.firstRowTopPx;
  EXPECT_EQ(names[0]->x1, left * 15 + 20);
  EXPECT_EQ(names[0]->y1, CatalogueNameTop(top) * 15 + 10);
  auto sizes = recording.Texts("123 mm x 57 mm");
  ASSERT_EQ(sizes.size(), 1u);
  EXPECT_EQ(sizes[0]->y1, CatalogueSizesTop(top) * 15 + 10);
  // A design the control cannot read is an empty cell with zero figures.
  EXPECT_EQ(recording.Texts("kept.u01").size(), 1u);
  EXPECT_EQ(recording.Texts("Sti:0 - Clr:0").size(), 1u);
  auto pictures = recording.Of(PrintedOp::Picture);
  ASSERT_EQ(pictures.size(), 1u);
  // The picture starts at the cell's corner, not inset; its 98 px, 1470 twips, leave the two spare
  // pixels at the right and bottom.
  EXPECT_EQ(pictures[0]->x1, left * 15);
  EXPECT_EQ(pictures[0]->y1, top * 15);
  // Drawn by the control at its own size, two pixels inside its 100 px cell.
  EXPECT_EQ(pictures[0]->image.size(), QSize(98, 98));
  EXPECT_EQ(pictures[0]->x2 - pictures[0]->x1, 98 * 15);
  EXPECT_EQ(recording.Of(PrintedOp::Box).size(), 2u * 4);  // thumbnail and three labels a cell
}

TEST_F(PrintWindows, CatalogueOnAPageTooSmallForACellEnds) {
  // Called again to replace the A4 paper of SetUp. A paper of 10 x 10 is smaller than a cell, yet
  // the layout keeps one row and one column, so each design moves the print on by a page and it
  // comes to an end.
  printtest::RecordInto(recording, forms::PaperSpec{10, 10, forms::kPaperUser});
  MakeDesigns(3);
  frmPrintCatalogue catalogue(nullptr, Context());
  catalogue.SetupFormSizeAndControls(false);
  EXPECT_TRUE(recording.finished);
  EXPECT_EQ(recording.pages, 3);  // one design a page
}

TEST_F(PrintWindows, AFailureMidPrintDropsTheWholeDocument) {
  MakeDesigns(60);
  frmPrintCatalogue catalogue(nullptr, Context());
  // A drawn cell takes eight operations, a picture, four boxes and three texts, so 60 designs make
  // at least 480 and number 200 falls in the middle of the document.
  recording.failAt = 200;
  catalogue.SetupFormSizeAndControls(false);
  // The failure reaches the window as error 482: the surface is aborted, never finished, one
  // message is shown, and the printer and the button are ready for another try.
  EXPECT_TRUE(recording.aborted);
  EXPECT_FALSE(recording.finished);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "Error: 482\nDescription: Printer error");
  EXPECT_EQ(messages[0].title, "Error");
  EXPECT_EQ(messages[0].style, forms::vbCritical);
  EXPECT_FALSE(forms::CurrentPrinter().Printing());
  EXPECT_TRUE(catalogue.cmdprint->isEnabled());
}

// Answers the next modal window with `answer` once it is up.
void WhenModal(std::function<void(QWidget*)> answer) {
  // A timer of 0 ms runs from the event loop, which the modal window itself keeps going while the
  // caller is blocked. If no window is up yet the function queues itself again; `answer` is
  // captured by copy, as this call has returned by then.
  QTimer::singleShot(0, [answer] {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return WhenModal(answer);
    answer(modal);
  });
}

TEST_F(PrintWindows, TheMainWindowsMenusOpenOptionsThenThePrintWindow) {
  MakeDesigns(3);
  Program().userDataFolder = scratch.Make("data/Vorla");
  frmWinImpExp window;
  window.endProcess = [](int) {};
  window.Load();
  window.FolderSelected(designs);
  std::vector<std::string> titles;
  // Queued before the menu is triggered, because trigger() returns only when both modal windows
  // are closed.
  WhenModal([&](QWidget* options) {
    titles.push_back(options->windowTitle().toStdString());
    static_cast<frmChoosePrinter*>(options)->cbPrinters->setCurrentIndex(0);
    static_cast<frmChoosePrinter*>(options)->cmdOK_Click();
    // Queued from inside the first answer: the catalogue opens only after the options have closed.
    WhenModal([&](QWidget* catalogue) {
      titles.push_back(catalogue->windowTitle().toStdString());
      static_cast<frmPrintCatalogue*>(catalogue)->cmdprint->click();
      static_cast<QDialog*>(catalogue)->reject();
    });
  });
  window.mnuPrintCatalogue->trigger();
  EXPECT_EQ(titles, (std::vector<std::string>{"Printer Options", "Print Preview - Vorla Design Catalogue"}));
  EXPECT_TRUE(recording.finished);
  EXPECT_EQ(recording.Of(PrintedOp::Picture).size(), 3u);

  // The design sheet needs a selected design.
  window.txtFileName->clear();
  window.mnuPrintDesignSheet->trigger();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().text, "Please select a design");
  CloseDatabase();
}

// Adds helpers for the design sheet. PrintSheet sets the shared PrintChoice, prints and leaves the
// result in `recording`; SwatchRows then reads both, so it describes the sheet printed last.
class DesignSheet : public PrintWindows {
 protected:
  // Prints the sheet of `name` and returns the texts printed in frame order.
  void PrintSheet(const std::string& name, int orientation, int colourMode) {
    PrintChoice().PrintOrientation = static_cast<int16_t>(orientation);
    PrintChoice().DesignSheetColourMode = static_cast<int16_t>(colourMode);
    recording = {};
    frmPrintDesign sheet(nullptr, Context(name));
    EXPECT_TRUE(recording.ops.empty());
    sheet.SetupFormSizeAndControls(false);
    // A failed ASSERT leaves only this helper, not the calling test; GoogleTest allows it only in
    // functions that return void.
    ASSERT_TRUE(recording.finished);
    EXPECT_EQ(recording.pages, 1);
  }
  // Number labels printed at the first and the second row of swatches.
  std::pair<int, int> SwatchRows() const {
    // Looks for the texts 1 to 40 below the colour frame's top, so that equal figures higher on
    // the sheet are not taken for swatch numbers. Places are compared before the page fit, in the
    // sheet's own twips.
    std::vector<double> tops;
    SheetLayout layout = SheetLayoutFor(PrintChoice().PrintOrientation, PrintChoice().DesignSheetColourMode,
                                        forms::CurrentPrinter().Width());
    for (int i = 1; i <= 40; ++i)
      for (const PrintedOp* found : recording.Texts(std::to_string(i)))
        if (found->y1 > layout.colourFrame.top() * 15) tops.push_back(found->y1);
    // No swatches printed: an empty list has no smallest element, so it must not be read below.
    if (tops.empty()) return {0, 0};
    double first = *std::min_element(tops.begin(), tops.end());
    // The topmost height is the first row and the others count as the second. Labels of one row
    // have exactly the same height, so == on doubles works: 35 labels above 5 give {35, 5}.
    int onFirst = static_cast<int>(std::count(tops.begin(), tops.end(), first));
    return {onFirst, static_cast<int>(tops.size()) - onFirst};
  }
};

TEST_F(DesignSheet, FortyColoursPrintTwoRowsOfNumberedSwatches) {
  printtest::WriteFile(designs + "/many.exp", printtest::ExpDesign(400, 300, 40));
  // Checks first that the control reads forty colours from the file, so that a wrong count below
  // points to the sheet and not to the design.
  CHoopthumbCtrl probe;
  ASSERT_EQ(probe.ShowDesign(designs + "/many.exp"), 0);
  ASSERT_EQ(probe.Colours(), 40);
  PrintSheet("many.exp", 1, 0);
  EXPECT_EQ(SwatchRows(), (std::pair{35, 5}));
  PrintSheet("many.exp", 2, 0);
  EXPECT_EQ(SwatchRows(), (std::pair{23, 17}));
  // In descriptions mode the swatches are not printed.
  PrintSheet("many.exp", 1, 1);
  EXPECT_EQ(SwatchRows(), (std::pair{0, 0}));
}

TEST_F(DesignSheet, FiguresAndThePictureSitAtTheirPlaces) {
  printtest::WriteFile(designs + "/Wide.EXP", printtest::ExpDesign(1234, 567));
  PrintSheet("Wide.EXP", 1, 0);
  auto name = recording.Texts("Wide.EXP");
  ASSERT_EQ(name.size(), 1u);
  SheetLayout layout = SheetLayoutFor(1, 0, 11906);
  // Text boxes are placed in twips from the frame's corner and the frame in pixels, so only the
  // frame's part is multiplied by 15.
  QRect box = SheetTextBoxPlace(0);
  EXPECT_EQ(name[0]->x1, layout.designInfo.left() * 15 + box.left());
  EXPECT_EQ(name[0]->y1, layout.designInfo.top() * 15 + box.top());
  EXPECT_EQ(recording.Texts("123 mm").size(), 2u);  // the width, and the right edge from 0
  EXPECT_EQ(recording.Texts("57 mm").size(), 2u);
  auto notes = recording.Texts("Design Notes");
  ASSERT_EQ(notes.size(), 1u);
  EXPECT_EQ(notes[0]->x1, layout.designInfo.left() * 15 + layout.notesLabel.left());
  EXPECT_EQ(recording.Texts("Design Name").size(), 1u);
  EXPECT_EQ(recording.Texts("Design Information").size(), 1u);
  EXPECT_EQ(recording.Texts("0.00").size(), 2u);  // rate and amount without a thread or add-on
  // The thumbnail at its own size, outlined in black.
  auto pictures = recording.Of(PrintedOp::Picture);
  // Other pictures may be on the sheet, so the thumbnail is told by its width: 665 px, two less
  // than its 667 px place.
  auto thumb = std::find_if(pictures.begin(), pictures.end(),
                            [](const PrintedOp* p) { return p->image.width() == 665; });
  ASSERT_NE(thumb, pictures.end());
  EXPECT_EQ((*thumb)->x1, layout.thumbnail.left() * 15);
  EXPECT_EQ((*thumb)->y1, layout.thumbnail.top() * 15);
  bool outlined = false;
  for (const auto* b : recording.Of(PrintedOp::Box))
    outlined |= b->colour == kBlack && b->x1 == layout.thumbnail.left() * 15 &&
                b->x2 == (layout.thumbnail.left() + 667) * 15;
  EXPECT_TRUE(outlined);
}

TEST_F(DesignSheet, RateAndAmountComeFromTheStoredCodes) {
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
  ASSERT_TRUE(openADODB(scratch.Make("data"), kCostDatabaseName));
  int64_t gold = *AddCostRow(CostTable::Threads, "Gold", 2);
  int64_t sequins = *AddCostRow(CostTable::Addons, "Sequins", 0.5);
  CurrencyText() = "\xC2\xA3";
  printtest::WriteFile(designs + "/Rose.EXP", printtest::ExpDesign(1234, 567));  // 19 stitches
  const std::string design = designs + "/Rose.EXP";
  WriteDesignInfo("thread", "Silver", design);  // the description shown, not the one priced
  WriteDesignInfo("threadcode", std::to_string(gold), design);
  WriteDesignInfo("addon", "Sequins", design);
  WriteDesignInfo("addoncode", std::to_string(sequins), design);
  WriteDesignInfo("notes", "first line<br>second line", design);
  PrintSheet("Rose.EXP", 2, 0);
  EXPECT_EQ(recording.Texts("Silver").size(), 1u);
  EXPECT_EQ(recording.Texts("Sequins").size(), 1u);
  // The literal is split because a hex escape takes in all the hex digits that follow: without the
  // break the 2 would become part of the second escape.
  EXPECT_EQ(recording.Texts("\xC2\xA3" "2.50").size(), 1u);  // rate: 2 + 0.5 a thousand stitches
  EXPECT_EQ(recording.Texts("\xC2\xA3" "0.05").size(), 1u);  // amount: 19 / 1000 x 2.5
  EXPECT_TRUE(messages.empty());

  // A stored code that is not a number stops the run with the error box.
  WriteDesignInfo("threadcode", "12; DROP TABLE tblthreads", design);
  recording = {};
  frmPrintDesign sheet(nullptr, Context("Rose.EXP"));
  // Building the preview already prices the design, so the constructor reports the error before
  // anything is printed.
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back().text, "Error: 13\nDescription: Type mismatch");
  // Emptied so that the count below covers the print run alone, which must report the error once.
  messages.clear();
  sheet.SetupFormSizeAndControls(false);
  // The document had been opened when the error came, so it is dropped, not left half printed.
  EXPECT_TRUE(recording.aborted);
  EXPECT_FALSE(recording.finished);
  ASSERT_EQ(messages.size(), 1u);
  // The database and the locale are process-wide and TearDown does not reset them.
  CloseDatabase();
  QLocale::setDefault(QLocale::c());
}

TEST_F(DesignSheet, NothingIsCutInEitherOrientation) {
  printtest::WriteFile(designs + "/many.exp", printtest::ExpDesign(400, 300, 40));
  for (int orientation : {1, 2})
    for (int mode : {0, 1}) {
      PrintSheet("many.exp", orientation, mode);
      double width = orientation == 1 ? 11906 : 16838, height = orientation == 1 ? 16838 : 11906;
      double right = 0, bottom = 0;
      for (const PrintedOp& op : recording.ops) {
        // A text counts by its starting point, as its x2 and y2 repeat x1 and y1; boxes and
        // pictures count by their far corner.
        right = std::max({right, op.x1, op.x2});
        bottom = std::max({bottom, op.y1, op.y2});
      }
      EXPECT_GE(right, width - 1) << "the header spans the page";
      // Recorded places are from before the page fit, so scale and shift are applied here to get
      // the place on paper; 1e-6 allows for rounding in doubles.
      EXPECT_LE(recording.dx + recording.scale * right, width - kSheetPrintMarginTwips + 1e-6);
      EXPECT_LE(recording.dy + recording.scale * bottom, height - kSheetPrintMarginTwips + 1e-6);
      EXPECT_GE(recording.dx, kSheetPrintMarginTwips);
    }
}

}  // namespace
}  // namespace hoopview
