#pragma once
// What the screenshot tools share: the command line's output folder, the
// application object in a scratch settings and data folder, copies of the
// designs to work on, the main window started without a splash, and saving a
// window once it settles.
#include <QString>
#include <QTemporaryDir>
#include <QWidget>
#include <initializer_list>
#include <memory>

#include "Application.h"
#include "frmSplash.h"

namespace screenshots {

// False, after telling on stderr how the tool is called (`arguments` after
// its name), when the command line names no output folder.
bool OutputFolderNamed(int argc, char** argv, const char* arguments);

// The output folder `path`, made where it is missing, as an absolute path.
QString OutputFolder(const char* path);

// The application object named as Hoopview, with the settings and data
// folders pointed into a scratch folder first, so a user's own stay as they
// are. The scratch folder goes when the tool ends.
class ScratchApplication {
 public:
  ScratchApplication(int& argc, char** argv);
  QString Path() const { return scratch_.path(); }

 private:
  QTemporaryDir scratch_;
  std::unique_ptr<forms::Application> app_;
};

// "My Designs" in the scratch folder `scratch`, made, with copies of the files
// in `source`: the tools never write beside the originals.
QString CopyDesigns(const QString& scratch, const QString& source);
// The same with copies of the named sample designs only.
QString CopySamples(const QString& scratch, std::initializer_list<const char*> names);

// The start-up sequence with no splash, over the designs in `designFolder`
// at grid size 3; the main window sized for the shots.
hoopview::StartUpResult StartMainWindow(const QString& designFolder);

// Saves `window` to `file` once pending events have run; false when not saved.
bool Save(QWidget* window, const QString& file);

}  // namespace screenshots
