#pragma once
// The printer object: the printers of the system (and "Print to PDF", offered
// like any other), the current printer of the process, and a document printed
// onto it in twips. A position is a point on the paper: (0, 0) is the paper's
// top left corner, whatever margins the device has.
//
// The drawing goes to a PrinterSurface. The real one is QPainter over a
// QPrinter; tests put a recording one in its place through PrinterHooks().
// Use it on the user-interface thread only.
#include <QImage>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Dialogs.h"

class QWidget;

namespace forms {

constexpr int kPrinterPortrait = 1;
constexpr int kPrinterLandscape = 2;
// The name under which a PDF file is offered as a printer.
extern const char* const kPdfPrinterName;

// Paper sizes as the printer object reports them (the runtime's numbers).
constexpr int kPaperLetter = 1;
constexpr int kPaperLegal = 5;
constexpr int kPaperA3 = 8;
constexpr int kPaperA4 = 9;
constexpr int kPaperA5 = 11;
constexpr int kPaperUser = 256;  // any other size

// Runtime error numbers of the printer object.
constexpr int kPrinterError = 482;
constexpr int kPrinterInfoError = 484;

// Millimetres on paper as whole twips: 1440 to the inch, rounded once (A4 is
// 11906 x 16838 twips, not a rounding of its size in points).
int MillimetresToTwips(double millimetres);

struct PaperSpec {
  double widthMm = 210.0, heightMm = 297.0;  // in portrait
  int code = kPaperA4;
};
PaperSpec A4Paper();
PaperSpec LetterPaper();

// What a document is drawn on. Coordinates are twips on the paper; colours are
// 0x00BBGGRR. A failure raises a runtime error.
class PrinterSurface {
 public:
  virtual ~PrinterSurface() = default;
  // The whole page drawn `scale` times its size, moved by (dx, dy) twips;
  // (1, 0, 0) until it is set.
  virtual void Fit(double scale, double dx, double dy) = 0;
  // `sizeTwips` is the font's size (kPrinterFontTwips unless a caption was
  // made smaller to fit its box).
  virtual void Text(double x, double y, const std::string& text, bool bold, int sizeTwips) = 0;
  virtual void Box(double x1, double y1, double x2, double y2, ColourValue colour, bool filled) = 0;
  // `image` drawn into widthTwips x heightTwips at (x, y).
  virtual void Picture(double x, double y, double widthTwips, double heightTwips, const QImage& image) = 0;
  virtual void NewPage() = 0;
  virtual void Finish() = 0;  // the document is complete and handed on
  virtual void Abort() = 0;   // nothing of the document is handed on; never raises
};

struct PrinterSetup {
  std::string deviceName;
  bool pdf = false;
  std::string outputFile;  // for a PDF
  PaperSpec paper;
  int orientation = kPrinterPortrait;
  int dotsPerInch = 600;  // a PDF is drawn at 1200
};

struct PrinterHooks {
  // The system's printers by device name, in the system's order; empty hooks
  // ask the print system.
  std::function<std::vector<std::string>()> systemPrinters;
  // The default paper of a system printer.
  std::function<PaperSpec(const std::string& deviceName)> paperOf;
  // A surface for a document; empty hooks print through Qt.
  std::function<std::unique_ptr<PrinterSurface>(const PrinterSetup&)> openSurface;
};
PrinterHooks& PrinterHooksRef();
// The surface Qt prints on, as the empty hook opens it.
std::unique_ptr<PrinterSurface> OpenSystemSurface(const PrinterSetup& setup);

// The printers collection: the system's printers, then "Print to PDF".
std::vector<std::string> PrinterNames();

class Printer {
 public:
  Printer();
  ~Printer();
  Printer(const Printer&) = delete;
  Printer& operator=(const Printer&) = delete;

  // Makes entry `index` of PrinterNames() this printer; raises 9 outside it.
  void Select(int index);
  // Places a printer of the given set-up (tests, and a PDF with a known name).
  void Use(const PrinterSetup& setup);
  const std::string& DeviceName() const { return setup_.deviceName; }
  bool IsPdf() const { return setup_.pdf; }

  int Orientation() const { return setup_.orientation; }
  void SetOrientation(int orientation);  // 1 portrait, 2 landscape; raises 380 otherwise
  int PaperSize() const;                 // raises 484 when the size is unknown
  void SetPaper(const PaperSpec& paper);
  // Twips, in the current orientation. A printer that reports no paper
  // prints on the locale's usual paper (A4, or Letter in the US).
  int Width() const;
  int Height() const;
  double TwipsPerPixelX() const;
  double TwipsPerPixelY() const;
  int DrawMode() const { return 13; }  // copy pen
  int ScaleMode() const { return 1; }  // twips
  double ScaleWidth() const { return Width(); }
  double ScaleHeight() const { return Height(); }

  double CurrentX = 0;
  double CurrentY = 0;
  bool FontBold = false;

  // Begins a document. For a PDF the file name is asked for first (through
  // the Save As dialog, offering `suggestedPdf`) unless one was set; false
  // when the user cancelled.
  bool StartDoc(QWidget* owner, const std::string& suggestedPdf = "");
  bool Printing() const { return surface_ != nullptr; }
  void Fit(double scale, double dx, double dy);
  // One line of text at the current position; afterwards the position is the
  // start of the next line (CurrentX 0).
  void Print(const std::string& text);
  double TextHeight() const;  // twips of one line in the current font
  // `text` as it fits into `widthTwips` in the current font: cut and ended by
  // an ellipsis when it is wider.
  std::string FittedText(const std::string& text, double widthTwips) const;
  // The whole of `text` from the current position within widthTwips x
  // heightTwips: at a smaller font, or on two lines, where it does not fit
  // (FitCaption). Afterwards the position is the start of the next line.
  void PrintWhole(const std::string& text, double widthTwips, double heightTwips);
  void Box(double x1, double y1, double x2, double y2, ColourValue colour);
  void FilledBox(double x1, double y1, double x2, double y2, ColourValue colour);
  // The picture at its own size: each pixel as large as a screen pixel.
  void PaintPicture(const QImage& image, double x, double y);
  void NewPage();
  // Completes the document. A failure raises, and nothing is left behind.
  void EndDoc();
  // Drops the document unfinished; nothing of it is printed or kept.
  void KillDoc();

 private:
  PrinterSurface& Surface();

  PrinterSetup setup_;
  std::unique_ptr<PrinterSurface> surface_;
};

// The printer of the process: choosing one changes what later printing uses.
Printer& CurrentPrinter();

// The page text font: its height in twips.
constexpr int kPrinterFontTwips = 160;  // 8 points

}  // namespace forms
