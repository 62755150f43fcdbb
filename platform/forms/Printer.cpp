/*
 * Keeps one printer set-up and at most one open document, and turns drawing calls in twips into
 * calls on a surface. StartDoc opens the surface, the drawing methods reach it through Surface(),
 * which raises when no document is open, and EndDoc or KillDoc gives it up. CurrentX and CurrentY
 * are the position that text and boxes move along. Changing the printer drops an open document,
 * while a change of paper or orientation only reaches the surface opened by the next StartDoc.
 */
#include "Printer.h"

#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <cmath>

#include "CaptionFit.h"
#include "RuntimeError.h"
#include "Twips.h"

namespace forms {

// The print system's side lives in PrinterQt.cpp.
std::vector<std::string> SystemPrinterNames();
PaperSpec DefaultPaperOf(const std::string& deviceName);
PaperSpec DefaultPdfPaper();
QFont PrinterFont(bool bold, int sizeTwips = kPrinterFontTwips);

const char* const kPdfPrinterName = "Print to PDF";

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr int kTwipsPerInch = 1440;
constexpr int kPdfDotsPerInch = 1200;  // what Qt draws a PDF at in high resolution

// A paper without a positive width and height is replaced by the locale's PDF paper, so Width,
// Height and StartDoc all work with the same size.
PaperSpec UsablePaper(const PaperSpec& paper) {
  return paper.widthMm > 0 && paper.heightMm > 0 ? paper : DefaultPdfPaper();
}

}  // namespace

int MillimetresToTwips(double millimetres) {
  return static_cast<int>(std::lround(millimetres * kTwipsPerInch / kMillimetresPerInch));
}

PaperSpec A4Paper() { return {210.0, 297.0, kPaperA4}; }
PaperSpec LetterPaper() { return {215.9, 279.4, kPaperLetter}; }

PrinterHooks& PrinterHooksRef() {
  static PrinterHooks hooks;
  return hooks;
}

std::vector<std::string> PrinterNames() {
  std::vector<std::string> names =
      PrinterHooksRef().systemPrinters ? PrinterHooksRef().systemPrinters() : SystemPrinterNames();
  names.push_back(kPdfPrinterName);
  return names;
}

Printer::Printer() {
  setup_.deviceName = kPdfPrinterName;
  setup_.pdf = true;
  setup_.paper = DefaultPdfPaper();
  setup_.dotsPerInch = kPdfDotsPerInch;
}

Printer::~Printer() { KillDoc(); }

void Printer::Select(int index) {
  std::vector<std::string> names = PrinterNames();
  if (index < 0 || index >= static_cast<int>(names.size())) rt::Raise(rt::kSubscriptOutOfRange);
  PrinterSetup setup;
  setup.deviceName = names[static_cast<size_t>(index)];
  // PrinterNames() puts the PDF entry last, so its position and not its name marks it: with two
  // system printers, index 2 is the PDF.
  setup.pdf = index == static_cast<int>(names.size()) - 1;
  // Only the orientation carries over; an output file set earlier is dropped, and a system printer
  // gets the set-up's default of 600 dots per inch.
  setup.orientation = setup_.orientation;
  if (setup.pdf) {
    setup.paper = DefaultPdfPaper();
    setup.dotsPerInch = kPdfDotsPerInch;
  } else {
    setup.paper = PrinterHooksRef().paperOf ? PrinterHooksRef().paperOf(setup.deviceName) : DefaultPaperOf(setup.deviceName);
  }
  Use(setup);
}

void Printer::Use(const PrinterSetup& setup) {
  KillDoc();
  setup_ = setup;
}

void Printer::SetOrientation(int orientation) {
  if (orientation != kPrinterPortrait && orientation != kPrinterLandscape) rt::Raise(rt::kInvalidPropertyValue);
  setup_.orientation = orientation;
}

int Printer::PaperSize() const {
  // Raises where Width and Height would fall back to a usual paper.
  if (setup_.paper.widthMm <= 0 || setup_.paper.heightMm <= 0)
    rt::Raise(kPrinterInfoError, "Problem getting printer information from the system");
  return setup_.paper.code;
}

void Printer::SetPaper(const PaperSpec& paper) { setup_.paper = paper; }

int Printer::Width() const {
  PaperSpec paper = UsablePaper(setup_.paper);
  // Paper sizes are stored in portrait, so landscape swaps the sides: Letter, 215.9 x 279.4 mm, is
  // 12240 twips wide in portrait and 15840 in landscape.
  return MillimetresToTwips(setup_.orientation == kPrinterLandscape ? paper.heightMm : paper.widthMm);
}

int Printer::Height() const {
  PaperSpec paper = UsablePaper(setup_.paper);
  return MillimetresToTwips(setup_.orientation == kPrinterLandscape ? paper.widthMm : paper.heightMm);
}

