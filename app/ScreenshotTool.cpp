// Saves screenshots of the main window over a folder of sample designs, with
// grid sizes 3 and 1, the colour layers of a 10-colour design, the gallery at
// two icon sizes and a pop-out window, into the folder given on the command
// line. It runs in a
// scratch settings and data folder of its own, so a user's settings stay as
// they are.
#include <QApplication>
#include <QSlider>

#include "AppInfo.h"
#include "Controls.h"
#include "FileSystem.h"
#include "ScreenshotSupport.h"
#include "frmDesignPopOut.h"
#include "frmSplash.h"
#include "frmWinImpExp.h"

namespace {

// Selects the design of that name as a click on its grid cell would.
bool SelectDesign(hoopview::frmWinImpExp& window, const std::string& name) {
  for (long i = 0; i < window.File1.ListCount(); ++i) {
    if (window.File1.List(i) != name) continue;
    window.Toolbar1->Click(hoopview::kTbGrid1);
    long top = i;
    window.LoadDesigns(top);
    window.SelectCell(0);
    window.DisplayDesignInfo(0, 0);
    return true;
  }
  return false;
}

bool SaveLayersGalleryAndPopOut(hoopview::frmWinImpExp& window, const QString& out) {
  window.Toolbar1->Click(8);
  if (window.Toolbar1->Value(hoopview::kTbUnit)) window.Toolbar1->Click(hoopview::kTbUnit);
  if (!SelectDesign(window, "random1-me.dst")) return false;  // 10 colour blocks
  window.Toolbar1->Click(8);
  window.Toolbar1->Click(hoopview::kTbColourLayers);
  bool ok = screenshots::Save(&window, out + "/colour-layers.png");
  window.VScroll2->SetValue(window.VScroll2->Max());
  window.VScroll2->onChange();
  ok = screenshots::Save(&window, out + "/colour-layers-scrolled.png") && ok;
  window.Toolbar1->Click(hoopview::kTbColourLayers);

  window.Toolbar1->Click(hoopview::kTbViewStyle);
  ok = screenshots::Save(&window, out + "/gallery-1000.png") && ok;
  window.Slider1->setValue(2000);
  ok = screenshots::Save(&window, out + "/gallery-2000.png") && ok;

  hoopview::frmDesignPopOut* popOut = window.ShowDesignInPopOut();
  ok = popOut && screenshots::Save(popOut, out + "/pop-out.png") && ok;
  if (popOut) popOut->close();
  window.Slider1->setValue(1000);
  window.Toolbar1->Click(hoopview::kTbViewStyle);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (!screenshots::OutputFolderNamed(argc, argv, "OUTPUT_FOLDER [DESIGN_FOLDER]")) return 2;
  screenshots::ScratchApplication app(argc, argv);
  QString designs = screenshots::CopyDesigns(app.Path(), argc > 2 ? argv[2] : HOOP_SAMPLES_DIR);

  hoopview::StartUpResult started = screenshots::StartMainWindow(designs);
  if (!started.runMainLoop) return 1;
  hoopview::frmWinImpExp& window = *started.mainWindow;
  QString out = screenshots::OutputFolder(argv[1]);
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
  ok = SaveLayersGalleryAndPopOut(window, out) && ok;
  hoopview::frmSplash splash;
  splash.lblCompanyProduct->setText("Vorla Embroidery Conversion Tool");
  splash.lblVersion->setText("Version " + QString::fromStdString(forms::VersionText()));
  splash.show();
  ok = screenshots::Save(&splash, out + "/splash.png") && ok;
  window.endProcess = [](int) {};
  window.close();
  return ok ? 0 : 1;
}
