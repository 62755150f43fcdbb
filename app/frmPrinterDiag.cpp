/*
 * Writes the chosen printer's settings and the names of the system's printers as plain text and
 * shows it in a read-only modal window. PrinterDiagnosticText selects the printer first and then
 * reads each setting as a separate item, so the later lines depend on that selection. The dialog
 * takes the text once, when it is built, and does not put the earlier printer back.
 */
#include "frmPrinterDiag.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

#include "Printer.h"
#include "RuntimeError.h"
#include "modGeneral.h"
#include "modPrint.h"

namespace hoopview {
namespace {

const std::string kNewLine = "\r\n";
// Round brackets are needed: with braces the string would hold the two characters 37 and '-'
// instead of 37 dashes.
const std::string kRule(37, '-');

// std::to_string writes six decimals, so 15 comes as 15.000000 and is cut to "15." and then "15",
// while 2.400000 ends as "2.4".
std::string Number(double value) {
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (!text.empty() && text.back() == '.') text.pop_back();
  return text;
}

}  // namespace

std::string PrinterDiagnosticText(int index) {
  std::string text;
  // Each item goes on its own line; one that fails is marked and the dump goes on.
  auto item = [&text](const std::function<std::string()>& line) {
    try {
      // The line is built in full before it is appended, so an item that fails adds no
      // half-written text.
      text += line() + kNewLine;
    } catch (const rt::RuntimeError&) {
      text += kNewLine + "*** ERROR Occured ***" + kNewLine;
    }
  };
  forms::Printer& printer = forms::CurrentPrinter();
  // Selecting runs as an item too, so a failure is marked in place of the first rule and the
  // settings are still read from whatever printer is current.
  item([&] {
    printer.Select(index);
    return kRule;
  });
  item([] { return std::string("Selected Printer Settings"); });
  item([] { return kRule; });
  item([&] { return "device name: " + printer.DeviceName(); });
  item([&] { return "Printer.TwipsperpixelX: " + Number(printer.TwipsPerPixelX()); });
  item([&] { return "Printer.Twipsperpixely: " + Number(printer.TwipsPerPixelY()); });
  item([&] { return "Draw Mode : " + Number(printer.DrawMode()); });
  item([&] { return "Height : " + Number(printer.Height()); });
  item([&] { return "Width : " + Number(printer.Width()); });
  item([&] { return "Orientation : " + Number(printer.Orientation()); });
  item([&] { return "Paper Size : " + Number(printer.PaperSize()); });
  item([&] { return "Scale Mode: " + Number(printer.ScaleMode()); });
  item([&] { return "Scale Height : " + Number(printer.ScaleHeight()); });
  item([&] { return "Scale width : " + Number(printer.ScaleWidth()); });
  item([] { return "Screen.TwipsperpixelX: " + Number(kScreenTwipsPerPixel); });
  item([] { return "Screen.Twipsperpixely: " + Number(kScreenTwipsPerPixel); });
  item([] { return kRule; });
  item([] { return std::string("System Printers"); });
  item([] { return kRule; });
  for (const std::string& name : forms::PrinterNames()) item([&] { return name; });
  item([] { return kRule; });
  return text;
}

frmPrinterDiag::frmPrinterDiag(QWidget* owner, int printerIndex) : QDialog(owner) {
  setWindowTitle("Printer Information");
  setModal(true);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(new QLabel("Selected Printer Diagnostic Information", this));
  Text1 = new QPlainTextEdit(this);
  Text1->setReadOnly(true);
  Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  Text1->setMinimumSize(420, 360);
  Text1->setPlainText(QString::fromStdString(PrinterDiagnosticText(printerIndex)));
  layout->addWidget(Text1);
  auto* close = new QPushButton("Close", this);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(close);
  CentreForm(this);
}

}  // namespace hoopview
