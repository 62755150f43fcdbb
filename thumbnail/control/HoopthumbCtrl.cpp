/*
 * Connects a design to a Qt widget: settings and figures are passed through to the owned design,
 * and Qt input events become the control's signals. Drawing goes from the design to a raster
 * canvas, then to a QImage that is painted on the window. Each paint also renews the snapshot;
 * after a successful ShowDesign the snapshot is stale, so Image can render it without waiting for
 * a paint. The setters forwarded to the design neither repaint nor make the snapshot stale, while
 * those for border style and picture request a paint.
 */
#include "HoopthumbCtrl.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "HoopthumbAbout.h"
#include "KeyCodes.h"
#include "RasterCanvas.h"
#include "ThumbDesign.h"

namespace {

// A border of style 1 is one pixel all round, drawn outside the design's area.
constexpr int kBorderPixels = 1;
// The snapshot is two pixels narrower and lower than the window.
constexpr int kSnapshotShrink = 2;

// Shift is 1, Control 2 and Alt 4, added together: Shift with Alt gives 5.
int16_t ShiftState(Qt::KeyboardModifiers m) {
  return static_cast<int16_t>((m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::ControlModifier ? 2 : 0) |
                              (m & Qt::AltModifier ? 4 : 0));
}

// Right is 2 and middle 4, so left and middle held together give 5.
int16_t ButtonState(Qt::MouseButtons b) {
  return static_cast<int16_t>((b & Qt::LeftButton ? 1 : 0) | (b & Qt::RightButton ? 2 : 0) |
                              (b & Qt::MiddleButton ? 4 : 0));
}

QImage ToImage(const thumb::RasterCanvas& canvas) {
  QImage image(canvas.Width(), canvas.Height(), QImage::Format_RGB32);
  for (int y = 0; y < canvas.Height(); ++y) {
    auto* row = reinterpret_cast<QRgb*>(image.scanLine(y));
    for (int x = 0; x < canvas.Width(); ++x) {
      thumb::ThumbColour c = canvas.Pixel(x, y);
      // ThumbColour keeps red in the low byte and QRgb keeps it in the third, so the bytes are
      // taken apart and reordered: 0x0000FF becomes qRgb(255, 0, 0). A plain copy would swap red
      // and blue.
      row[x] = qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
    }
  }
  return image;
}

}  // namespace

CHoopthumbCtrl::CHoopthumbCtrl(QWidget* parent)
    : QWidget(parent), design_(std::make_unique<thumb::CThumbDesign>()) {
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);  // MouseMove also without a button held
  // Qt no longer clears the background before a paint, so paintEvent has to cover every pixel
  // itself: the rendered image fills the inside and the border line the rest.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

// The face made by Dispatch() goes with the control unless a host still holds
// it; then its calls fail, as its pointer to the control is empty by then.
CHoopthumbCtrl::~CHoopthumbCtrl() = default;

int32_t CHoopthumbCtrl::ShowDesign(const std::string& fileName) {
  int32_t result = design_->LoadThumbDesign(fileName);
  if (result == 0) {
    // Set only on success. A failed load may already have emptied the design, yet Image goes on
    // returning the earlier drawing until the next paint.
    snapshotStale_ = true;
    update();
  }
  return result;
}

uint32_t CHoopthumbCtrl::BackColor() const { return design_->BackColor(); }
// The comma runs both calls in order; the control counts as modified even when the value is the
// same as before. The setters below follow the same pattern.
void CHoopthumbCtrl::SetBackColor(uint32_t c) { design_->SetBackColor(c), SetModified(); }
int32_t CHoopthumbCtrl::BorderSize() const { return design_->BorderSize(); }
void CHoopthumbCtrl::SetBorderSize(int32_t v) { design_->SetBorderSize(v), SetModified(); }
int16_t CHoopthumbCtrl::DrawNeedle() const { return design_->DrawNeedle(); }
void CHoopthumbCtrl::SetDrawNeedle(int16_t v) { design_->SetDrawNeedle(v), SetModified(); }
int16_t CHoopthumbCtrl::ColourNumber() const { return design_->ColourNumber(); }
void CHoopthumbCtrl::SetColourNumber(int16_t v) { design_->SetColourNumber(v), SetModified(); }
int16_t CHoopthumbCtrl::DrawMode() const { return design_->DrawMode(); }
void CHoopthumbCtrl::SetDrawMode(int16_t v) { design_->SetDrawMode(v), SetModified(); }
int32_t CHoopthumbCtrl::ControlPixelOffsetX() const { return design_->ControlPixelOffsetX(); }
void CHoopthumbCtrl::SetControlPixelOffsetX(int32_t v) { design_->SetControlPixelOffsetX(v), SetModified(); }
int32_t CHoopthumbCtrl::ControlPixelOffsetY() const { return design_->ControlPixelOffsetY(); }
void CHoopthumbCtrl::SetControlPixelOffsetY(int32_t v) { design_->SetControlPixelOffsetY(v), SetModified(); }
double CHoopthumbCtrl::ScreenToPrinterRatioX() const { return design_->ScreenToPrinterRatioX(); }
void CHoopthumbCtrl::SetScreenToPrinterRatioX(double v) { design_->SetScreenToPrinterRatioX(v), SetModified(); }
double CHoopthumbCtrl::ScreenToPrinterRatioY() const { return design_->ScreenToPrinterRatioY(); }
void CHoopthumbCtrl::SetScreenToPrinterRatioY(double v) { design_->SetScreenToPrinterRatioY(v), SetModified(); }

void CHoopthumbCtrl::SetBorderStyle(int16_t style) {
  // Every value but 1 becomes 0, which keeps the field within the 0 to 1 range that LoadState
  // accepts.
  borderStyle_ = style == 1 ? 1 : 0;
  SetModified();
  update();
}

