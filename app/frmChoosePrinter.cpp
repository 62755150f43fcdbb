/*
 * Everything is built and filled in the constructor: Load puts the stored settings into the
 * controls, then the preselected print type goes through the same handler a click uses. "Print"
 * copies the controls into the shared PrintChoice(), saves them and accepts, while "Cancel" leaves
 * both as they were. ShowPrinterOptions runs the dialog, takes the chosen type from it and opens
 * the matching print window. A design sheet needs a selected file; without one the choice falls
 * back to the catalogue.
 */
#include "frmChoosePrinter.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "Dialogs.h"
#include "Printer.h"
#include "RuntimeError.h"
#include "Strings.h"
#include "frmPrintCatalogue.h"
#include "frmPrintDesign.h"
#include "frmPrinterDiag.h"
#include "modGeneral.h"
#include "modPrint.h"

namespace hoopview {
namespace {

// Every step of the loading goes on when one fails.
template <typename Step>
void Skipping(Step step) {
  // Only a RuntimeError is swallowed. What a step set before it failed stays, so its results need
  // a usable starting value, as perPage has with 0.
  try {
    step();
  } catch (const rt::RuntimeError&) {
  }
}

// The array comes in by reference so that the new buttons land in the dialog's own members. Radio
// buttons exclude each other within one parent, so a frame for each pair keeps the three choices
// independent.
QGroupBox* OptionFrame(const char* caption, QRadioButton* (&options)[2], const char* first, const char* second,
                       QWidget* parent) {
  auto* frame = new QGroupBox(caption, parent);
  auto* layout = new QVBoxLayout(frame);
  options[0] = new QRadioButton(first, frame);
  options[1] = new QRadioButton(second, frame);
  layout->addWidget(options[0]);
  layout->addWidget(options[1]);
  return frame;
}

// Plain text keeps a file name with characters such as < or & from being read as markup.
QLabel* CentredLabel(QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setAlignment(Qt::AlignCenter);
  return label;
}

}  // namespace

frmChoosePrinter::frmChoosePrinter(QWidget* owner, const PrintContext& context, PrintType preselected)
    : QDialog(owner, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint), context_(context) {
  setWindowTitle("Printer Options");
  setModal(true);
  auto* layout = new QVBoxLayout(this);

  auto* printerFrame = new QGroupBox("Select Printer", this);
  auto* printerLayout = new QHBoxLayout(printerFrame);
  printerLayout->addWidget(new QLabel("Choose Printer", printerFrame));
  cbPrinters = new QComboBox(printerFrame);
  cbPrinters->setMinimumWidth(260);
  printerLayout->addWidget(cbPrinters, 1);
  layout->addWidget(printerFrame);

  auto* options = new QHBoxLayout;
  options->addWidget(OptionFrame("Select Printer Orientation", optOrientation, "Portait", "Landscape", this));
  options->addWidget(OptionFrame("Print Type", optPrintType, "Catalogue", "Design Sheet", this));
  options->addWidget(OptionFrame("Design Sheet Options", OptionColourNumbers, "With Colour Numbers",
                                 "With Colour Descriptions (max 16)", this));
  layout->addLayout(options);
  optOrientation[0]->setChecked(true);

  auto* info = new QGroupBox("Printer Information", this);
  auto* infoLayout = new QVBoxLayout(info);
  lb1 = CentredLabel(info);
  lb2 = CentredLabel(info);
  lb3 = CentredLabel(info);
  infoLayout->addWidget(lb1);
  infoLayout->addWidget(lb2);
  infoLayout->addWidget(lb3);
  layout->addWidget(info);

  auto* buttons = new QHBoxLayout;
  cmdOK = new QPushButton("Print", this);
  okCancel = new QPushButton("Cancel", this);
  cmdDiag = new QPushButton("Printer Diagnostic Information", this);
  buttons->addWidget(cmdOK);
  buttons->addWidget(okCancel);
  buttons->addStretch(1);
  buttons->addWidget(cmdDiag);
  layout->addLayout(buttons);

  connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
  connect(okCancel, &QPushButton::clicked, this, [this] { reject(); });
  connect(cmdDiag, &QPushButton::clicked, this, [this] { cmdDiag_Click(); });
  // clicked comes from the user and not from setChecked, so code that changes the selection has to
  // call the handler itself.
  for (int i = 0; i < 2; ++i)
    connect(optPrintType[i], &QRadioButton::clicked, this, [this, i] { optPrintType_Click(i); });

  Load();
  int index = preselected == PrintType::Catalogue ? 0 : 1;
  optPrintType[index]->setChecked(true);
  // setChecked raised no click, so the handler is called here to show the right labels. With
  // DesignSheet preselected and no file, its message appears before the dialog does.
  optPrintType_Click(index);
  CentreForm(this);
}

void frmChoosePrinter::Load() {
  StoredPrintSettings stored = ReadPrintSettings();
  Skipping([&] {
    for (const std::string& name : forms::PrinterNames()) cbPrinters->addItem(QString::fromStdString(name));
  });
  // Stored 1 means Portait and any other value Landscape; on the next line only 1 selects
  // descriptions and any other value gives numbers.
  optOrientation[stored.orientation == 1 ? 0 : 1]->setChecked(true);
  OptionColourNumbers[stored.designsheetcolours == 1 ? 1 : 0]->setChecked(true);
  // A stored index the list does not have leaves no printer selected.
  cbPrinters->setCurrentIndex(stored.printer >= 0 && stored.printer < cbPrinters->count() ? stored.printer : -1);
  long perPage = 0;
  // If the printer cannot be read, perPage stays 0 and the page count below is left out instead of
  // dividing by zero.
  Skipping([&] {
    forms::Printer& printer = forms::CurrentPrinter();
    perPage = EstimatedDesignsPerPage(printer.Width(), printer.Height());
  });
  lb1->setText(QString::fromStdString("Total Designs: " + std::to_string(context_.fileCount)));
  // One page is added for the remainder that whole-number division drops: 50 designs at 12 a page
  // give 4 + 1 = 5.
  if (perPage > 0)
    lb2->setText(QString::fromStdString("Total Pages To Print: " + std::to_string(context_.fileCount / perPage + 1) +
                                        " - Approx"));
  lb3->setText(QString::fromStdString("Design Sheet for " + context_.selectedFile));
}

void frmChoosePrinter::optPrintType_Click(int index) {
  if (index == 1 && rt::Trim(context_.selectedFile).empty()) {
    forms::MsgBox("Must choose design first", forms::vbInformation, "Choose Design");
    // This raises no click either, so index is changed as well and the last line shows the
    // catalogue's labels.
    optPrintType[0]->setChecked(true);
    index = 0;
  }
  ShowFiguresOf(index == 0 ? PrintType::Catalogue : PrintType::DesignSheet);
}

void frmChoosePrinter::ShowFiguresOf(PrintType type) {
  lb1->setVisible(type == PrintType::Catalogue);
  lb2->setVisible(type == PrintType::Catalogue);
  lb3->setVisible(type == PrintType::DesignSheet);
}

// With no row selected the text is empty, so a caller that gets true can rely on currentIndex()
// being a real row.
bool frmChoosePrinter::RequirePrinter() {
  if (!cbPrinters->currentText().isEmpty()) return true;
  forms::MsgBox("Please choose printer", forms::vbCritical, "Choose Printer");
  return false;
}

void frmChoosePrinter::cmdOK_Click() {
  if (!RequirePrinter()) return;
  // This is a reference, so the assignments change the shared options at once. The numbers are
  // those Load reads back: orientation 1 or 2, colour mode 0 for numbers and 1 for descriptions.
  PrintOptions& choice = PrintChoice();
  choice.PrinterIndex = static_cast<int16_t>(cbPrinters->currentIndex());
  choice.PrintOrientation = optOrientation[0]->isChecked() ? 1 : 2;
  choice.DesignSheetColourMode = OptionColourNumbers[0]->isChecked() ? 0 : 1;
  SavePrintSettings({choice.PrintOrientation, choice.PrinterIndex, choice.DesignSheetColourMode});
  // Must be set before accept() ends exec(), since ShowPrinterOptions reads it straight
  // afterwards.
  chosen_ = optPrintType[0]->isChecked() ? PrintType::Catalogue : PrintType::DesignSheet;
  accept();
}

void frmChoosePrinter::cmdDiag_Click() {
  if (!RequirePrinter()) return;
  frmPrinterDiag diag(this, cbPrinters->currentIndex());
  diag.exec();
}

void ShowPrinterOptions(QWidget* owner, const PrintContext& context, PrintType preselected) {
  PrintType chosen;
  {
    // The inner block destroys this dialog before the print window opens, so the type is copied
    // out first.
    frmChoosePrinter options(owner, context, preselected);
    if (options.exec() != QDialog::Accepted) return;
    chosen = options.Chosen();
  }
  if (chosen == PrintType::Catalogue) {
    frmPrintCatalogue catalogue(owner, context);
    catalogue.exec();
  } else {
    frmPrintDesign sheet(owner, context);
    sheet.exec();
  }
}

}  // namespace hoopview
