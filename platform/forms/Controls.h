#pragma once
// The intrinsic and common controls the windows use, with the runtime's value
// rules: the vertical scroll bar, the toolbar with indexed buttons, and the
// status bar with numbered panels. Labels built here show plain text only.
#include <QLabel>
#include <QScrollBar>
#include <QStatusBar>
#include <QToolBar>
#include <functional>
#include <string>
#include <vector>

class QAction;
class QActionGroup;

namespace forms {

// A label that never interprets its text as markup.
QLabel* PlainLabel(const std::string& text, QWidget* parent);

// A one-line plain label that shows "..." where its text is wider than the
// label, instead of cutting it off at both ends; text() stays the whole text.
// It never asks its window for room: a long text does not widen the window.
class ElidedLabel : public QLabel {
 public:
  explicit ElidedLabel(QWidget* parent = nullptr);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
};
// A plain label that shows its whole text within its own size: at a smaller
// font, or on two lines, where it is wider than the label (FitCaption). For
// captions of a fixed box that must never be cut, as on a printed page.
class FittedLabel : public QLabel {
 public:
  explicit FittedLabel(QWidget* parent = nullptr);
  QSize minimumSizeHint() const override { return {1, 1}; }

 protected:
  void paintEvent(QPaintEvent* event) override;
};

// A menu or button caption that shows `text` literally ("&" doubled).
QString LiteralCaption(const std::string& text);

class ScrollBar : public QScrollBar {
 public:
  explicit ScrollBar(QWidget* parent = nullptr);
  int Min() const { return minimum(); }
  int Max() const { return maximum(); }
  // A new range may move the value into it; that is the program's change, not the user's.
  void SetMin(int value);
  void SetMax(int value);
  int Value() const { return value(); }
  void SetValue(int value);  // raises 380 outside Min .. Max
  int SmallChange() const { return singleStep(); }
  int LargeChange() const { return pageStep(); }
  void SetSmallChange(int value) { setSingleStep(value); }
  void SetLargeChange(int value) { setPageStep(value); }

  std::function<void()> onChange;  // a change by the user, not by SetValue
 private:
  bool settingValue_ = false;
};

class Toolbar : public QToolBar {
 public:
  enum class Kind { Button, Check, Group, Separator };
  explicit Toolbar(QWidget* parent = nullptr);

  // Buttons are numbered from 1 in the order they are added.
  int AddButton(Kind kind, const std::string& toolTip, const QIcon& icon = QIcon());
  int Count() const { return static_cast<int>(buttons_.size()); }
  bool Value(int index) const;  // down
  void SetValue(int index, bool down);
  bool ButtonEnabled(int index) const;
  void SetButtonEnabled(int index, bool enabled);
  bool ButtonVisible(int index) const;
  void SetButtonVisible(int index, bool visible);
  std::string ToolTipText(int index) const;
  void SetToolTipText(int index, const std::string& text);
  void SetImage(int index, const QIcon& icon);
  QAction* Button(int index) const;  // raises 9 outside 1 .. Count
  void Click(int index);             // as a user's click

  std::function<void(int index)> onButtonClick;

 private:
  std::vector<QAction*> buttons_;
  QActionGroup* group_ = nullptr;
};

class StatusBar : public QStatusBar {
 public:
  explicit StatusBar(QWidget* parent = nullptr, int panels = 2);
  std::string PanelText(int panel) const;  // panels from 1
  void SetPanelText(int panel, const std::string& text);
  bool Bold() const;
  void SetBold(bool bold);

 private:
  QLabel* Panel(int panel) const;
  std::vector<QLabel*> panels_;
};

}  // namespace forms
