// The printer object's side of the print system: the printers Qt knows (CUPS
// on the desktop), their paper, and documents painted with QPainter onto a
// QPrinter. A PDF is written beside the chosen name under a temporary name and
// renamed over it only when the document is complete, so a failed or
// abandoned run never leaves a damaged file under the name the user chose.
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QLocale>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cerrno>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "Printer.h"
#include "RuntimeError.h"

namespace forms {

QFont PrinterFont(bool bold, int sizeTwips) {
  QFont font("DejaVu Sans");
  font.setPixelSize(sizeTwips);  // the page is painted in twips
  font.setBold(bold);
  font.setHintingPreference(QFont::PreferNoHinting);
  return font;
}

namespace {

constexpr double kOutlineTwips = 10;  // a visible hairline on paper

struct PaperRow {
  QPageSize::PageSizeId id;
  int code;
};
constexpr PaperRow kPapers[] = {
    {QPageSize::Letter, kPaperLetter}, {QPageSize::Legal, kPaperLegal}, {QPageSize::A3, kPaperA3},
    {QPageSize::A4, kPaperA4},         {QPageSize::A5, kPaperA5},
};

PaperSpec PaperOf(const QPageSize& size) {
  if (!size.isValid()) return {0, 0, kPaperUser};
  QSizeF mm = size.size(QPageSize::Millimeter);
  PaperSpec paper{mm.width(), mm.height(), kPaperUser};
  for (const PaperRow& row : kPapers)
    if (row.id == size.id()) paper.code = row.code;
  if (paper.code == kPaperA4) paper = A4Paper();
  if (paper.code == kPaperLetter) paper = LetterPaper();
  return paper;
}

QPageSize PageSizeOf(const PaperSpec& paper) {
  for (const PaperRow& row : kPapers)
    if (row.code == paper.code) return QPageSize(row.id);
  return QPageSize(QSizeF(paper.widthMm, paper.heightMm), QPageSize::Millimeter);
}

QColor ColourOf(ColourValue c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The temporary file a PDF is written to: a hidden name in the chosen file's
// folder, so the final rename stays on one file system.
std::string ReserveTemporaryBeside(const std::string& target) {
  QFileInfo info(QString::fromStdString(target));
  std::string pattern = info.absolutePath().toStdString() + "/." + info.fileName().toStdString() + ".XXXXXX";
  int fd = ::mkstemp(pattern.data());
  if (fd < 0) rt::RaiseErrno(errno);
  // mkstemp makes the file private; the finished PDF gets the user's usual mode.
  mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  ::close(fd);
  return pattern;
}

class QtPrinterSurface : public PrinterSurface {
 public:
  explicit QtPrinterSurface(const PrinterSetup& setup) : printer_(QPrinter::HighResolution) {
    if (setup.pdf) {
      target_ = setup.outputFile;
      temporary_ = ReserveTemporaryBeside(target_);
      printer_.setOutputFormat(QPrinter::PdfFormat);
      printer_.setOutputFileName(QString::fromStdString(temporary_));
    } else {
      printer_.setPrinterName(QString::fromStdString(setup.deviceName));
    }
    printer_.setFullPage(true);  // positions count from the paper's corner
    printer_.setPageSize(PageSizeOf(setup.paper));
    printer_.setPageOrientation(setup.orientation == kPrinterLandscape ? QPageLayout::Landscape
                                                                       : QPageLayout::Portrait);
    printer_.setPageMargins(QMarginsF(0, 0, 0, 0));
    printer_.setDocName("Hoopview");
    if (!painter_.begin(&printer_)) {
      RemoveTemporary();
      rt::Raise(kPrinterError, "Printer error");
    }
    twipsToDevice_ = printer_.resolution() / 1440.0;
    Fit(1, 0, 0);
  }
  ~QtPrinterSurface() override { Abort(); }

  void Fit(double scale, double dx, double dy) override {
    QTransform t;
    t.scale(twipsToDevice_, twipsToDevice_);
    t.translate(dx, dy);
    t.scale(scale, scale);
    painter_.setWorldTransform(t);
  }

  void Text(double x, double y, const std::string& text, bool bold, int sizeTwips) override {
    QFont font = PrinterFont(bold, sizeTwips);
    painter_.setFont(font);
    painter_.setPen(Qt::black);
    painter_.drawText(QPointF(x, y + QFontMetricsF(font).ascent()), QString::fromStdString(text));
  }

  void Box(double x1, double y1, double x2, double y2, ColourValue colour, bool filled) override {
    QRectF area(QPointF(x1, y1), QPointF(x2, y2));
    if (filled) {
      painter_.fillRect(area.normalized(), ColourOf(colour));
      return;
    }
    QPen pen(ColourOf(colour));
    pen.setWidthF(kOutlineTwips);
    painter_.setPen(pen);
    painter_.setBrush(Qt::NoBrush);
    painter_.drawRect(area.normalized());
  }

  void Picture(double x, double y, double w, double h, const QImage& image) override {
    painter_.drawImage(QRectF(x, y, w, h), image);
  }

  void NewPage() override {
    if (!printer_.newPage()) rt::Raise(kPrinterError, "Printer error");
  }

  void Finish() override {
    bool ended = painter_.end();
    if (!ended || printer_.printerState() == QPrinter::Error) rt::Raise(kPrinterError, "Printer error");
    if (temporary_.empty()) return;
    if (std::rename(temporary_.c_str(), target_.c_str()) != 0) rt::RaiseErrno(errno);
    temporary_.clear();
  }

  void Abort() override {
    if (painter_.isActive()) {
      printer_.abort();
      painter_.end();
    }
    RemoveTemporary();
  }

 private:
  void RemoveTemporary() {
    if (!temporary_.empty()) std::remove(temporary_.c_str());
    temporary_.clear();
  }

  QPrinter printer_;
  QPainter painter_;
  std::string target_;
  std::string temporary_;
  double twipsToDevice_ = 1;
};

}  // namespace

std::vector<std::string> SystemPrinterNames() {
  std::vector<std::string> names;
  for (const QString& name : QPrinterInfo::availablePrinterNames()) names.push_back(name.toStdString());
  return names;
}

PaperSpec DefaultPaperOf(const std::string& deviceName) {
  return PaperOf(QPrinterInfo::printerInfo(QString::fromStdString(deviceName)).defaultPageSize());
}

PaperSpec DefaultPdfPaper() {
  return QLocale().measurementSystem() == QLocale::ImperialUSSystem ? LetterPaper() : A4Paper();
}

std::unique_ptr<PrinterSurface> OpenSystemSurface(const PrinterSetup& setup) {
  return std::make_unique<QtPrinterSurface>(setup);
}

}  // namespace forms
