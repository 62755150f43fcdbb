#include "ScreenshotSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <cstdlib>

#include "AppInfo.h"
#include "Settings.h"
#include "frmWinImpExp.h"

namespace screenshots {
namespace {

void Settle(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

}  // namespace

void UseScratchFolders(const QString& scratch) {
  setenv("XDG_CONFIG_HOME", (scratch + "/config").toUtf8().constData(), 1);
  setenv("APPDATA", (scratch + "/data").toUtf8().constData(), 1);
  setenv("XDG_DATA_HOME", (scratch + "/data").toUtf8().constData(), 1);
}

void NameProgram(const char* argv0) {
  forms::InitAppFacts(argv0);
  forms::App().exeName = "hoopview";
}

hoopview::StartUpResult StartMainWindow(const QString& designFolder) {
  forms::SaveSetting("hoopview", "ImportExport", "Folder", designFolder.toStdString());
  forms::SaveSetting("hoopview", "WinImportExport", "FormTN", "3");
  hoopview::StartUpOptions options;
  options.splashMilliseconds = 0;
  hoopview::StartUpResult started = hoopview::RunStartUp("", options);
  if (started.runMainLoop) started.mainWindow->resize(1280, 860);
  return started;
}

bool Save(QWidget* window, const QString& file) {
  Settle(400);
  return window->grab().save(file);
}

}  // namespace screenshots
