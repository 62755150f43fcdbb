/*
 * Designs are laid out on a page widget in screen pixels and, when printing, the same rectangles
 * go to the printer in twips, so that screen and paper agree. SetupFormSizeAndControls is the
 * entry to a run: it opens the document if one is printed, locks the buttons, calls Layout and
 * then ends or drops the document. Layout walks the file list page by page, and LayOutCell makes a
 * thumbnail with three labels for each design. A preview stops after the first page.
 */
#include "frmPrintCatalogue.h"

#include <QCoreApplication>
#include <algorithm>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include "Controls.h"
#include "HoopthumbCtrl.h"
#include "Printer.h"
#include "RuntimeError.h"
#include "Strings.h"
#include "modImpExp.h"
#include "modPrint.h"

namespace hoopview {

const char* const kCataloguePattern =
    "*.t01;*.t03;*.t04;*.t05;*.dsb;*.dsz;*.tap;*.cnd;*.ksm;*.qep;*.exp;*.dst;*.10o;*.xxx;*.emd;*.jef;*.sew;*.u??;"
    "*.vst;*.pes;*.pcs;*.pcm;*.hus;*.vip;*.vp3;*.shv";

namespace {

constexpr int kButtonTopPx = 2;
constexpr int kButtonHeightPx = 23;
constexpr uint32_t kWhite = 0xFFFFFF;

// Pending events are handled here, paints and clicks alike, so the code after a call must allow
// for handlers having run.
void LetMessagesRun() { QCoreApplication::processEvents(); }

// A caption wider than its cell shows whole, smaller or on two lines, as on paper.
QLabel* BorderedLabel(QWidget* parent) {
  auto* label = new forms::FittedLabel(parent);
  label->setFrameShape(QFrame::Box);
  label->setLineWidth(1);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

// Header captions show whole, smaller where a long folder name needs it.
QLabel* BandLabel(QWidget* parent, bool bold) {
  auto* label = new forms::FittedLabel(parent);
  label->setTextFormat(Qt::PlainText);
  // A label paints no background of its own by default, so filling is switched on and the Window
  // colour is set to that of a button.
  label->setAutoFillBackground(true);
  QPalette p = label->palette();
  p.setColor(QPalette::Window, p.color(QPalette::Button));
  label->setPalette(p);
  QFont f = label->font();
  f.setBold(bold);
  label->setFont(f);
  return label;
}

}  // namespace

frmPrintCatalogue::frmPrintCatalogue(QWidget* owner, const PrintContext& context)
    : QDialog(owner), context_(context) {
  setWindowTitle("Print Preview - Vorla Design Catalogue");
  setModal(true);
  PreviewPage preview =
      MakePreviewPage(this, kButtonTopPx, kButtonHeightPx, [this](bool refresh) { SetupFormSizeAndControls(refresh); });
  scroll_ = preview.scroll;
  Page = preview.page;
  cmdprint = preview.print;
  Command1 = preview.refresh;
  CommandClose = preview.close;

  lbHeader[0] = BandLabel(Page, true);
  lbHeader[1] = BandLabel(Page, false);
  lbPage = BandLabel(Page, false);
  lbPage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  lbPage->setText("Page 1 ");

  // Load: the printer, the folder's designs, the first page.
  try {
    MakeChosenPrinterCurrent();
    File1.SetPattern(kCataloguePattern);
    File1.SetPath(context_.folder);
  } catch (const rt::RuntimeError& e) {
    // The error is shown but does not end the constructor; the page is still laid out from
    // whatever File1 holds.
    ShowPrintError(e.number(), e.description());
  }
  SetupFormSizeAndControls(true);
  QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableSize() : QSize(1280, 1024);
  resize(std::min(Page->width() + 24, screen.width()), std::min(Page->height() + 4, screen.height() - 60));
}

frmPrintCatalogue::~frmPrintCatalogue() { ClearCells(); }

void frmPrintCatalogue::reject() {
  // In a QDialog both Esc and the window's close button end up here, so this one test holds them
  // off during a run.
  if (!running_) QDialog::reject();
}

void frmPrintCatalogue::SetRunning(bool running) {
  // The layout lets messages run; a second run or closing the window in the
  // middle of one would pull the cells from under it.
  running_ = running;
  cmdprint->setEnabled(!running);
  Command1->setEnabled(!running);
  CommandClose->setEnabled(!running);
}

// Page is also the parent of these widgets. Deleting a child takes it off its parent's list, so
// nothing is deleted twice, and clearing the arrays leaves no dangling pointers.
void frmPrintCatalogue::ClearCells() {
  for (auto* w : DesignTN) delete w;
  for (auto* w : lbDesignName) delete w;
  for (auto* w : lbDesignInfo) delete w;
  for (auto* w : lbSizes) delete w;
  DesignTN.clear();
  lbDesignName.clear();
  lbDesignInfo.clear();
  lbSizes.clear();
}

void frmPrintCatalogue::SetupFormSizeAndControls(bool printPreview) {
  // An event handled in the middle of a run can lead back here; the nested call just returns.
  if (running_) return;
  forms::Printer& printer = forms::CurrentPrinter();
  // StartDoc comes before the lock: if it returns false, no cell has been touched and the buttons
  // stay usable.
  if (!printPreview && !printer.StartDoc(this, PathInFolder(context_.folder, "catalogue.pdf"))) return;
  SetRunning(true);
  try {
    Layout(printPreview);
    // This is inside the try so that an error while ending the document drops it too.
    if (!printPreview) printer.EndDoc();
  } catch (const rt::RuntimeError& e) {
    // Nothing of a failed run is printed: the document is dropped whole.
    if (!printPreview) printer.KillDoc();
    SetRunning(false);
    ShowPrintError(e.number(), e.description());
    return;
  }
  SetRunning(false);
}

void frmPrintCatalogue::Layout(bool printPreview) {
  forms::Printer& printer = forms::CurrentPrinter();
  Page->setFixedSize(printer.Width() / kScreenTwipsPerPixel, printer.Height() / kScreenTwipsPerPixel);
  ClearCells();
  pageNumber_ = 1;
  geometry_ = CatalogueGeometryFor(printer.Width(), printer.Height());
  SetupHeaders(printPreview);
  long n = 0;
  const long count = File1.ListCount();
  // n runs through the whole folder and i restarts on each page. With 4 rows of 3 columns and 14
  // designs, page 1 takes 0 to 11 and page 2 takes 12 and 13. An empty folder gives headers alone.
  while (n < count) {
    int i = 0;
    for (int row = 0; row < geometry_.rows && n < count; ++row) {
      int y = geometry_.firstRowTopPx + row * geometry_.cellHeightPx;
      for (int column = 0; column < geometry_.columns && n < count; ++column, ++n, ++i)
        LayOutCell(i, n, geometry_.leftMarginPx + column * kCatalogueCellWidthPx, y, printPreview);
    }
    if (printPreview) break;
    // A new page is begun only when designs remain, so 24 designs at 12 a page make two pages and
    // no blank third.
    if (n < count) {
      printer.NewPage();
      // The number must go up before SetupHeaders prints it. The old cells can be cleared, since
      // they were painted on the page just finished.
      ++pageNumber_;
      SetupHeaders(printPreview);
      ClearCells();
    }
  }
}

void frmPrintCatalogue::LayOutCell(int i, long n, int x, int y, bool printPreview) {
  forms::Printer& printer = forms::CurrentPrinter();
  auto* thumb = new CHoopthumbCtrl(Page);
  DesignTN.push_back(thumb);
  thumb->setGeometry(x, y, kCatalogueThumbnailPx, kCatalogueThumbnailPx);
  thumb->show();
  thumb->SetBackColor(kWhite);
  thumb->SetDrawMode(1);
  thumb->SetBorderSize(0);
  thumb->SetScreenToPrinterRatioX(printer.TwipsPerPixelX() / kScreenTwipsPerPixel);
  thumb->SetScreenToPrinterRatioY(printer.TwipsPerPixelY() / kScreenTwipsPerPixel);
  thumb->SetControlPixelOffsetX(x);
  thumb->SetControlPixelOffsetY(y);
  const std::string name = File1.List(n);
  // The labels below read stitches, colours and size from thumb, so the design has to be loaded
  // before them.
  thumb->ShowDesign(PathInFolder(File1.Path(), name));
  LetMessagesRun();
  if (!printPreview) {
    // Pixels times twips per pixel give the printer's coordinates, so the picture lands where the
    // page widget shows it.
    printer.PaintPicture(thumb->Image(), x * kScreenTwipsPerPixel, y * kScreenTwipsPerPixel);
    PrintOutline(printer, QRect(x, y, kCatalogueThumbnailPx, kCatalogueThumbnailPx), kBlack);
  }
  CellLabel(i, lbDesignName, CatalogueNameTop(y), x, rt::LCase(name), printPreview);
  CellLabel(i, lbDesignInfo, CatalogueInfoTop(y), x, CatalogueInfoText(thumb->Stitches(), thumb->Colours()),
            printPreview);
  CellLabel(i, lbSizes, CatalogueSizesTop(y), x,
            CatalogueSizeText(thumb->DesignWidth(), thumb->DesignHeight(), context_.unit), printPreview);
}

QLabel* frmPrintCatalogue::CellLabel(int, std::vector<QLabel*>& array, int top, int x, const std::string& caption,
                                     bool printPreview) {
  QLabel* label = BorderedLabel(Page);
  array.push_back(label);
  label->setGeometry(x, top, kCatalogueThumbnailPx, kCatalogueLabelHeightPx);
  label->setText(QString::fromStdString(caption));
  label->show();
  LetMessagesRun();
  if (!printPreview) {
    forms::Printer& printer = forms::CurrentPrinter();
    QRect area = label->geometry();
    PrintOutline(printer, area, kBlack);
    PrintCaptionAt(printer, area, caption);
  }
  return label;
}

void frmPrintCatalogue::SetupHeaders(bool printPreview) {
  const CatalogueGeometry& g = geometry_;
  const int width = g.HeaderWidthPx();
  lbHeader[0]->setGeometry(g.leftMarginPx, g.header0TopPx, width, kCatalogueHeaderHeightPx);
  lbHeader[0]->setText(QString::fromStdString(PrintHeaderCaption(QDate::currentDate())));
  lbHeader[1]->setGeometry(g.leftMarginPx, g.header0TopPx + kCatalogueHeaderHeightPx, width, kCatalogueHeaderHeightPx);
  lbHeader[1]->setText(QString::fromStdString("Catalogue for : " + context_.folder));
  // The page label's left counts from the window's edge, not from the margin.
  lbPage->setGeometry(width - (kCataloguePageLabelWidthPx + 40), lbHeader[1]->y(), kCataloguePageLabelWidthPx,
                      kCatalogueHeaderHeightPx);
  lbPage->setText(QString::fromStdString("Page " + std::to_string(pageNumber_)));
  lbPage->raise();
  // The folder's line ends where the page label begins, so the two never
  // print over each other.
  const int folderWidth = std::max(0, lbPage->x() - lbHeader[1]->x());
  // Say the left margin is 20, the width 700 and the page label 100 wide: that label begins at 700
  // - 140 = 560, the folder's line keeps 560 - 20 = 540 and the right margin takes 160.
  lbHeader[1]->setContentsMargins(0, 0, lbHeader[1]->width() - folderWidth, 0);
  if (printPreview) return;
  forms::Printer& printer = forms::CurrentPrinter();
  // The captions are read back from the labels, so paper and screen carry the same text.
  PrintHeaderBand(printer, lbHeader[0]->geometry(), lbHeader[0]->text().toStdString(), true);
  PrintHeaderBand(printer, lbHeader[1]->geometry(), lbHeader[1]->text().toStdString(), false, folderWidth);
  // The page band lies on the folder's band, so it is printed last, just as raise() puts its label
  // on top on screen.
  PrintHeaderBand(printer, lbPage->geometry(), lbPage->text().toStdString(), false);
}

}  // namespace hoopview
