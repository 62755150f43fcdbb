#pragma once
// The thumbnail control: a widget that reads a design file by itself, draws it
// scaled into its window, keeps a snapshot of that drawing (Image) and reports
// the design's figures. Hosts call the member functions directly or late-bound
// through Dispatch(). Use it on the user-interface thread only.
#include <QImage>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

#include "Dispatch.h"

namespace thumb {
class CThumbDesign;
}

class CHoopthumbCtrl : public QWidget {
  Q_OBJECT

 public:
  explicit CHoopthumbCtrl(QWidget* parent = nullptr);
  ~CHoopthumbCtrl() override;

  // 0 drawn, -1 no reader for the extension, -2 unreadable, -3 or -99 no memory.
  int32_t ShowDesign(const std::string& fileName);

  // Settings (stored; shown at the next paint).
  uint32_t BackColor() const;  // red in the low byte
  void SetBackColor(uint32_t colour);
  int32_t BorderSize() const;  // may read 0 after a paint that had no room for it
  void SetBorderSize(int32_t pixels);
  int16_t DrawNeedle() const;
  void SetDrawNeedle(int16_t block);
  int16_t ColourNumber() const;
  void SetColourNumber(int16_t block);
  int16_t DrawMode() const;
  void SetDrawMode(int16_t mode);
  int32_t ControlPixelOffsetX() const;
  void SetControlPixelOffsetX(int32_t pixels);
  int32_t ControlPixelOffsetY() const;
  void SetControlPixelOffsetY(int32_t pixels);
  double ScreenToPrinterRatioX() const;
  void SetScreenToPrinterRatioX(double ratio);
  double ScreenToPrinterRatioY() const;
  void SetScreenToPrinterRatioY(double ratio);
  int16_t BorderStyle() const { return borderStyle_; }  // 0 none, 1 a single line
  void SetBorderStyle(int16_t style);
  const QImage& Picture() const { return picture_; }
  void SetPicture(const QImage& picture);

  // Figures of the loaded design.
  int32_t Stitches() const;
  int16_t Colours() const;
  int16_t NeedleChanges() const;
  int32_t DesignWidth() const;
  int32_t DesignHeight() const;
  int16_t MinX() const;
  int16_t MinY() const;
  int16_t MaxX() const;
  int16_t MaxY() const;
  int16_t Red() const;  // of block ColourNumber
  int16_t Green() const;
  int16_t Blue() const;
  int16_t PaletteColour() const;
  int32_t StitchesPerColour(int32_t block) const;  // -1 outside 1..Colours

  // The snapshot of the last paint, two pixels narrower and lower than the
  // window; drawn now when a design was shown and no paint followed. Empty
  // before the first paint or design.
  QImage Image();

  // True once a setting changed since the last save of the state.
  bool IsModified() const { return modified_; }
  void SetModified() { modified_ = true; }
  // The persisted state: the version, the extent, BorderStyle and ControlPicture.
  std::string SaveState();
  bool LoadState(const std::string& state);  // false (and nothing changed) when damaged
  void ResetState();                         // a new control: the picture emptied

  void AboutBox();
  void ShowPropertyPage();
  // The late-bound face of this control (one per control, made on first use
  // and released with the control). Made in HoopthumbDispatch.cpp: the face
  // knows the control, the control knows it only as an IDispatch.
  com::Ref<com::IDispatch> Dispatch();

 signals:
  void Click();
  void DblClick();
  void MouseDown(int16_t button, int16_t shift, int32_t x, int32_t y);
  void MouseMove(int16_t button, int16_t shift, int32_t x, int32_t y);
  // keyCode holds the Windows key code (46 for Delete); a slot may change it.
  void KeyUp(int16_t& keyCode, int16_t shift);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;

 private:
  QImage Render(int width, int height);
  void TakeSnapshot();

  std::unique_ptr<thumb::CThumbDesign> design_;
  QImage picture_;
  QImage image_;
  bool snapshotStale_ = false;
  bool modified_ = false;
  int16_t borderStyle_ = 0;
  com::Ref<com::IDispatch> dispatch_;  // what Dispatch() made
};
