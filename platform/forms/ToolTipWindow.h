#pragma once
// A tooltip window of our own: multi-line plain text, a maximum width, an
// initial delay and a visible time, attached to one or more widgets. Unlike the
// toolkit's tooltips it never interprets the text as markup.
#include <QFont>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <string>
#include <vector>

class QLabel;
class QWidget;

namespace forms {

class ToolTipWindow : public QObject {
 public:
  explicit ToolTipWindow(QWidget* owner);
  ~ToolTipWindow() override;

  void AddTool(QWidget* tool, const std::string& text, bool centred);
  void SetMaxWidth(int pixels);
  int MaxWidth() const { return maxWidth_; }
  void SetDelayTime(int ms) { delay_ = ms; }
  int DelayTime() const { return delay_; }
  void SetVisibleTime(int ms) { visible_ = ms; }
  int VisibleTime() const { return visible_; }
  void SetFont(const QFont& font);
  QFont Font() const { return font_; }
  std::string TextOf(QWidget* tool) const;  // "" when the widget is no tool of this window
  bool IsShowing() const;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  struct Tool {
    QPointer<QWidget> widget;
    std::string text;
    bool centred;
  };
  void ShowFor(const Tool& tool);
  void Hide();

  QPointer<QWidget> owner_;
  std::vector<Tool> tools_;
  QLabel* window_ = nullptr;
  QTimer delayTimer_;
  QTimer visibleTimer_;
  int pending_ = -1;
  int maxWidth_ = 300;
  int delay_ = 500;
  int visible_ = 5000;
  QFont font_;
};

}  // namespace forms
