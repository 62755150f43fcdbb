/*
 * Shows the property sheet of one design in a modal dialog and prints the same sheet, with one
 * layout run serving both. SetupFormSizeAndControls opens and closes the print document around
 * Run, and Run places the controls, loads the design and fills the boxes, sending each element to
 * the printer as it goes unless it is a preview. The thumbnail control is the shared source of
 * figures and colours, so it must load the design before they are read. Frames sit on the page in
 * pixels, while controls inside them also keep twips for the printer.
 */
#include "frmPrintDesign.h"

#include <QGroupBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTableWidget>

#include "ColourGrid.h"
#include "CostDatabase.h"
#include "DesignInfo.h"
#include "Controls.h"
#include "FlexGrid.h"
#include "GridLayout.h"
#include "HoopthumbCtrl.h"
#include "Printer.h"
#include "RuntimeError.h"
#include "Strings.h"
#include "Numbers.h"
#include "modImpExp.h"
#include "modPrint.h"

namespace hoopview {
namespace {

constexpr uint32_t kWhite = 0xFFFFFF;
// Qt dynamic property that carries a control's place in twips from PlaceInFrame to the printing
// code, since the pixel geometry is rounded and would shift the print.
const char* kTwipsProperty = "twipsPlace";
constexpr int kColourGridRowPx = 16;  // 240 twips
constexpr int kColourGridFontPx = 11;

// The order is fixed by index, because Text1 is filled by number: 3 to 8 are the six measures, 9
// and 10 the rate and amount, 11 the thread and 12 the add-on.
const char* const kTextLabels[13] = {"Design Name", "Stitches", "Colours", "Width", "Height", "Left", "Right",
                                     "Top", "Bottom", "Rate", "Amount", "Thread", "Add-On"};

// Rounds to the nearest pixel: at 15 twips a pixel, 240 twips give 16 and 100 give 7 (6.67 rounded
// up).
int Px(int twips) { return static_cast<int>(std::lround(twips / static_cast<double>(kScreenTwipsPerPixel))); }

// A control inside a frame keeps its place in twips; the widget shows it in pixels.
void PlaceInFrame(QWidget* w, const QRect& twips) {
  w->setProperty(kTwipsProperty, twips);
  w->setGeometry(Px(twips.left()), Px(twips.top()), Px(twips.width()), Px(twips.height()));
}

QRect TwipsPlaceOf(QWidget* w) { return w->property(kTwipsProperty).toRect(); }

std::string CaptionOf(QWidget* w) {
  if (auto* frame = qobject_cast<QGroupBox*>(w)) return frame->title().toStdString();
  if (auto* label = qobject_cast<QLabel*>(w)) return label->text().toStdString();
  return {};
}

std::string TextOf(QWidget* w) {
  if (auto* box = qobject_cast<QLineEdit*>(w)) return box->text().toStdString();
  return CaptionOf(w);
}

// Renders the widget at its pixel size as the window would draw it, so a grid prints with what
// fits its visible area and not with rows scrolled out of view.
QImage PictureOf(QWidget* w) { return w->grab().toImage(); }

QTableWidget* OneCellGrid(QWidget* parent) {
  auto* grid = new QTableWidget(1, 1, parent);
  grid->horizontalHeader()->hide();
  grid->verticalHeader()->hide();
  grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grid->setWordWrap(true);
  grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
  return grid;
}

}  // namespace

frmPrintDesign::frmPrintDesign(QWidget* owner, const PrintContext& context) : QDialog(owner), context_(context) {
  setWindowTitle("Print Preview - Design Property Sheet");
  setModal(true);
  PreviewPage preview = MakePreviewPage(this, kSheetButtonTopPx, kSheetButtonHeightPx,
                                        [this](bool refresh) { SetupFormSizeAndControls(refresh); });
  scroll_ = preview.scroll;
  Page = preview.page;
  cmdprint = preview.print;
  Commandrefresh = preview.refresh;
  CommandClose = preview.close;

  lbHeader0 = new QLabel(Page);
  lbHeader0->setTextFormat(Qt::PlainText);
  QFont bold = lbHeader0->font();
  bold.setBold(true);
  lbHeader0->setFont(bold);
  VorlaEmbThumbnail1 = new CHoopthumbCtrl(Page);

  frDesignInfo = new QGroupBox("Design Information", Page);
  for (int i = 0; i < 13; ++i) {
    // The window's font is larger than the page's: the caption shrinks to its
    // place rather than run into its box.
    Label1[i] = new forms::FittedLabel(frDesignInfo);
    Label1[i]->setText(kTextLabels[i]);
    PlaceInFrame(Label1[i], SheetTextLabelPlace(i));
    Text1[i] = new QLineEdit(frDesignInfo);
    Text1[i]->setReadOnly(true);
    PlaceInFrame(Text1[i], SheetTextBoxPlace(i));
  }
  LabelDesignNotesLabel = new QLabel("Design Notes", frDesignInfo);
  MSFlexGrid2 = OneCellGrid(frDesignInfo);

  frColours = new QGroupBox("Design Colours", Page);
  picColours.push_back(new QLabel(frColours));
  lbColourNumber.push_back(new QLabel(frColours));
  FrameColourDescriptions = new QGroupBox("Design Colours / Descriptions", Page);
  MSFlexGrid1 = new forms::FlexGrid(FrameColourDescriptions);
  // Rows as high as a line of the grid's small font, so that 7 colours fit
  // the portrait frame and 16 the landscape one.
  QFont small = MSFlexGrid1->font();
  small.setPixelSize(kColourGridFontPx);
  MSFlexGrid1->setFont(small);
  MSFlexGrid1->horizontalHeader()->setFont(small);
  MSFlexGrid1->verticalHeader()->setMinimumSectionSize(kColourGridRowPx);
  MSFlexGrid1->verticalHeader()->setDefaultSectionSize(kColourGridRowPx);
  MSFlexGrid1->horizontalHeader()->setFixedHeight(kColourGridRowPx);

  // Load: the printer, the preview, then the colour block, filled once.
  try {
    MakeChosenPrinterCurrent();
  } catch (const rt::RuntimeError& e) {
    ShowPrintError(e.number(), e.description());
  }
  // This run loads the design into the thumbnail, which FillColourGrid is handed below, so the
  // colour grid cannot be filled any earlier.
  SetupFormSizeAndControls(true);
  bool descriptions = PrintChoice().DesignSheetColourMode == 1;
  FrameColourDescriptions->setVisible(descriptions);
  frColours->setVisible(!descriptions);
  if (descriptions)
    FillColourGrid(*MSFlexGrid1, *VorlaEmbThumbnail1, PrintChoice().PrintOrientation == 1 ? 7 : 16, DesignPath());
  QSize screen = QGuiApplication::primaryScreen() ? QGuiApplication::primaryScreen()->availableSize() : QSize(1280, 1024);
  // Keeps the dialog within the screen: a page of 794 by 1123 pixels on a 1280 by 1024 screen
  // opens 818 wide, but 964 high (1024 - 60) instead of 1127, and the rest is reached by
  // scrolling.
  resize(std::min(Page->width() + 24, screen.width()), std::min(Page->height() + 4, screen.height() - 60));
}

std::string frmPrintDesign::DesignPath() const { return PathInFolder(context_.folder, context_.selectedFile); }

// In print mode the chosen printer is made current before StartDoc opens the document on it. If
// either step fails, the method leaves before the second try block, so neither EndDoc nor KillDoc
// is called for a document that was not opened.
void frmPrintDesign::SetupFormSizeAndControls(bool printPreview) {
  forms::Printer& printer = forms::CurrentPrinter();
  if (!printPreview) {
    try {
      MakeChosenPrinterCurrent();
    } catch (const rt::RuntimeError& e) {
      ShowPrintError(e.number(), e.description());
      return;
    }
    if (!printer.StartDoc(this, DesignPath() + ".pdf")) return;
  }
  try {
    Run(printPreview);
    if (!printPreview) printer.EndDoc();
  } catch (const rt::RuntimeError& e) {
    // Nothing of a failed run is printed: the document is dropped whole.
    if (!printPreview) printer.KillDoc();
    ShowPrintError(e.number(), e.description());
  }
}

// The order of the calls matters. The thumbnail loads the design before FillFigures reads stitches
// and sizes from it, FillRateAndAmount computes from the boxes just filled, and the boxes are
// printed after both. LayOutSwatches needs the loaded design's colour count.
void frmPrintDesign::Run(bool printPreview) {
  forms::Printer& printer = forms::CurrentPrinter();
  if (printPreview) MakeChosenPrinterCurrent();
  const int orientation = PrintChoice().PrintOrientation;
  const int mode = PrintChoice().DesignSheetColourMode;
  SheetLayout layout = SheetLayoutFor(orientation, mode, printer.Width());
  Page->setFixedSize(Px(printer.Width()), Px(printer.Height()));
  lbHeader0->setText(QString::fromStdString(PrintHeaderCaption(QDate::currentDate())));
  lbHeader0->setGeometry(layout.header);
  if (!printPreview) {
    QRect area = PrintedArea();
    // QRect::right() and bottom() name the last pixel inside, so 1 is added to reach the far edge:
    // an area from 0 that is 790 wide has right() 789 and ends at 790 * 15 = 11850 twips.
    PageFit fit = SheetPageFit(printer.Width(), printer.Height(), (area.right() + 1) * kScreenTwipsPerPixel,
                               (area.bottom() + 1) * kScreenTwipsPerPixel);
    // The fit is set before the first print call, the header band below, so that the whole sheet
    // is scaled and shifted alike.
    printer.Fit(fit.scale, fit.dx, fit.dy);
    PrintHeaderBand(printer, layout.header, lbHeader0->text().toStdString(), true);
  }
  DestroySwatches();
  PlaceElements(layout);
  PrintFrames(printPreview);
  ShowThumbnail(printPreview);
  FillFigures();
  FillRateAndAmount();
  for (int i = 0; i < 13; ++i) PrintIt(false, Text1[i], printPreview, true, frDesignInfo, true, true);
  for (int i = 0; i < 13; ++i) PrintIt(true, Label1[i], printPreview, true, frDesignInfo, false, false);
  LayOutSwatches(printPreview);
}

// Controls directly on the page take their pixel rectangles from the layout, while those inside a
// frame go through PlaceInFrame because printing reads their twips later. Both colour frames share
// one rectangle, as the constructor shows just one of them.
void frmPrintDesign::PlaceElements(const SheetLayout& layout) {
  VorlaEmbThumbnail1->setGeometry(layout.thumbnail);
  frDesignInfo->setGeometry(layout.designInfo);
  frColours->setGeometry(layout.colourFrame);
  FrameColourDescriptions->setGeometry(layout.colourFrame);
  PlaceInFrame(MSFlexGrid1, layout.colourGrid);
  PlaceInFrame(LabelDesignNotesLabel, layout.notesLabel);
  PlaceInFrame(MSFlexGrid2, layout.notesGrid);
  MSFlexGrid2->setRowHeight(0, Px(layout.notesRowHeightTwips));
  MSFlexGrid2->setColumnWidth(0, Px(layout.notesColumnWidthTwips));
  std::string notes = ShownDesignNotes(DesignPath(), ", ");
  auto* cell = new QTableWidgetItem(QString::fromStdString(notes));
  cell->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
  // The table owns the item and deletes the one it replaces, so a repeated run leaves no old notes
  // behind.
  MSFlexGrid2->setItem(0, 0, cell);
}

// Each frame goes down before its contents, so its outline cannot cover what is printed inside it.
// The grids are sent as pictures, the captions as text.
void frmPrintDesign::PrintFrames(bool printPreview) {
  PrintIt(true, frDesignInfo, printPreview, false, nullptr, true, false);
  PrintIt(true, LabelDesignNotesLabel, printPreview, true, frDesignInfo, false, false);
  PaintWidget(MSFlexGrid2, frDesignInfo, printPreview);
  if (PrintChoice().DesignSheetColourMode == 1) {
    PrintIt(true, FrameColourDescriptions, printPreview, false, nullptr, true, false);
    PaintWidget(MSFlexGrid1, FrameColourDescriptions, printPreview);
  } else {
    PrintIt(true, frColours, printPreview, false, nullptr, true, false);
  }
}

// The picture's corner is the frame's pixel position turned into twips plus the widget's own
// twips: a frame at 20 pixels with a grid at 120 twips gives 20 * 15 + 120 = 420.
void frmPrintDesign::PaintWidget(QWidget* widget, QWidget* frame, bool printPreview) {
  if (printPreview) return;
  QRect place = TwipsPlaceOf(widget);
  forms::CurrentPrinter().PaintPicture(PictureOf(widget), frame->x() * kScreenTwipsPerPixel + place.left(),
                                       frame->y() * kScreenTwipsPerPixel + place.top());
}

void frmPrintDesign::ShowThumbnail(bool printPreview) {
  forms::Printer& printer = forms::CurrentPrinter();
  CHoopthumbCtrl* thumb = VorlaEmbThumbnail1;
  thumb->SetBackColor(kWhite);
  thumb->SetDrawMode(1);
  thumb->SetBorderSize(0);
  // On a 600 dpi printer a pixel is 2.4 twips (1440 / 600), so against 15 on the screen the ratio
  // is 0.16.
  thumb->SetScreenToPrinterRatioX(printer.TwipsPerPixelX() / kScreenTwipsPerPixel);
  thumb->SetScreenToPrinterRatioY(printer.TwipsPerPixelY() / kScreenTwipsPerPixel);
  thumb->SetControlPixelOffsetX(thumb->x());
  thumb->SetControlPixelOffsetY(thumb->y());
  thumb->ShowDesign(DesignPath());
  if (printPreview) return;
  printer.PaintPicture(thumb->Image(), thumb->x() * kScreenTwipsPerPixel, thumb->y() * kScreenTwipsPerPixel);
  PrintOutline(printer, thumb->geometry(), kBlack);
}

void frmPrintDesign::FillFigures() {
  CHoopthumbCtrl* t = VorlaEmbThumbnail1;
  Unit unit = context_.unit;
  Text1[0]->setText(QString::fromStdString(context_.selectedFile));
  Text1[1]->setText(QString::number(t->Stitches()));
  Text1[2]->setText(QString::number(t->Colours()));
  const long sizes[6] = {t->DesignWidth(), t->DesignHeight(), t->MinX(), t->MaxX(), t->MinY(), t->MaxY()};
  for (int i = 0; i < 6; ++i) Text1[3 + i]->setText(QString::fromStdString(FigureText(sizes[i], unit)));
  std::string thread = ReadDesignInfo("Thread", DesignPath());
  std::string addon = ReadDesignInfo("Addon", DesignPath());
  if (!thread.empty()) Text1[11]->setText(QString::fromStdString(thread));
  if (!addon.empty()) Text1[12]->setText(QString::fromStdString(addon));
}

// The rate is the sum of thread and add-on cost, each counted only if its box is not blank, and
// the amount is charged per 1000 stitches: 12500 stitches at a rate of 0.40 give 12.5 * 0.40 =
// 5.00.
void frmPrintDesign::FillRateAndAmount() {
  // The printed costs come from the stored codes, not from the descriptions.
  double rate = 0;
  if (!rt::Trim(Text1[11]->text().toStdString()).empty())
    rate = GetThreadCost(CostCodeOf(ReadDesignInfo("Threadcode", DesignPath())));
  if (!rt::Trim(Text1[12]->text().toStdString()).empty())
    rate += GetAddonCost(CostCodeOf(ReadDesignInfo("Addoncode", DesignPath())));
  double amount = rt::Val(Text1[1]->text().toStdString()) / 1000 * rate;
  Text1[9]->setText(QString::fromStdString(AmountText(rate)));
  Text1[10]->setText(QString::fromStdString(AmountText(amount)));
}

// Element 0 is made by the constructor and kept, because LayOutSwatches reuses it and adds widgets
// only from index 1. The resize drops the pointers to the widgets just deleted.
void frmPrintDesign::DestroySwatches() {
  for (size_t i = 1; i < picColours.size(); ++i) {
    delete picColours[i];
    delete lbColourNumber[i];
  }
  picColours.resize(1);
  lbColourNumber.resize(1);
}

void frmPrintDesign::LayOutSwatches(bool printPreview) {
  CHoopthumbCtrl* t = VorlaEmbThumbnail1;
  const int orientation = PrintChoice().PrintOrientation;
  const bool numbers = PrintChoice().DesignSheetColourMode == 0;
  for (int i = 0; i < t->Colours(); ++i) {
    if (i > 0) {
      picColours.push_back(new QLabel(frColours));
      lbColourNumber.push_back(new QLabel(frColours));
    }
    QLabel* swatch = picColours[static_cast<size_t>(i)];
    QLabel* number = lbColourNumber[static_cast<size_t>(i)];
    QPoint at = SwatchPlace(i, orientation);
    PlaceInFrame(swatch, QRect(at.x(), at.y(), kSwatchTwips, kSwatchTwips));
    // The control numbers colours from 1, and Red, Green and Blue are read for the number set
    // here, so this has to precede them.
    t->SetColourNumber(static_cast<int16_t>(i + 1));
    QColor colour(t->Red(), t->Green(), t->Blue());
    swatch->setAutoFillBackground(true);
    QPalette p = swatch->palette();
    p.setColor(QPalette::Window, colour);
    swatch->setPalette(p);
    // A child added to a window that is already visible stays hidden until it is shown explicitly.
    swatch->show();
    PlaceInFrame(number, QRect(at.x(), at.y() + kSwatchTwips, kSwatchTwips, kSwatchNumberHeightTwips));
    number->setText(QString::number(i + 1));
    number->setAlignment(Qt::AlignCenter);
    number->show();
    if (numbers && !printPreview) {
      QImage image(swatch->size(), QImage::Format_RGB32);
      image.fill(colour);
      forms::CurrentPrinter().PaintPicture(image, at.x() + frColours->x() * kScreenTwipsPerPixel,
                                           at.y() + frColours->y() * kScreenTwipsPerPixel);
    }
    if (numbers) PrintIt(true, number, printPreview, true, frColours, true, false);
  }
}

// Relative controls print from their stored twips and need a container that is not null. The
// others are frames placed directly on the page, which are measured from their pixel position and
// may pass null.
void frmPrintDesign::PrintIt(bool boHasCaption, QWidget* myControl, bool boPrintPreview, bool boRelative,
                             QWidget* objContainer, bool boDrawBox, bool HasText) {
  if (boPrintPreview) return;
  forms::Printer& printer = forms::CurrentPrinter();
  double x = 0, y = 0;
  if (boRelative) {
    QRect place = TwipsPlaceOf(myControl);
    x = objContainer->x() * kScreenTwipsPerPixel + place.left();
    y = objContainer->y() * kScreenTwipsPerPixel + place.top();
    if (boDrawBox) printer.Box(x, y, x + place.width(), y + place.height(), ButtonFaceColour());
  } else {
    x = myControl->x() * kScreenTwipsPerPixel + 20;
    y = myControl->y() * kScreenTwipsPerPixel + 10;
    if (boDrawBox) PrintOutline(printer, myControl->geometry(), ButtonFaceColour());
  }
  printer.CurrentX = x;
  printer.CurrentY = y;
  if (boHasCaption) printer.Print(CaptionOf(myControl));
  if (HasText) printer.Print(TextOf(myControl));
}

// Everything the page prints, in window pixels: the header spans the page.
QRect frmPrintDesign::PrintedArea() const {
  SheetLayout layout = SheetLayoutFor(PrintChoice().PrintOrientation, PrintChoice().DesignSheetColourMode,
                                      forms::CurrentPrinter().Width());
  // These must stay the rectangles that Run and PlaceElements use, or the fit would be worked out
  // for a different area than the one printed.
  return layout.header.united(layout.thumbnail).united(layout.designInfo).united(layout.colourFrame);
}

}  // namespace hoopview
