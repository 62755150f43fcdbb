/*
 * Shows one shared label as the tip for the widgets added to it. An event filter on each widget
 * notes its index in pending_ on Enter and starts delayTimer_; when that fires, ShowFor places the
 * label and starts visibleTimer_, which hides it again. Leaving, pressing or hiding the widget
 * stops both timers. SetMaxWidth and SetFont keep their values for a label that is created later.
 */
#include "ToolTipWindow.h"

#include <QCursor>
#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>

namespace forms {

ToolTipWindow::ToolTipWindow(QWidget* owner) : owner_(owner) {
  delayTimer_.setSingleShot(true);
  visibleTimer_.setSingleShot(true);
  connect(&delayTimer_, &QTimer::timeout, this, [this] {
    if (pending_ >= 0 && pending_ < static_cast<int>(tools_.size())) ShowFor(tools_[static_cast<size_t>(pending_)]);
  });
  connect(&visibleTimer_, &QTimer::timeout, this, [this] { Hide(); });
}

ToolTipWindow::~ToolTipWindow() {
  for (Tool& tool : tools_)
    if (tool.widget) tool.widget->removeEventFilter(this);
  // The label has no parent widget that would delete it.
  delete window_;
}

void ToolTipWindow::AddTool(QWidget* tool, const std::string& text, bool centred) {
  if (!tool) return;
  tools_.push_back({tool, text, centred});
  tool->installEventFilter(this);
}

void ToolTipWindow::SetMaxWidth(int pixels) {
  maxWidth_ = pixels;
  if (window_) window_->setMaximumWidth(pixels);
}

void ToolTipWindow::SetFont(const QFont& font) {
  font_ = font;
  if (window_) window_->setFont(font);
}

std::string ToolTipWindow::TextOf(QWidget* widget) const {
  for (const Tool& tool : tools_)
    if (tool.widget == widget) return tool.text;
  return {};
}

bool ToolTipWindow::IsShowing() const { return window_ && window_->isVisible(); }

bool ToolTipWindow::eventFilter(QObject* watched, QEvent* event) {
  for (size_t i = 0; i < tools_.size(); ++i) {
    if (tools_[i].widget != watched) continue;
    switch (event->type()) {
      case QEvent::Enter:
        pending_ = static_cast<int>(i);
        // Starting a running timer restarts it, so moving to another tool begins the wait anew.
        delayTimer_.start(delay_);
        break;
      case QEvent::Leave:
      case QEvent::MouseButtonPress:
      case QEvent::Hide:
        delayTimer_.stop();
        Hide();
        break;
      default: break;
    }
  }
  // Returning false lets the widget handle its own events as usual.
  return false;
}

void ToolTipWindow::ShowFor(const Tool& tool) {
  if (!tool.widget || !tool.widget->isVisible() || tool.text.empty()) return;
  if (!window_) {
    window_ = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
    window_->setTextFormat(Qt::PlainText);
    window_->setWordWrap(true);
    window_->setMargin(4);
    window_->setMaximumWidth(maxWidth_);
    window_->setFont(font_);
    window_->setStyleSheet("QLabel { background: #ffffe1; color: black; border: 1px solid #767676; }");
  }
  window_->setText(QString::fromStdString(tool.text));
  // The size must follow the new text before it is used to centre the label or keep it on the
  // screen.
  window_->adjustSize();
  QPoint at = tool.centred ? tool.widget->mapToGlobal(QPoint(tool.widget->width() / 2 - window_->width() / 2,
                                                             tool.widget->height()))
                           : QCursor::pos() + QPoint(12, 18);
  if (QScreen* screen = QGuiApplication::screenAt(at)) {
    QRect area = screen->availableGeometry();
    // Pulls the tip back from the screen's far edge: with a right edge of 1919, a tip 200 wide at
    // 1850 moves to 1719.
    at.setX(std::min(at.x(), area.right() - window_->width()));
    at.setY(std::min(at.y(), area.bottom() - window_->height()));
  }
  window_->move(at);
  window_->show();
  visibleTimer_.start(visible_);
}

void ToolTipWindow::Hide() {
  visibleTimer_.stop();
  if (window_) window_->hide();
}

}  // namespace forms
