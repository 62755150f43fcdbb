#pragma once
// The control's about box and its property page.
#include <QDialog>
#include <QWidget>

namespace thumbctrl {

inline constexpr char kAboutCaption[] = "About Vorla Thumbnail Control";
inline constexpr char kAboutVersionLine[] = "Vorla Design Thumbnail Control, Version 3.0";
inline constexpr char kPropPageCaption[] = "General";

// Made but not shown, so that a host (or a test) can look at it first.
QDialog* NewAboutBox(QWidget* parent);
void ShowAboutBox(QWidget* parent);  // modal

// CHoopthumbPropPage: the picture and a line of notice; it binds no property.
class CHoopthumbPropPage : public QWidget {
 public:
  explicit CHoopthumbPropPage(QWidget* parent = nullptr);
};
void ShowPropertyPage(QWidget* parent);  // modal, in a dialog of its own

// The control's picture, drawn rather than loaded: a hoop with a stitched line.
QPixmap ControlBitmap();

}  // namespace thumbctrl
