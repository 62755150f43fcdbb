#pragma once
// The design a thumbnail control holds: coloured polylines read from a design
// file, the figures the control reports, the settings it draws with, and the
// renderer. Not safe to share between threads; each control owns one.
#include <cstdint>
#include <string>
#include <vector>

#include "ThumbCanvas.h"

namespace thumb {

// Pen colour of a block that keeps the pen of the block before it.
constexpr ThumbColour kKeepPen = 0xFFFFFFFF;

// One polyline of one colour; `number` is the colour block it was recorded as
// (from 1), which stays right when an earlier block was dropped as too short.
struct StitchBlock {
  std::vector<ThumbPoint> points;  // centred design units, Y growing downwards
  ThumbColour colour = kKeepPen;
  int32_t number = 0;
};

// Results of LoadThumbDesign and of every reader.
enum ThumbResult : int32_t {
  kThumbLoaded = 0,
  kThumbNoReader = -1,
  kThumbUnreadable = -2,     // cannot be read, too short, bad structure, any error
  kThumbNoMemory = -3,
  kThumbNoMemoryPacked = -99,  // the same, in the readers of compressed designs
};

class DesignBuilder;

class CThumbDesign {
 public:
  // Replaces the design by the one in `path`; returns a ThumbResult.
  // (ThumbLoad.cpp: it picks the reader, which fills the design.)
  int32_t LoadThumbDesign(const std::string& path);
  // Drops the blocks; width and height read 100. The other figures stay.
  void ClearDesign();
  // Point count of block n (1..Colours), else -1.
  int32_t BlockPointCount(int32_t n) const;
  // Fills `rect` with BackColor and draws the blocks in the current DrawMode.
  // May set BorderSize to 0 when the margin leaves no room. Returns 1.
  int DrawDesign(ThumbCanvas& canvas, const ThumbRect& rect);

  // Settings; they survive loads.
  double ScreenToPrinterRatioX() const { return ratioX_; }
  double ScreenToPrinterRatioY() const { return ratioY_; }
  int16_t ColourNumber() const { return colourNumber_; }
  int16_t DrawNeedle() const { return drawNeedle_; }
  int16_t DrawMode() const { return drawMode_; }
  int32_t ControlPixelOffsetX() const { return offsetX_; }
  int32_t ControlPixelOffsetY() const { return offsetY_; }
  int32_t BorderSize() const { return borderSize_; }
  ThumbColour BackColor() const { return backColor_; }
  void SetScreenToPrinterRatioX(double v) { ratioX_ = v; }
  void SetScreenToPrinterRatioY(double v) { ratioY_ = v; }
  void SetColourNumber(int16_t v) { colourNumber_ = v; }
  void SetDrawNeedle(int16_t v) { drawNeedle_ = v; }
  void SetDrawMode(int16_t v) { drawMode_ = v; }
  void SetControlPixelOffsetX(int32_t v) { offsetX_ = v; }
  void SetControlPixelOffsetY(int32_t v) { offsetY_ = v; }
  void SetBorderSize(int32_t v) { borderSize_ = v; }
  void SetBackColor(ThumbColour v) { backColor_ = v; }

  // Figures of the loaded design. Counts past the 16-bit range read as 32767.
  int32_t Stitches() const { return stitches_; }
  int16_t Colours() const;
  int16_t NeedleChanges() const;
  int16_t MinX() const { return minX_; }
  int16_t MinY() const { return minY_; }
  int16_t MaxX() const { return maxX_; }
  int16_t MaxY() const { return maxY_; }
  int32_t DesignWidth() const { return width_; }
  int32_t DesignHeight() const { return height_; }
  // Of block ColourNumber; 0 for a block the design does not have.
  int16_t Red() const { return PaletteByte(0); }
  int16_t Green() const { return PaletteByte(1); }
  int16_t Blue() const { return PaletteByte(2); }
  int16_t PaletteColour() const;  // the block's thread or needle number

  const std::vector<StitchBlock>& Blocks() const { return blocks_; }

 private:
  friend class DesignBuilder;
  struct PaletteSlot {
    ThumbColour colour = 0;
    int32_t number = 0;
  };
  const PaletteSlot* SelectedSlot() const;
  int16_t PaletteByte(int component) const;
  void DrawBlocks(ThumbCanvas& canvas) const;

  double ratioY_ = 1.0;
  double ratioX_ = 1.0;
  std::vector<PaletteSlot> palette_;  // slot k-1 belongs to block k
  int16_t colourNumber_ = 1;
  int16_t drawNeedle_ = 0;
  int16_t drawMode_ = 1;
  int32_t offsetY_ = 0;
  int32_t offsetX_ = 0;
  int16_t maxX_ = 0, maxY_ = 0, minX_ = 0, minY_ = 0;
  int32_t borderSize_ = 0;
  int32_t stitches_ = 0;
  std::vector<int32_t> pointCounts_;  // entry k-1 = points of block k
  int32_t colours_ = 0;
  int32_t needleChanges_ = 0;
  ThumbColour backColor_ = 0xFFFFFF;
  std::vector<StitchBlock> blocks_;
  int32_t width_ = 100;
  int32_t height_ = 100;
};

}  // namespace thumb
