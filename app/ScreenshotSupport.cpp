/*
 * Helpers for the screenshot tools. ScratchApplication must come first, since the copy helpers are
 * given its scratch path and StartMainWindow writes settings that belong in its scratch folders.
 * The main window then starts over the copied designs, and Save takes a picture of any window once
 * it has been given time to paint.
 */
#include "ScreenshotSupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QPixmap>
#include <cstdio>
#include <cstdlib>

#include "AppInfo.h"
#include "Settings.h"
#include "frmWinImpExp.h"

namespace screenshots {
namespace {

// Handles events for the whole of `ms` instead of sleeping, so repaints and timers that fall due
// in that time still run.
void Settle(int ms) {
  QElapsedTimer t;
  t.start();
  while (t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

// Before the application object is made: it reads them as it starts.
void UseScratchFolders(const QString& scratch) {
  setenv("XDG_CONFIG_HOME", (scratch + "/config").toUtf8().constData(), 1);
  setenv("APPDATA", (scratch + "/data").toUtf8().constData(), 1);
  setenv("XDG_DATA_HOME", (scratch + "/data").toUtf8().constData(), 1);
}

QString MakeDesignFolder(const QString& scratch) {
  QString designs = scratch + "/My Designs";
  QDir().mkpath(designs);
  return designs;
}

}  // namespace

bool OutputFolderNamed(int argc, char** argv, const char* arguments) {
  if (argc >= 2) return true;
  std::fprintf(stderr, "usage: %s %s\n", argv[0], arguments);
  return false;
}

QString OutputFolder(const char* path) {
  QString out = QDir(path).absolutePath();
  QDir().mkpath(out);
  return out;
}

// scratch_ is declared before app_, so on destruction the application object goes first, while its
// folders still exist.
ScratchApplication::ScratchApplication(int& argc, char** argv) {
  UseScratchFolders(scratch_.path());
  app_ = std::make_unique<forms::Application>(argc, argv);
  forms::InitAppFacts(argv[0]);
  forms::App().exeName = "hoopview";
}

QString CopyDesigns(const QString& scratch, const QString& source) {
  QString designs = MakeDesignFolder(scratch);
  // Takes the files directly in `source`, not its subfolders. QFile::copy does not overwrite, so a
  // name already there keeps its old content.
  for (const QFileInfo& f : QDir(source).entryInfoList(QDir::Files))
    QFile::copy(f.absoluteFilePath(), designs + "/" + f.fileName());
  return designs;
}

QString CopySamples(const QString& scratch, std::initializer_list<const char*> names) {
  QString designs = MakeDesignFolder(scratch);
  for (const char* name : names) QFile::copy(QString(HOOP_SAMPLES_DIR) + "/" + name, designs + "/" + name);
  return designs;
}

// Both settings are saved before RunStartUp, so they are in place when the window is built.
hoopview::StartUpResult StartMainWindow(const QString& designFolder) {
  forms::SaveSetting("hoopview", "ImportExport", "Folder", designFolder.toStdString());
  forms::SaveSetting("hoopview", "WinImportExport", "FormTN", "3");
  hoopview::StartUpOptions options;
  options.splashMilliseconds = 0;
  hoopview::StartUpResult started = hoopview::RunStartUp("", options);
  // The main window is touched only when start-up asks for the main loop; callers must test
  // runMainLoop too.
  if (started.runMainLoop) started.mainWindow->resize(1280, 860);
  return started;
}

bool Save(QWidget* window, const QString& file) {
  Settle(400);
  return window->grab().save(file);
}

}  // namespace screenshots
