#pragma once
// The pop-out view: one design shown large in a window of its own, with its
// figures in the unit the main window showed when it was opened. Modeless and
// resizable; each request opens a new one, which deletes itself when closed.
#include <QMainWindow>
#include <memory>
#include <string>

#include "GridLayout.h"
#include "ThumbnailCell.h"

class QGroupBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace forms {
class StatusBar;
}

namespace hoopview {

class frmDesignPopOut : public QMainWindow {
 public:
  explicit frmDesignPopOut(Unit unit);
  ~frmDesignPopOut() override;

  const std::string& DesignName() const { return designName_; }
  void SetDesignName(const std::string& fullPath) { designName_ = fullPath; }

  // Run once, when the window is first shown.
  void SetupFormSizeAndControls();
  // The text of box 0 (the design name) to 8 (the bottom edge).
  std::string Text1(int index) const;

  std::unique_ptr<ThumbnailCell> VorlaEmbThumbnail1;
  QGroupBox* frDesignInfo = nullptr;
  QPushButton* CommandClose = nullptr;
  forms::StatusBar* StatusBar1 = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  void BuildInformationFrame();
  void FillTexts();
  void Resize();

  Unit unit_;
  std::string designName_;
  bool loaded_ = false;
  QPlainTextEdit* nameBox_ = nullptr;
  QLineEdit* figureBoxes_[8] = {};
};

}  // namespace hoopview
