#pragma once
// The pictures of the main window's toolbar, drawn at run time so the program
// carries no image files of its own.
#include <QIcon>
#include <string>

namespace hoopview {

QIcon ToolbarIcon(int buttonIndex);
QIcon UnitIcon(bool inches);  // the two pictures of the unit button
// The window's icon: "hoopview.png" in the program folder when it is there,
// else a hoop drawn here.
QIcon WindowIcon(const std::string& programFolder);
QPixmap BlankDesignPicture(int width, int height);  // shown for a design that cannot be drawn

}  // namespace hoopview
