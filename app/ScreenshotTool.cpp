// Saves screenshots of the main window over a folder of sample designs, with
// grid sizes 3 and 1, into the folder given on the command line. It runs in a
// scratch settings and data folder of its own, so a user's settings stay as
// they are.
#include <QApplication>
#include <QDir>
#include <QTemporaryDir>
#include <cstdio>

#include "AppInfo.h"
#include "Application.h"
#include "Controls.h"
#include "FileSystem.h"
#include "ScreenshotSupport.h"
#include "frmSplash.h"
#include "frmWinImpExp.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: %s OUTPUT_FOLDER [DESIGN_FOLDER]\n", argv[0]);
    return 2;
  }
  QTemporaryDir scratch;
  screenshots::UseScratchFolders(scratch.path());
  forms::Application app(argc, argv);
  screenshots::NameProgram(argv[0]);

  // The designs are copied, so nothing is ever written beside the originals.
  QString source = argc > 2 ? argv[2] : HOOP_SAMPLES_DIR;
  QString designs = scratch.path() + "/My Designs";
  QDir().mkpath(designs);
  for (const QFileInfo& f : QDir(source).entryInfoList(QDir::Files))
    QFile::copy(f.absoluteFilePath(), designs + "/" + f.fileName());

  hoopview::StartUpResult started = screenshots::StartMainWindow(designs);
  if (!started.runMainLoop) return 1;
  hoopview::frmWinImpExp& window = *started.mainWindow;
  QDir().mkpath(argv[1]);
  QString out = argv[1];
  window.SelectCell(1);
  window.DisplayDesignInfo(1, 0);
  bool ok = screenshots::Save(&window, out + "/main-grid3.png");
  window.SelectCell(6);  // the selected design becomes the single cell
  window.Toolbar1->Click(hoopview::kTbGrid1);
  window.DisplayDesignInfo(0, 0);
  ok = screenshots::Save(&window, out + "/main-grid1.png") && ok;
  window.Toolbar1->Click(8);
  window.Toolbar1->Click(hoopview::kTbUnit);
  window.DisplayDesignInfo(0, 0);
  ok = screenshots::Save(&window, out + "/main-grid3-inches.png") && ok;
  hoopview::frmSplash splash;
  splash.lblCompanyProduct->setText("Vorla Embroidery Conversion Tool");
  splash.lblVersion->setText("Version " + QString::fromStdString(forms::VersionText()));
  splash.show();
  ok = screenshots::Save(&splash, out + "/splash.png") && ok;
  window.endProcess = [](int) {};
  window.close();
  return ok ? 0 : 1;
}
