#pragma once
// The start window and the program's start-up sequence.
#include <QDialog>
#include <functional>
#include <memory>
#include <string>

class QLabel;

namespace hoopview {

class frmWinImpExp;

class frmSplash : public QDialog {
 public:
  frmSplash();
  QLabel* lblCompanyProduct = nullptr;
  QLabel* lblVersion = nullptr;
  QLabel* lblOwnership = nullptr;
};

struct StartUpOptions {
  int splashMilliseconds = 2000;
  // Shows the diagnostics window of /status; tests replace it to read the text.
  std::function<void(const std::string& text)> showDiagnostics;
};

struct StartUpResult {
  bool runMainLoop = false;  // the main window is loaded and shown
  int exitCode = 0;
  std::unique_ptr<frmWinImpExp> mainWindow;
};

// Runs the start-up sequence for the given command line (the program's
// arguments joined by blanks). A failure is logged where the log can be
// written, always shown in a box, and ends the program with a non-zero code.
StartUpResult RunStartUp(const std::string& commandLine, const StartUpOptions& options = {});

// Lets a later start in the same process take the single-instance lock (tests).
void ReleaseInstanceLock();

}  // namespace hoopview
