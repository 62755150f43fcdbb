/*
 * Reads and stores the print settings, estimates how many designs fit a page, draws the header
 * bands, captions and outlines, and builds the preview page with its buttons. Layout rectangles
 * come in as screen pixels, and the drawing functions multiply them by kScreenTwipsPerPixel for
 * the printer. PrintChoice holds the choices in memory; reading or saving the stored settings does
 * not touch it, so callers carry values between the two. MakeChosenPrinterCurrent passes those
 * choices on to the current printer.
 */
#include "modPrint.h"

#include <QApplication>
#include <QDialog>
#include <QLocale>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

#include "Numbers.h"
#include "Printer.h"
#include "RuntimeError.h"
#include "Settings.h"

namespace hoopview {
namespace {

// LogSettings in modGeneral.cpp reads its printer rows under the same application name and
// section; a change here has to be made there too.
const char* kPrintAppName = "vxedc";
const char* kPrintSection = "printersettings";
// The text between the tool's title and the date in every header line.
const char* kAddressText = "www.vorla.co.uk";

// The estimate's idea of a cell: 105 x 135 pixels on 95% of the page's width
// and 90% of its height.
constexpr double kEstimateCellWidthPx = 105;
constexpr double kEstimateCellHeightPx = 135;

constexpr int kPreviewButtonWidthPx = 90;

// The fraction is cut off, so "1.9" gives 1. A value of 32768 or more in either direction gives 0
// and not the default; the test also keeps the cast within the range of int.
int StoredNumber(const char* key, const char* defaultText) {
  double value = rt::Val(forms::GetSetting(kPrintAppName, kPrintSection, key, defaultText));
  return std::fabs(value) < 32768 ? static_cast<int>(value) : 0;
}

// The separator of the locale's numeric dates; a locale whose short dates
// have none (the C locale writes "d MMM yyyy") gets "/".
QString DateSeparator(const QLocale& locale) {
  // The first character that is not a letter decides: "dd.MM.yyyy" gives ".".
  for (QChar c : locale.dateFormat(QLocale::ShortFormat))
    if (!c.isLetter()) return c.isSpace() ? QString("/") : QString(c);
  return "/";
}

}  // namespace

// One object for the whole program, made on the first call; callers change it through the
// reference.
PrintOptions& PrintChoice() {
  static PrintOptions options;
  return options;
}

StoredPrintSettings ReadPrintSettings() {
  StoredPrintSettings s;
  s.orientation = StoredNumber("orientation", "1");
  s.printer = StoredNumber("printer", "0");
  s.designsheetcolours = StoredNumber("designsheetcolours", "1");
  return s;
}

void SavePrintSettings(const StoredPrintSettings& s) {
  forms::SaveSetting(kPrintAppName, kPrintSection, "orientation", std::to_string(s.orientation));
  forms::SaveSetting(kPrintAppName, kPrintSection, "printer", std::to_string(s.printer));
  forms::SaveSetting(kPrintAppName, kPrintSection, "designsheetcolours", std::to_string(s.designsheetcolours));
}

// Counts whole cells each way and multiplies them. At 15 twips per pixel a cell is 1575 by 2025
// twips, so a page of 11906 by 16838 gives 7 across, 7 down and 49 in all. A page smaller than one
// cell gives 0, which a caller must not divide by.
long EstimatedDesignsPerPage(double pageWidthTwips, double pageHeightTwips) {
  double across = std::floor(pageWidthTwips * 0.95 / (kEstimateCellWidthPx * kScreenTwipsPerPixel));
  double down = std::floor(pageHeightTwips * 0.9 / (kEstimateCellHeightPx * kScreenTwipsPerPixel));
  double estimate = across * down;
  // Tested before the cast, since turning an infinite or undefined value into a long has no
  // defined result.
  if (!std::isfinite(estimate) || estimate < 0) return 0;
  return static_cast<long>(rt::RoundHalfEven(estimate));
}

// The order is day, month, year in every locale; only the separator and the short month name vary.
// Day 5 is written "05".
std::string HeaderDateText(const QDate& date) {
  QLocale locale;
  QString sep = DateSeparator(locale);
  QString text = QString("%1").arg(date.day(), 2, 10, QChar('0')) + sep +
                 locale.monthName(date.month(), QLocale::ShortFormat) + sep +
                 QString("%1").arg(date.year(), 4, 10, QChar('0'));
  return text.toStdString();
}

std::string PrintHeaderCaption(const QDate& date) {
  return std::string("Vorla Consultancy") + " - Embroidery Design Conversion Tool - " + kAddressText +
         " - Date: " + HeaderDateText(date);
}

// Red goes into the low byte, the layout of the other colour values. The palette is read at each
// call, so a changed theme is followed.
forms::ColourValue ButtonFaceColour() {
  QColor c = QApplication::palette().color(QPalette::Button);
  return static_cast<forms::ColourValue>(c.red() | (c.green() << 8) | (c.blue() << 16));
}

// The box spans the whole rectangle, while captionWidth, in pixels, narrows only the text; a
// negative value leaves the text the full width. The box is drawn first, or it would cover the
// caption. Bold is off afterwards, whatever it was before.
void PrintHeaderBand(forms::Printer& printer, const QRect& px, const std::string& caption, bool bold,
                     int captionWidth) {
  const int k = kScreenTwipsPerPixel;
  // The far edges are left + width and top + height because QRect's right() and bottom() lie one
  // pixel short of them.
  printer.FilledBox(px.left() * k, px.top() * k, (px.left() + px.width()) * k, (px.top() + px.height()) * k,
                    ButtonFaceColour());
  printer.FontBold = bold;
  QRect area = px;
  if (captionWidth >= 0) area.setWidth(captionWidth);
  PrintCaptionAt(printer, area, caption);
  printer.FontBold = false;
}

void PrintCaptionAt(forms::Printer& printer, const QRect& px, const std::string& caption) {
  // The text starts 20 twips in and 10 down. Taking 40 off the width and 25 off the height below
  // leaves margins of 20 on the right and 15 at the bottom.
  printer.CurrentX = px.left() * kScreenTwipsPerPixel + 20;
  printer.CurrentY = px.top() * kScreenTwipsPerPixel + 10;
  // A caption longer than its label is printed whole, smaller or on two
  // lines, within the label: it neither runs into the next cell nor loses
  // its end.
  printer.PrintWhole(caption, px.width() * kScreenTwipsPerPixel - 40, px.height() * kScreenTwipsPerPixel - 25);
}

void PrintOutline(forms::Printer& printer, const QRect& px, forms::ColourValue colour) {
  const int k = kScreenTwipsPerPixel;
  printer.Box(px.left() * k, px.top() * k, (px.left() + px.width()) * k, (px.top() + px.height()) * k, colour);
}

// The window owns all that is made here through Qt's parent chain, so the returned pointers are
// valid only while it lives and must not be deleted separately. The callback gets false from Print
// and true from Refresh.
PreviewPage MakePreviewPage(QDialog* window, int buttonTop, int buttonHeight, std::function<void(bool)> setUp) {
  PreviewPage made;
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(0, 0, 0, 0);
  made.scroll = new QScrollArea(window);
  // The page is as large as the paper; the scroll bars show what the window cannot.
  made.scroll->setWidgetResizable(false);
  // Made without a parent; setWidget below hands it to the scroll area.
  made.page = new QWidget;
  made.page->setAutoFillBackground(true);
  QPalette white = made.page->palette();
  white.setColor(QPalette::Window, Qt::white);
  made.page->setPalette(white);
  made.scroll->setWidget(made.page);
  layout->addWidget(made.scroll);

  const char* captions[] = {"Print", "Refresh", "Close Preview"};
  // Same order as the captions: each entry points to the field of the result that takes the
  // button. A further button needs both arrays and the loop's limit extended.
  QPushButton** buttons[] = {&made.print, &made.refresh, &made.close};
  for (int b = 0; b < 3; ++b) {
    *buttons[b] = new QPushButton(captions[b], made.page);
    (*buttons[b])->setGeometry(5 + b * (kPreviewButtonWidthPx + 5), buttonTop, kPreviewButtonWidthPx, buttonHeight);
  }
  // The callback is captured by value, since the parameter is gone by the time a button is
  // pressed.
  QObject::connect(made.print, &QPushButton::clicked, window, [setUp] { setUp(false); });
  QObject::connect(made.refresh, &QPushButton::clicked, window, [setUp] { setUp(true); });
  QObject::connect(made.close, &QPushButton::clicked, window, [window] { window->reject(); });
  return made;
}

// Takes over the choices as they are now; a later change in PrintChoice needs another call.
void MakeChosenPrinterCurrent() {
  forms::Printer& printer = forms::CurrentPrinter();
  printer.Select(PrintChoice().PrinterIndex);
  printer.SetOrientation(PrintChoice().PrintOrientation);
}

void ShowPrintError(int number, const std::string& description) {
  forms::MsgBox("Error: " + std::to_string(number) + "\nDescription: " + description, forms::vbCritical, "Error");
}

}  // namespace hoopview
