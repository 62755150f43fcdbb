// A stand-in for the thumbnail control until the real one is built in: it
// draws nothing and reports every design as one it has no reader for, so the
// grid shows its placeholder picture and the bare file name.
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "ThumbnailCell.h"

namespace hoopview {
namespace {

class PlaceholderThumbnail : public QWidget, public ThumbnailCell {
 public:
  explicit PlaceholderThumbnail(QWidget* parent) : QWidget(parent) { setFocusPolicy(Qt::ClickFocus); }
  QWidget* Widget() override { return this; }
  void SetDrawMode(int16_t) override {}
  void SetBackColor(uint32_t colour) override {
    back_ = QColor(colour & 0xFF, (colour >> 8) & 0xFF, (colour >> 16) & 0xFF);
    update();
  }
  void SetBorderSize(int16_t) override {}
  void SetDrawNeedle(bool) override {}
  void SetColourNumber(int16_t) override {}
  int16_t ShowDesign(const std::string&) override { return -1; }
  long Stitches() const override { return 0; }
  long Colours() const override { return 0; }
  long NeedleChanges() const override { return 0; }
  long DesignWidth() const override { return 0; }
  long DesignHeight() const override { return 0; }
  long MinX() const override { return 0; }
  long MinY() const override { return 0; }
  long MaxX() const override { return 0; }
  long MaxY() const override { return 0; }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    p.fillRect(rect(), back_);
  }
  void mousePressEvent(QMouseEvent* e) override {
    if (onMouseDown)
      onMouseDown(e->button() == Qt::RightButton ? kRightButton : kLeftButton, 0, e->position().x(), e->position().y());
  }
  void mouseReleaseEvent(QMouseEvent* e) override {
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()) && onClick) onClick();
  }
  void mouseDoubleClickEvent(QMouseEvent*) override {
    if (onDblClick) onDblClick();
  }
  void keyReleaseEvent(QKeyEvent* e) override {
    if (onKeyUp) onKeyUp(e->key() == Qt::Key_Delete ? kDeleteKey : e->key(), 0);
  }

 private:
  QColor back_ = Qt::white;
};

}  // namespace

std::unique_ptr<ThumbnailCell> MakeThumbnailCell(QWidget* parent) {
  return std::make_unique<PlaceholderThumbnail>(parent);
}

}  // namespace hoopview