// At the PDF's 1200 dots per inch a pixel is 1440 / 1200 = 1.2 twips.
double Printer::TwipsPerPixelX() const { return static_cast<double>(kTwipsPerInch) / setup_.dotsPerInch; }
double Printer::TwipsPerPixelY() const { return static_cast<double>(kTwipsPerInch) / setup_.dotsPerInch; }

bool Printer::StartDoc(QWidget* owner, const std::string& suggestedPdf) {
  // An earlier document is dropped before the dialog opens, so it is gone even when the user
  // cancels.
  KillDoc();
  if (setup_.pdf && setup_.outputFile.empty()) {
    SaveAsRequest request;
    request.title = "Print to PDF";
    QFileInfo suggested(QString::fromStdString(suggestedPdf.empty() ? "Hoopview.pdf" : suggestedPdf));
    request.initialFolder = suggestedPdf.empty() ? std::string() : suggested.absolutePath().toStdString();
    request.fileName = suggested.fileName().toStdString();
    request.filter = "PDF files (*.pdf)|*.pdf";
    request.defaultExtension = "pdf";
    std::optional<std::string> chosen = SaveAsDialog(owner, request);
    if (!chosen || chosen->empty()) return false;
    // The chosen name goes into a copy, so setup_ still has no output file and the next document
    // asks again.
    PrinterSetup setup = setup_;
    setup.paper = UsablePaper(setup.paper);
    setup.outputFile = *chosen;
    surface_ = PrinterHooksRef().openSurface ? PrinterHooksRef().openSurface(setup) : OpenSystemSurface(setup);
  } else {
    PrinterSetup setup = setup_;
    setup.paper = UsablePaper(setup.paper);
    surface_ = PrinterHooksRef().openSurface ? PrinterHooksRef().openSurface(setup) : OpenSystemSurface(setup);
  }
  CurrentX = 0;
  CurrentY = 0;
  return true;
}

PrinterSurface& Printer::Surface() {
  if (!surface_) rt::Raise(kPrinterError, "Printer error");
  return *surface_;
}

void Printer::Fit(double scale, double dx, double dy) { Surface().Fit(scale, dx, dy); }

double Printer::TextHeight() const { return QFontMetricsF(PrinterFont(FontBold)).height(); }

std::string Printer::FittedText(const std::string& text, double widthTwips) const {
  QFontMetricsF metrics(PrinterFont(FontBold));
  return metrics.elidedText(QString::fromStdString(text), Qt::ElideRight, widthTwips).toStdString();
}

void Printer::Print(const std::string& text) {
  Surface().Text(CurrentX, CurrentY, text, FontBold, kPrinterFontTwips);
  CurrentX = 0;
  CurrentY += TextHeight();
}

void Printer::PrintWhole(const std::string& text, double widthTwips, double heightTwips) {
  CaptionFit fit = FitCaption(QString::fromStdString(text), PrinterFont(FontBold), QSizeF(widthTwips, heightTwips));
  const double lineHeight = QFontMetricsF(fit.font).height();
  for (const QString& line : fit.lines) {
    // The fonts are sized in pixels that stand for twips, so pixelSize() is the size in twips the
    // surface expects.
    Surface().Text(CurrentX, CurrentY, line.toStdString(), FontBold, fit.font.pixelSize());
    CurrentY += lineHeight;
  }
  CurrentX = 0;
}

void Printer::Box(double x1, double y1, double x2, double y2, ColourValue colour) {
  Surface().Box(x1, y1, x2, y2, colour, false);
  CurrentX = x2;
  CurrentY = y2;
}

void Printer::FilledBox(double x1, double y1, double x2, double y2, ColourValue colour) {
  Surface().Box(x1, y1, x2, y2, colour, true);
  CurrentX = x2;
  CurrentY = y2;
}

void Printer::PaintPicture(const QImage& image, double x, double y) {
  // A null image returns before Surface() is asked for, so it raises nothing even without an open
  // document.
  if (image.isNull()) return;
  Surface().Picture(x, y, PixelsToTwips(image.width()), PixelsToTwips(image.height()), image);
}

void Printer::NewPage() {
  Surface().NewPage();
  CurrentX = 0;
  CurrentY = 0;
}

void Printer::EndDoc() {
  // surface_ is emptied first, so Printing() is already false if Finish raises, and a second
  // EndDoc does nothing.
  std::unique_ptr<PrinterSurface> surface = std::move(surface_);
  if (!surface) return;
  try {
    surface->Finish();
  } catch (...) {
    // Abort discards what the failed Finish left, then the error goes on to the caller.
    surface->Abort();
    throw;
  }
}

void Printer::KillDoc() {
  std::unique_ptr<PrinterSurface> surface = std::move(surface_);
  if (surface) surface->Abort();
}

Printer& CurrentPrinter() {
  static Printer printer;
  return printer;
}

}  // namespace forms
