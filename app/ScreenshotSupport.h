#pragma once
// What the screenshot tools share: a scratch settings and data folder, the
// main window started without a splash, and saving a window once it settles.
#include <QString>
#include <QWidget>

#include "frmSplash.h"

namespace screenshots {

// Points the settings and data folders into `scratch`, before the
// application object is made, so a user's own stay as they are.
void UseScratchFolders(const QString& scratch);

// Names the program as Hoopview does, once the application object is made.
void NameProgram(const char* argv0);

// The start-up sequence with no splash, over the designs in `designFolder`
// at grid size 3; the main window sized for the shots.
hoopview::StartUpResult StartMainWindow(const QString& designFolder);

// Saves `window` to `file` once pending events have run; false when not saved.
bool Save(QWidget* window, const QString& file);

}  // namespace screenshots
