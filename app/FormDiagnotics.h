#pragma once
// The diagnostics window of the /status switch: the stored settings as text.
#include <QDialog>
#include <string>

class QPlainTextEdit;

namespace hoopview {

class FormDiagnotics : public QDialog {
 public:
  explicit FormDiagnotics(const std::string& text);
  QPlainTextEdit* TextDiagInfo = nullptr;
};

// The text the window shows, one setting a line.
std::string DiagnosticsText();

}  // namespace hoopview
