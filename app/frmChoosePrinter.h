#pragma once
// "Printer Options": the printer, the orientation, the print type and the
// design sheet's colour listing; the choice is stored, and "Print" opens the
// catalogue or the design sheet window.
#include <QDialog>

#include "PrintContext.h"

class QComboBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace hoopview {

class frmChoosePrinter : public QDialog {
 public:
  frmChoosePrinter(QWidget* owner, const PrintContext& context, PrintType preselected);

  // The print window "Print" chose; valid once the dialog was accepted.
  PrintType Chosen() const { return chosen_; }

  QComboBox* cbPrinters = nullptr;
  QRadioButton* optOrientation[2] = {};  // Portait, Landscape
  QRadioButton* optPrintType[2] = {};    // Catalogue, Design Sheet
  QRadioButton* OptionColourNumbers[2] = {};  // numbers, descriptions
  QLabel* lb1 = nullptr;
  QLabel* lb2 = nullptr;
  QLabel* lb3 = nullptr;
  QPushButton* cmdOK = nullptr;
  QPushButton* okCancel = nullptr;
  QPushButton* cmdDiag = nullptr;

  void Load();
  void optPrintType_Click(int index);
  void cmdOK_Click();
  void cmdDiag_Click();

 private:
  bool RequirePrinter();
  void ShowFiguresOf(PrintType type);

  PrintContext context_;
  PrintType chosen_ = PrintType::Catalogue;
};

// The whole printing command: Printer Options with `preselected` chosen, then
// the print window the user chose.
void ShowPrinterOptions(QWidget* owner, const PrintContext& context, PrintType preselected);

}  // namespace hoopview
