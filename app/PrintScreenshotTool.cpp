// Saves the print previews of a design sheet and of a catalogue page, and
// prints both to PDF files (sheet.pdf, catalogue.pdf), into the folder given
// on the command line. It runs in a scratch settings and data folder over
// copies of the sample designs.
#include <QApplication>
#include <QDir>
#include <cstdio>

#include "Dialogs.h"
#include "Printer.h"
#include "ScreenshotSupport.h"
#include "frmChoosePrinter.h"
#include "frmPrintCatalogue.h"
#include "frmPrinterDiag.h"
#include "frmPrintDesign.h"
#include "modPrint.h"

namespace {

bool PrintSheet(hoopview::PrintContext context, int orientation, int colourMode, const QString& pdf,
                const QString& preview) {
  hoopview::PrintChoice().PrintOrientation = static_cast<int16_t>(orientation);
  hoopview::PrintChoice().DesignSheetColourMode = static_cast<int16_t>(colourMode);
  hoopview::frmPrintDesign sheet(nullptr, context);
  sheet.show();
  bool ok = preview.isEmpty() || screenshots::Save(&sheet, preview);
  forms::Dialogs().saveAs = [pdf](const forms::SaveAsRequest&) { return pdf.toStdString(); };
  sheet.SetupFormSizeAndControls(false);
  return ok && QFile::exists(pdf);
}

}  // namespace

int main(int argc, char** argv) {
  if (!screenshots::OutputFolderNamed(argc, argv, "OUTPUT_FOLDER [DESIGN_FOLDER]")) return 2;
  screenshots::ScratchApplication app(argc, argv);
  QString designs = screenshots::CopyDesigns(app.Path(), argc > 2 ? argv[2] : HOOP_SAMPLES_DIR);
  QString out = screenshots::OutputFolder(argv[1]);

  // Only "Print to PDF" is offered, whatever printers this machine has.
  forms::PrinterHooksRef().systemPrinters = [] { return std::vector<std::string>(); };
  forms::Dialogs().message = [](const forms::MessageRequest& r) {
    std::fprintf(stderr, "message: %s\n", r.text.c_str());
    return int(forms::vbOK);
  };
  hoopview::PrintChoice().PrinterIndex = 0;
  hoopview::PrintContext context{designs.toStdString(), 0, "random1-me.pes", hoopview::Unit::Millimetres};
  context.fileCount = static_cast<long>(QDir(designs).entryList(QDir::Files).size());
  bool ok = true;
  {
    hoopview::frmChoosePrinter options(nullptr, context, hoopview::PrintType::Catalogue);
    options.show();
    ok = screenshots::Save(&options, out + "/printer-options.png");
    hoopview::frmPrinterDiag diag(nullptr, 0);
    diag.show();
    ok = screenshots::Save(&diag, out + "/printer-information.png") && ok;
  }
  ok = PrintSheet(context, 1, 0, out + "/sheet.pdf", out + "/sheet-preview.png") && ok;
  ok = PrintSheet(context, 2, 0, out + "/sheet-landscape.pdf", out + "/sheet-landscape-preview.png") && ok;
  ok = PrintSheet(context, 1, 1, out + "/sheet-descriptions.pdf", "") && ok;

  hoopview::PrintChoice().PrintOrientation = 1;
  hoopview::frmPrintCatalogue catalogue(nullptr, context);
  catalogue.show();
  ok = screenshots::Save(&catalogue, out + "/catalogue-preview.png") && ok;
  forms::Dialogs().saveAs = [out](const forms::SaveAsRequest&) { return (out + "/catalogue.pdf").toStdString(); };
  catalogue.SetupFormSizeAndControls(false);
  ok = QFile::exists(out + "/catalogue.pdf") && ok;
  return ok ? 0 : 1;
}
