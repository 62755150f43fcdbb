#pragma once
// The pictures of the main window's toolbar, drawn at run time so the program
// carries no image files of its own.
#include <QIcon>

namespace hoopview {

QIcon ToolbarIcon(int buttonIndex);
QIcon UnitIcon(bool inches);  // the two pictures of the unit button
QPixmap BlankDesignPicture(int width, int height);  // shown for a design that cannot be drawn

}  // namespace hoopview
