// Hoopview: the program starts in its start window, which loads the main window.
#include <string>

#include "AppInfo.h"
#include "Application.h"
#include "Dialogs.h"
#include "EngineObject.h"
#include "Hooks.h"
#include "frmSplash.h"
#include "frmWinImpExp.h"
#include "modGeneral.h"

int main(int argc, char** argv) {
  forms::Application app(argc, argv);
  forms::InitAppFacts(argc > 0 ? argv[0] : "hoopview");
  // Set before RunStartUp, so that work done while the start window is up can already process Qt's
  // messages.
  rt::CurrentHooks().doEvents = [] { QCoreApplication::processEvents(); };
  forms::Application::SetErrorReporter([](int number, const std::string& description) {
    // WriteLog raises when the log cannot be written; that is swallowed here so the message box
    // still appears.
    try {
      hoopview::WriteLog("Error Number: " + std::to_string(number));
      hoopview::WriteLog("Error Description: " + description);
    } catch (...) {
    }
    forms::MsgBox("Error: " + description, forms::vbCritical, "Vorla Consultancy - Error");
  });

  std::string commandLine;
  // The program name is left out: "a.dst" and "b.dst" become "a.dst b.dst".
  for (int i = 1; i < argc; ++i) commandLine += (i > 1 ? " " : "") + std::string(argv[i]);
  hoopview::StartUpResult started = hoopview::RunStartUp(commandLine);
  if (!started.runMainLoop) return started.exitCode;
  int code = app.exec();
  // The window goes first, while the application object and the engine still exist.
  started.mainWindow.reset();
  hoopview::ReleaseEngine();
  return code;
}
