#pragma once
// What the printing windows share: the print options chosen in "Printer
// Options" (kept for the life of the process and stored under the fixed
// application name "vxedc"), the page estimate, the header line and its band,
// the preview windows' page with its buttons, and the error box of a failed
// print run.
#include <QDate>
#include <QRect>
#include <cstdint>
#include <functional>
#include <string>

#include "Dialogs.h"

namespace forms {
class Printer;
}
namespace rt {
class RuntimeError;
}
class QDialog;
class QPushButton;
class QScrollArea;
class QWidget;

namespace hoopview {

struct PrintOptions {
  int16_t PrinterIndex = 0;
  int16_t PrintOrientation = 1;       // 1 portrait, 2 landscape
  int16_t DesignSheetColourMode = 1;  // 1 colours with descriptions, 0 numbered swatches
};
PrintOptions& PrintChoice();  // program-wide

struct StoredPrintSettings {
  int orientation = 1;
  int printer = 0;
  int designsheetcolours = 1;
};
StoredPrintSettings ReadPrintSettings();
void SavePrintSettings(const StoredPrintSettings& settings);

// Designs a page holds, estimated from the page's size in twips; 0 when it
// cannot be worked out.
long EstimatedDesignsPerPage(double pageWidthTwips, double pageHeightTwips);

// "dd/mmm/yyyy" with the locale's short month name and date separator
// ("05/Mar/2024" on an English system).
std::string HeaderDateText(const QDate& date);
// The first header line of every printed page.
std::string PrintHeaderCaption(const QDate& date);

// The system's button-face colour, which header bands and outlines use.
forms::ColourValue ButtonFaceColour();
constexpr forms::ColourValue kBlack = 0x000000;
constexpr int kScreenTwipsPerPixel = 15;

// A label's band on the page: its area (window pixels) filled with the
// button-face colour and its caption at +20, +10 twips.
// `captionWidth` pixels from the band's left hold the caption (the whole band
// when negative), so a label printed over the band's right end stays clear.
void PrintHeaderBand(forms::Printer& printer, const QRect& pixels, const std::string& caption, bool bold,
                     int captionWidth = -1);
// The caption of a control on the window at +20, +10 twips of its pixel area.
void PrintCaptionAt(forms::Printer& printer, const QRect& pixels, const std::string& caption);
// The outline of a window area given in pixels.
void PrintOutline(forms::Printer& printer, const QRect& pixels, forms::ColourValue colour);

// What MakePreviewPage puts into a preview window.
struct PreviewPage {
  QScrollArea* scroll = nullptr;
  QWidget* page = nullptr;
  QPushButton* print = nullptr;
  QPushButton* refresh = nullptr;
  QPushButton* close = nullptr;
};
// Fills the preview window `window` with a white page in a scroll area and
// puts the Print, Refresh and Close Preview buttons along the page's top,
// `buttonTop` pixels down and `buttonHeight` high. Print calls `setUp` with
// false, Refresh with true; Close Preview rejects the window.
PreviewPage MakePreviewPage(QDialog* window, int buttonTop, int buttonHeight, std::function<void(bool)> setUp);

// Makes the chosen printer current in the chosen orientation.
void MakeChosenPrinterCurrent();

// "Error: " number, a line break, "Description: " description; critical, "Error".
void ShowPrintError(int number, const std::string& description);

}  // namespace hoopview