void CHoopthumbCtrl::SetPicture(const QImage& picture) {
  picture_ = picture;
  SetModified();
  update();
}

int32_t CHoopthumbCtrl::Stitches() const { return design_->Stitches(); }
int16_t CHoopthumbCtrl::Colours() const { return design_->Colours(); }
int16_t CHoopthumbCtrl::NeedleChanges() const { return design_->NeedleChanges(); }
int32_t CHoopthumbCtrl::DesignWidth() const { return design_->DesignWidth(); }
int32_t CHoopthumbCtrl::DesignHeight() const { return design_->DesignHeight(); }
int16_t CHoopthumbCtrl::MinX() const { return design_->MinX(); }
int16_t CHoopthumbCtrl::MinY() const { return design_->MinY(); }
int16_t CHoopthumbCtrl::MaxX() const { return design_->MaxX(); }
int16_t CHoopthumbCtrl::MaxY() const { return design_->MaxY(); }
int16_t CHoopthumbCtrl::Red() const { return design_->Red(); }
int16_t CHoopthumbCtrl::Green() const { return design_->Green(); }
int16_t CHoopthumbCtrl::Blue() const { return design_->Blue(); }
int16_t CHoopthumbCtrl::PaletteColour() const { return design_->PaletteColour(); }
int32_t CHoopthumbCtrl::StitchesPerColour(int32_t block) const { return design_->BlockPointCount(block); }

// The design drawn into the control's client area, on a bitmap of the given size.
QImage CHoopthumbCtrl::Render(int width, int height) {
  int inset = borderStyle_ == 1 ? kBorderPixels : 0;
  // The bounds follow the window, not the bitmap, so the scale is the same whatever bitmap size is
  // asked for. With a 200 by 100 window and no border, the snapshot is 198 by 98 but the design is
  // still fitted to 200 by 100 and cut. paintEvent relies on this when it crops its own drawing.
  thumb::ThumbRect bounds{0, 0, this->width() - 2 * inset, this->height() - 2 * inset};
  thumb::RasterCanvas canvas(width, height);
  // This may set the design's BorderSize to 0, so drawing can change a setting; that is why Render
  // is not const.
  design_->DrawDesign(canvas, bounds);
  return ToImage(canvas);
}

void CHoopthumbCtrl::TakeSnapshot() {
  // The clamp turns the -1 of a window one pixel wide into 0.
  image_ = Render(std::max(width() - kSnapshotShrink, 0), std::max(height() - kSnapshotShrink, 0));
  snapshotStale_ = false;
}

QImage CHoopthumbCtrl::Image() {
  // The flag starts false, so before any paint or successful ShowDesign this returns the empty
  // image.
  if (snapshotStale_) TakeSnapshot();
  return image_;
}

// The picture would be rendered first, but the background fill covers it
// entirely, so it is kept and persisted without being drawn.
void CHoopthumbCtrl::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  int inset = borderStyle_ == 1 ? kBorderPixels : 0;
  // The border is left out of the bitmap on both sides: 200 pixels of width give 198, painted from
  // column 1.
  QImage drawn = Render(width() - 2 * inset, height() - 2 * inset);
  painter.drawImage(inset, inset, drawn);
  if (inset) {
    painter.setPen(Qt::black);
    // With a one-pixel pen, drawRect covers one column and row more than the size it is given.
    // Subtracting 1 puts the right edge of a 200-pixel window on column 199, the last visible one.
    painter.drawRect(0, 0, width() - 1, height() - 1);
  }
  // The snapshot is the same drawing on a smaller bitmap: the window's
  // drawing cut to its size is identical, and saves drawing it twice.
  image_ = drawn.copy(0, 0, std::max(width() - kSnapshotShrink, 0), std::max(height() - kSnapshotShrink, 0));
  snapshotStale_ = false;
}

void CHoopthumbCtrl::mousePressEvent(QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  // button() is the one button that caused this press, so a single bit is reported; mouseMoveEvent
  // uses buttons() and can report several held together.
  emit MouseDown(ButtonState(e->button()), ShiftState(e->modifiers()), p.x(), p.y());
}

void CHoopthumbCtrl::mouseReleaseEvent(QMouseEvent* e) {
  // Dragging out of the control before letting go cancels the click. The button is not tested, so
  // any of them can click.
  if (rect().contains(e->position().toPoint())) emit Click();
}

void CHoopthumbCtrl::mouseDoubleClickEvent(QMouseEvent* e) {
  // Qt sends this event in place of the second press, so the press handler is called here to keep
  // one MouseDown for each press. The order for a double click is MouseDown, Click, MouseDown,
  // DblClick, Click.
  mousePressEvent(e);
  emit DblClick();
}

void CHoopthumbCtrl::mouseMoveEvent(QMouseEvent* e) {
  QPoint p = e->position().toPoint();
  emit MouseMove(ButtonState(e->buttons()), ShiftState(e->modifiers()), p.x(), p.y());
}

void CHoopthumbCtrl::keyReleaseEvent(QKeyEvent* e) {
  // A held key produces repeated release events; skipping them leaves one KeyUp, when the key is
  // really let go.
  if (e->isAutoRepeat()) return;
  // The signal takes the code by reference and so needs a variable; a value written by a slot
  // reaches the slots called after it.
  int16_t code = thumbctrl::WindowsKeyCode(e->key());
  emit KeyUp(code, ShiftState(e->modifiers()));
}

void CHoopthumbCtrl::AboutBox() { thumbctrl::ShowAboutBox(this); }
// The namespace is spelled out because the member function of the same name would otherwise be
// found first and hide the free one.
void CHoopthumbCtrl::ShowPropertyPage() { thumbctrl::ShowPropertyPage(this); }

