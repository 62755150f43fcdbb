// Saves screenshots of the conversion commands into the folder given on the
// command line: the main window after "Save Design As" converted a sample
// design, the Save As dialog with the PES type chosen and the design it wrote,
// and the batch conversion window after a run over the samples. It
// works in a scratch settings and data folder of its own on copies of the
// samples, so neither a user's settings nor the originals are touched. Drive
// A: is pointed at a scratch FMC disc image for the machine-disc shots.
#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>
#include <QDir>
#include <QFileDialog>
#include <QTimer>
#include <QLineEdit>

#include "BinaryFile.h"
#include "ComboBox.h"
#include "Dialogs.h"
#include "EngineObject.h"
#include "FileSystem.h"
#include "FolderView.h"
#include "ScreenshotSupport.h"
#include "frmSplash.h"
#include "frmSubFolderOptions.h"
#include "frmWinImpExp.h"

namespace {

void SelectDesign(hoopview::frmWinImpExp& window, const std::string& name) {
  for (long i = 0; i < window.File1.ListCount(); ++i)
    if (window.File1.List(i) == name) window.File1.SetListIndex(i);
  window.txtFileName->setText(QString::fromStdString(name));
}

// Answers the real Save As dialog once it shows: chooses the PES type, types
// a name without extension, saves the dialog's picture and accepts it.
void AnswerSaveAsWithPes(const QString& picture, bool& saved) {
  QFileDialog* dialog = nullptr;
  for (QWidget* w : QApplication::topLevelWidgets())
    if (auto* d = qobject_cast<QFileDialog*>(w); d && d->isVisible()) dialog = d;
  if (!dialog) {
    QTimer::singleShot(50, [picture, &saved] { AnswerSaveAsWithPes(picture, saved); });
    return;
  }
  for (const QString& filter : dialog->nameFilters())
    if (filter.endsWith("(*.PES)")) dialog->selectNameFilter(filter);
  dialog->selectFile("rose for the sewing machine");
  dialog->resize(900, 560);
  saved = screenshots::Save(dialog, picture);
  QMetaObject::invokeMethod(dialog, "accept");  // as the Save button does
}

}  // namespace

int main(int argc, char** argv) {
  if (!screenshots::OutputFolderNamed(argc, argv, "OUTPUT_FOLDER")) return 2;
  screenshots::ScratchApplication app(argc, argv);
  QString scratch = app.Path();

  QString designs = screenshots::CopySamples(
      scratch, {"random1-me.dst", "random1-me.jef", "random1-me.pes", "random1-me.exp", "random1-me.ksm"});
  QDir().mkpath(designs + "/More");
  QFile::copy(QString(HOOP_SAMPLES_DIR) + "/random1-me.dsb", designs + "/More/random1-me.dsb");

  hoopview::StartUpResult started = screenshots::StartMainWindow(designs);
  if (!started.runMainLoop) return 1;
  hoopview::frmWinImpExp& window = *started.mainWindow;
  QString out = screenshots::OutputFolder(argv[1]);

  std::string target = (designs + "/rose from dst.QEP").toStdString();
  forms::Dialogs().saveAs = [&](const forms::SaveAsRequest&) { return std::optional<std::string>(target); };
  SelectDesign(window, "random1-me.dst");
  window.Process();
  bool ok = screenshots::Save(&window, out + "/save-as-converted.png");

  // The real dialog, with the PES type chosen and a name typed without extension.
  forms::Dialogs().saveAs = nullptr;
  bool dialogSaved = false;
  QTimer::singleShot(0, [&] { AnswerSaveAsWithPes(out + "/save-as-dialog-pes.png", dialogSaved); });
  SelectDesign(window, "random1-me.jef");
  window.Process();
  ok = dialogSaved && QFile::exists(designs + "/rose for the sewing machine.PES") && ok;
  ok = screenshots::Save(&window, out + "/save-as-pes-converted.png") && ok;

  {
  hoopview::frmSubFolderOptions dialog(&window);
  dialog.SetSourceFolder(designs.toStdString());
  dialog.SetCurrentFolder(designs.toStdString());
  dialog.Load();
  dialog.show();
  ok = screenshots::Save(&dialog, out + "/batch-dialog.png") && ok;
  for (long i = 0; i < dialog.cbFileTypes->ListCount(); ++i)
    if (dialog.cbFileTypes->List(i).rfind("Tajima (DST)", 0) == 0) dialog.cbFileTypes->SetListIndex(i);
  dialog.OptionDestination[1]->click();
  QDir().mkpath(designs + "/Converted");
  dialog.FolderViewDestinationFolder->SelectPath((designs + "/Converted").toStdString());
  dialog.CheckIncludeSubFolders->click();
  dialog.CommandConvertFiles_Click();
  ok = screenshots::Save(&dialog, out + "/batch-dialog-after-run.png") && ok;
  dialog.hide();
  }

  // A Barudan FMC disc in drive A: with two designs, listed and one read.
  QDir().mkpath(scratch + "/config/Vorla");
  rt::WriteFileReplacing((scratch + "/config/Vorla/Hoopsector.ini").toStdString(),
                         "[Drives]\nA=" + (scratch + "/fmc.imd").toStdString() + "\n");
  constexpr int16_t kFmcDisc = 0;
  hoopview::Engine().FormatDisc(kFmcDisc);
  for (const char* s : {"random1-me.dst", "random1-me.pes"})
    hoopview::Engine().WriteToDisc(std::string(HOOP_SAMPLES_DIR) + "/" + s, "", kFmcDisc, nullptr);
  for (long i = 0; i < window.cbFileTypes->ListCount(); ++i)
    if (window.cbFileTypes->List(i).rfind("Barudan FMC", 0) == 0) window.cbFileTypes->SetListIndex(i);
  ok = screenshots::Save(&window, out + "/machine-disc-listing.png") && ok;
  if (window.File1.ListCount() > 1) {
    SelectDesign(window, window.File1.List(1));
    target = (designs + "/from disc.QEP").toStdString();
    forms::Dialogs().saveAs = [&](const forms::SaveAsRequest&) { return std::optional<std::string>(target); };
    window.Process();
  }
  ok = screenshots::Save(&window, out + "/machine-disc-read.png") && ok;

  window.endProcess = [](int) {};
  window.close();
  started.mainWindow.reset();
  hoopview::ReleaseEngine();
  return ok ? 0 : 1;
}
