/*
 * Gathers stored settings into one string and shows a string in a small read-only dialog. The two
 * halves do not call each other: DiagnosticsText reads the settings, and the dialog displays
 * whatever text its creator passes in. What the window shows is therefore fixed when it is built
 * and does not follow later changes to the settings.
 */
#include "FormDiagnotics.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "AppInfo.h"
#include "Controls.h"
#include "modGeneral.h"

namespace hoopview {

// Every line, the last included, ends in CR LF, and the dialog strips the CR on its own side.
std::string DiagnosticsText() {
  const std::string nl = "\r\n";
  std::string text = "Diagnotics for " + forms::App().exeName + nl;
  text += "Last Format: " + GetOwnSetting("ImportExport", "WhichFormat") + nl;
  text += "Last Folder: " + GetOwnSetting("ImportExport", "Folder") + nl;
  text += "Last Thumbnail: " + GetOwnSetting("ImportExport", "lastfile") + nl;
  text += "View style: " + GetOwnSetting("WinImportExport", "designstyle", "0") + nl;
  text += "Browser position: " + GetOwnSetting("WinImportExport", "BrowserPosition") + nl;
  text += "UOM: " + GetOwnSetting("WinImportExport", "unitofmeasure", "0") + nl;
  text += "Colour Layers: " + GetOwnSetting("WinImportExport", "ColourLayers") + nl;
  text += "TN back colour: " + GetOwnSetting("WinImportExport", "TNBackGroundColour") + nl;
  text += "Grid size: " + GetOwnSetting("WinImportExport", "FormTN") + nl;
  return text;
}

FormDiagnotics::FormDiagnotics(const std::string& text) {
  setWindowTitle("Diagnostics");
  // The dialog is the parent of the layout and of the widgets below, so it deletes them;
  // TextDiagInfo is valid for as long as the dialog lives.
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(forms::PlainLabel("Diagnostic Information", this));
  TextDiagInfo = new QPlainTextEdit(this);
  TextDiagInfo->setReadOnly(true);
  TextDiagInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
  // The text box shows line breaks as the platform does: drop the carriage returns.
  TextDiagInfo->setPlainText(QString::fromStdString(text).remove('\r'));
  layout->addWidget(TextDiagInfo);
  auto* close = new QPushButton("Close", this);
  connect(close, &QPushButton::clicked, this, &QDialog::accept);
  layout->addWidget(close, 0, Qt::AlignRight);
  resize(520, 320);
}

}  // namespace hoopview
