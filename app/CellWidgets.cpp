/*
 * Gives plain widgets the behaviour of a cell through an event filter that turns Qt events into
 * callbacks, and supplies the placing, font and tooltip helpers that go with it. Callbacks may be
 * empty; each is tested before it is called.
 */
#include "CellWidgets.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>
#include <algorithm>

#include "GridLayout.h"
#include "ThumbnailCell.h"
#include "Twips.h"

namespace hoopview {

LabelEvents::LabelEvents(QObject* parent, std::function<void(int button)> down, std::function<void()> click,
                         std::function<void()> doubleClick, std::function<void(int key)> keyUp)
    : QObject(parent), down_(std::move(down)), click_(std::move(click)), double_(std::move(doubleClick)),
      keyUp_(std::move(keyUp)) {}

bool LabelEvents::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // Key releases go to the widget with focus, and a plain label takes none from a click by
      // itself, so without this keyUp_ would not run.
      if (auto* w = qobject_cast<QWidget*>(watched)) w->setFocus(Qt::MouseFocusReason);
      if (down_) down_(mouse->button() == Qt::RightButton ? kRightButton : kLeftButton);
      return true;
    }
    case QEvent::MouseButtonRelease:
      // In a double click Qt sends press, release, double click, release, so click_ runs on both
      // sides of double_, while down_ runs once.
      if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton && click_) click_();
      return true;
    case QEvent::MouseButtonDblClick:
      if (double_) double_();
      return true;
    case QEvent::KeyRelease: {
      auto* key = static_cast<QKeyEvent*>(event);
      if (keyUp_) keyUp_(key->key() == Qt::Key_Delete ? kDeleteKey : key->key());
      return false;
    }
    default: return false;
  }
}

void WireLabelEvents(QObject* widget, std::function<void(int button)> down, std::function<void()> click,
                     std::function<void()> doubleClick, std::function<void(int key)> keyUp) {
  // The filter is the widget's child and dies with it. Wiring a widget twice leaves the newer
  // filter consuming the mouse events before the older one sees them.
  widget->installEventFilter(
      new LabelEvents(widget, std::move(down), std::move(click), std::move(doubleClick), std::move(keyUp)));
}

void PlaceTwips(QWidget* w, int left, int top, int width, int height) {
  w->setGeometry(forms::TwipsToPixels(left), forms::TwipsToPixels(top), std::max(forms::TwipsToPixels(width), 1),
                 std::max(forms::TwipsToPixels(height), 1));
}

QFont CellCaptionFont() {
  QFont font;
  font.setPixelSize(forms::TwipsToPixels(kCaptionHeightTwips) - 3);
  return font;
}

QString LiteralToolTip(const std::string& text) {
  // The leading tag makes Qt read the string as rich text, and escaping then keeps a "<" in the
  // text from being taken as markup.
  return "<p style='white-space:pre'>" + QString::fromStdString(text).toHtmlEscaped() + "</p>";
}

}  // namespace hoopview
