// The windows' cells are thumbnail controls.
#include "HoopthumbCtrl.h"
#include "ThumbnailCell.h"

namespace hoopview {
namespace {

// Adapts CHoopthumbCtrl to the ThumbnailCell interface, so that windows can use the control
// without knowing its class. Calls go straight through to the control, and its signals come back
// through the on... callbacks.
class HoopthumbCell : public ThumbnailCell {
 public:
  explicit HoopthumbCell(QWidget* parent) : control_(new CHoopthumbCtrl(parent)) {
    // The callbacks are tested when the signal fires, not here, so a window may set them after
    // construction or leave them empty. With control_ as context object, the connections end when
    // the control is deleted, which matters because the lambdas hold this.
    QObject::connect(control_, &CHoopthumbCtrl::Click, control_, [this] {
      if (onClick) onClick();
    });
    QObject::connect(control_, &CHoopthumbCtrl::DblClick, control_, [this] {
      if (onDblClick) onDblClick();
    });
    QObject::connect(control_, &CHoopthumbCtrl::MouseDown, control_, [this](int16_t button, int16_t shift, int32_t x, int32_t y) {
      if (onMouseDown) onMouseDown(button, shift, x, y);
    });
    // The control passes key by reference; this lambda hands it on and does not assign to it.
    QObject::connect(control_, &CHoopthumbCtrl::KeyUp, control_, [this](int16_t& key, int16_t shift) {
      if (onKeyUp) onKeyUp(key, shift);
    });
  }
  // The control is a child of its window's container, which deletes it with itself.
  ~HoopthumbCell() override { delete control_; }

  QWidget* Widget() override { return control_; }
  void SetDrawMode(int16_t mode) override { control_->SetDrawMode(mode); }
  void SetBackColor(uint32_t colour) override { control_->SetBackColor(colour); }
  void SetBorderSize(int16_t size) override { control_->SetBorderSize(size); }
  void SetBorderStyle(int16_t style) override { control_->SetBorderStyle(style); }
  void SetDrawNeedle(int16_t block) override { control_->SetDrawNeedle(block); }
  void SetColourNumber(int16_t block) override { control_->SetColourNumber(block); }
  int16_t ShowDesign(const std::string& fullPath) override {
    return static_cast<int16_t>(control_->ShowDesign(fullPath));
  }
  // This and the getters below ask the control on each call; the cell keeps no copy of the
  // figures.
  long Stitches() const override { return control_->Stitches(); }
  long Colours() const override { return control_->Colours(); }
  long NeedleChanges() const override { return control_->NeedleChanges(); }
  long DesignWidth() const override { return control_->DesignWidth(); }
  long DesignHeight() const override { return control_->DesignHeight(); }
  long MinX() const override { return control_->MinX(); }
  long MinY() const override { return control_->MinY(); }
  long MaxX() const override { return control_->MaxX(); }
  long MaxY() const override { return control_->MaxY(); }
  int Red() const override { return control_->Red(); }
  int Green() const override { return control_->Green(); }
  int Blue() const override { return control_->Blue(); }
  int PaletteColour() const override { return control_->PaletteColour(); }

 private:
  // Deleting a widget also takes it off its parent's list of children, so the cell has to be
  // destroyed before that parent.
  CHoopthumbCtrl* control_;
};

}  // namespace

// PlaceholderThumbnail.cpp defines this same function, so a program links one of the two files.
std::unique_ptr<ThumbnailCell> MakeThumbnailCell(QWidget* parent) { return std::make_unique<HoopthumbCell>(parent); }

}  // namespace hoopview
