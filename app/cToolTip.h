#pragma once
// One tooltip window with its own font, maximum width and timings, attached to
// the controls it is given.
#include <QFont>
#include <memory>
#include <string>

class QWidget;

namespace forms {
class ToolTipWindow;
}

namespace hoopview {

class cToolTip {
 public:
  cToolTip();
  ~cToolTip();

  void Create(QWidget* parent);
  void AddControl(QWidget* tool, const std::string& caption, bool centreTip);
  void Destroy();

  int maxWidth() const { return maxWidth_; }
  void SetMaxWidth(int pixels);
  int DelayTime() const;
  void SetDelayTime(int ms);   // clamped to 0 .. 32767
  int VisibleTime() const;
  void SetVisibleTime(int ms);  // clamped to 0 .. 32767
  void SetFont(const QFont* font);  // a missing font is ignored

  std::string TextOf(QWidget* tool) const;
  forms::ToolTipWindow* Window() const { return window_.get(); }

 private:
  std::unique_ptr<forms::ToolTipWindow> window_;
  int maxWidth_ = 300;
};

}  // namespace hoopview
