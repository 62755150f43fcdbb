#pragma once
// The about box: product, versions, the user's environment and the maker's
// addresses.
#include <QDialog>

class QListWidget;

namespace hoopview {

class frmAbout : public QDialog {
 public:
  explicit frmAbout(QWidget* owner);
  QListWidget* ListEnvironment = nullptr;
  void StartSysInfo();
};

}  // namespace hoopview
