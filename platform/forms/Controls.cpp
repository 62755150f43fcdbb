/*
 * Small Qt controls: labels that cut or shrink plain text to fit, a vertical scroll bar, a toolbar
 * and a status bar. Toolbar buttons and panels are numbered from 1 and looked up through Button
 * and Panel, which raise an error outside the range. The scroll bar and toolbar report to
 * callbacks, but changes made through their own setters stay silent.
 */
#include "Controls.h"

#include <QAction>
#include <QActionGroup>
#include <QPainter>

#include "CaptionFit.h"
#include "RuntimeError.h"

namespace forms {

QLabel* PlainLabel(const std::string& text, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setTextFormat(Qt::PlainText);
  label->setText(QString::fromStdString(text));
  return label;
}

ElidedLabel::ElidedLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

namespace {
constexpr int kElidedTextInset = 2;  // pixels kept free at each end of the text
}  // namespace

// Room for the inset at both ends, 4 pixels in all; without it a label at its hinted width could
// already cut its text.
QSize ElidedLabel::sizeHint() const { return QLabel::sizeHint() + QSize(2 * kElidedTextInset, 0); }

// The label may shrink to the width of three dots, so a long text does not force its window wide.
QSize ElidedLabel::minimumSizeHint() const { return {fontMetrics().horizontalAdvance("..."), QLabel::minimumSizeHint().height()}; }

void ElidedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawFrame(&painter);
  QRect area = contentsRect().adjusted(margin() + kElidedTextInset, margin(), -margin() - kElidedTextInset, -margin());
  QString shown = fontMetrics().elidedText(text(), Qt::ElideRight, area.width());
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  painter.drawText(area, static_cast<int>(alignment()) | Qt::TextSingleLine, shown);
}

FittedLabel::FittedLabel(QWidget* parent) : QLabel(parent) { setTextFormat(Qt::PlainText); }

void FittedLabel::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  drawFrame(&painter);
  QRect area = contentsRect().adjusted(margin() + kElidedTextInset, margin(), -margin() - kElidedTextInset, -margin());
  // The fit is worked out anew at each paint, so a change of text, font or size leaves no stored
  // result to refresh.
  CaptionFit fit = FitCaption(text(), font(), QSizeF(area.size()));
  painter.setFont(fit.font);
  painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  // No TextSingleLine here, since a split caption is drawn as two lines joined by a line break.
  painter.drawText(area, static_cast<int>(alignment()), fit.lines.join('\n'));
}

// Qt takes a single & as the mark of a shortcut letter; "Nuts & Bolts" becomes "Nuts && Bolts" and
// shows one &.
QString LiteralCaption(const std::string& text) { return QString::fromStdString(text).replace("&", "&&"); }

ScrollBar::ScrollBar(QWidget* parent) : QScrollBar(Qt::Vertical, parent) {
  connect(this, &QScrollBar::valueChanged, this, [this](int) {
    if (!settingValue_ && onChange) onChange();
  });
}

// Qt moves the value when a limit passes it: with value 3, a minimum of 5 makes it 5 and emits
// valueChanged. The flag keeps that from reaching onChange.
void ScrollBar::SetMin(int value) {
  settingValue_ = true;
  setMinimum(value);
  settingValue_ = false;
}

void ScrollBar::SetMax(int value) {
  settingValue_ = true;
  setMaximum(value);
  settingValue_ = false;
}

void ScrollBar::SetValue(int value) {
  // Qt would quietly pull the value into the range; here a value outside it is an error.
  if (value < minimum() || value > maximum()) rt::Raise(rt::kInvalidPropertyValue);
  settingValue_ = true;
  setValue(value);
  settingValue_ = false;
}

Toolbar::Toolbar(QWidget* parent) : QToolBar(parent) {
  setMovable(false);
  setFloatable(false);
  setIconSize(QSize(24, 24));
}

int Toolbar::AddButton(Kind kind, const std::string& toolTip, const QIcon& icon) {
  QAction* action = nullptr;
  if (kind == Kind::Separator) {
    action = addSeparator();
  } else {
    action = addAction(icon, QString());
    action->setToolTip(QString::fromStdString(toolTip));
    action->setCheckable(kind != Kind::Button);
    if (kind == Kind::Group) {
      // One exclusive group serves the whole toolbar, even across separators, so at most one Group
      // button is down at a time.
      if (!group_) group_ = new QActionGroup(this);
      group_->addAction(action);
    }
  }
  buttons_.push_back(action);
  int index = static_cast<int>(buttons_.size());
  // triggered comes from a press or from Click, not from setChecked, so SetValue calls nothing. A
  // checkable button has already changed its state when the handler runs. Separators take an index
  // too.
  connect(action, &QAction::triggered, this, [this, index] {
    if (onButtonClick) onButtonClick(index);
  });
  return index;
}

QAction* Toolbar::Button(int index) const {
  if (index < 1 || index > Count()) rt::Raise(rt::kSubscriptOutOfRange);
  return buttons_[static_cast<size_t>(index - 1)];
}

bool Toolbar::Value(int index) const { return Button(index)->isChecked(); }
void Toolbar::SetValue(int index, bool down) { Button(index)->setChecked(down); }
bool Toolbar::ButtonEnabled(int index) const { return Button(index)->isEnabled(); }
void Toolbar::SetButtonEnabled(int index, bool enabled) { Button(index)->setEnabled(enabled); }
bool Toolbar::ButtonVisible(int index) const { return Button(index)->isVisible(); }
void Toolbar::SetButtonVisible(int index, bool visible) { Button(index)->setVisible(visible); }
std::string Toolbar::ToolTipText(int index) const { return Button(index)->toolTip().toStdString(); }
void Toolbar::SetToolTipText(int index, const std::string& text) { Button(index)->setToolTip(QString::fromStdString(text)); }
void Toolbar::SetImage(int index, const QIcon& icon) { Button(index)->setIcon(icon); }
void Toolbar::Click(int index) { Button(index)->trigger(); }

StatusBar::StatusBar(QWidget* parent, int panels) : QStatusBar(parent) {
  setSizeGripEnabled(true);
  for (int i = 0; i < panels; ++i) {
    QLabel* label = new ElidedLabel(this);
    label->setContentsMargins(4, 0, 4, 0);
    // The first panel takes the spare width; the others are permanent widgets at the right end.
    if (i == 0) addWidget(label, 1);
    else addPermanentWidget(label);
    panels_.push_back(label);
  }
}

QLabel* StatusBar::Panel(int panel) const {
  if (panel < 1 || panel > static_cast<int>(panels_.size())) rt::Raise(rt::kSubscriptOutOfRange);
  return panels_[static_cast<size_t>(panel - 1)];
}

std::string StatusBar::PanelText(int panel) const { return Panel(panel)->text().toStdString(); }
void StatusBar::SetPanelText(int panel, const std::string& text) { Panel(panel)->setText(QString::fromStdString(text)); }
bool StatusBar::Bold() const { return font().bold(); }
void StatusBar::SetBold(bool bold) {
  QFont f = font();
  f.setBold(bold);
  setFont(f);
  for (QLabel* label : panels_) label->setFont(f);
}

}  // namespace forms
