#pragma once
// "Printer Information": the chosen printer's settings and the system's printers.
#include <QDialog>
#include <string>

class QPlainTextEdit;

namespace hoopview {

// The text of the window for printer `index` of the printers collection, which
// becomes the current printer. Items that cannot be read are marked.
std::string PrinterDiagnosticText(int index);

class frmPrinterDiag : public QDialog {
 public:
  frmPrinterDiag(QWidget* owner, int printerIndex);
  QPlainTextEdit* Text1 = nullptr;
};

}  // namespace hoopview
