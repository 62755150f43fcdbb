#pragma once
// What the cells of the grid, the gallery and the colour layers share besides
// the thumbnail control: the events of their labels and pictures, the font of
// their one-line captions and tooltips that show their text literally.
#include <QFont>
#include <QObject>
#include <QString>
#include <functional>
#include <string>

class QWidget;

namespace hoopview {

// Turns a plain widget's mouse and key events into a cell's callbacks: a
// press (button 1 left, 2 right), a click (left button let go), a double
// click and a key let go (the Delete key as 46).
class LabelEvents : public QObject {
 public:
  LabelEvents(QObject* parent, std::function<void(int button)> down, std::function<void()> click,
              std::function<void()> doubleClick, std::function<void(int key)> keyUp);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::function<void(int)> down_;
  std::function<void()> click_;
  std::function<void()> double_;
  std::function<void(int)> keyUp_;
};

// Installs a LabelEvents on `widget`, owned by it.
void WireLabelEvents(QObject* widget, std::function<void(int button)> down, std::function<void()> click,
                     std::function<void()> doubleClick, std::function<void(int key)> keyUp = nullptr);

// Places a control by its rectangle in twips (at least one pixel each way).
void PlaceTwips(QWidget* w, int left, int top, int width, int height);

// The caption under a cell is one short line: its font is sized to fit it.
QFont CellCaptionFont();

// A tooltip of the toolkit shows the text literally only when it is marked up
// as escaped, preformatted text.
QString LiteralToolTip(const std::string& text);

}  // namespace hoopview
