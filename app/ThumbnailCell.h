#pragma once
// What the windows need of a thumbnail control: the members they set and read
// and the four events they handle. The grid, the gallery and the colour layers
// talk to this interface only, so the control behind it can be swapped without
// touching the windows.
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace hoopview {

class ThumbnailCell {
 public:
  virtual ~ThumbnailCell() = default;
  virtual QWidget* Widget() = 0;

  virtual void SetDrawMode(int16_t mode) = 0;
  virtual void SetBackColor(uint32_t colour) = 0;  // 0x00BBGGRR
  virtual void SetBorderSize(int16_t size) = 0;
  virtual void SetBorderStyle(int16_t style) = 0;  // 0 none, 1 a single line
  virtual void SetDrawNeedle(int16_t block) = 0;    // 0 draws every block, n block n alone
  // The block whose colour Red, Green, Blue and PaletteColour report (from 1).
  virtual void SetColourNumber(int16_t block) = 0;
  // Reads and draws a design: 0 drawn, -1 no reader, -2 unreadable, -3 no memory.
  virtual int16_t ShowDesign(const std::string& fullPath) = 0;

  virtual long Stitches() const = 0;
  virtual long Colours() const = 0;
  virtual long NeedleChanges() const = 0;
  virtual long DesignWidth() const = 0;
  virtual long DesignHeight() const = 0;
  virtual long MinX() const = 0;
  virtual long MinY() const = 0;
  virtual long MaxX() const = 0;
  virtual long MaxY() const = 0;
  virtual int Red() const = 0;
  virtual int Green() const = 0;
  virtual int Blue() const = 0;
  virtual int PaletteColour() const = 0;

  std::function<void()> onClick;
  std::function<void()> onDblClick;
  std::function<void(int button, int shift, int x, int y)> onMouseDown;  // button 1 left, 2 right
  std::function<void(int keyCode, int shift)> onKeyUp;
};

std::unique_ptr<ThumbnailCell> MakeThumbnailCell(QWidget* parent);

// Mouse buttons and keys as the events report them.
constexpr int kLeftButton = 1;
constexpr int kRightButton = 2;
constexpr int kDeleteKey = 46;

}  // namespace hoopview
