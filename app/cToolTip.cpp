/*
 * Holds a tooltip window that exists only from Create to Destroy. Outside that span, setting
 * fonts, times or controls has no effect and the getters give 0 or empty text; the maximum width
 * alone is remembered and passed to the next window.
 */
#include "cToolTip.h"

#include <algorithm>

#include "ToolTipWindow.h"

namespace hoopview {
namespace {

int ClampTime(int ms) { return std::clamp(ms, 0, 32767); }

}  // namespace

cToolTip::cToolTip() = default;
// Defined here because the unique_ptr needs the complete ToolTipWindow type to delete it.
cToolTip::~cToolTip() = default;

void cToolTip::Create(QWidget* parent) {
  // A second call replaces the window, so controls must be added again.
  window_ = std::make_unique<forms::ToolTipWindow>(parent);
  window_->SetMaxWidth(maxWidth_);
}

void cToolTip::AddControl(QWidget* tool, const std::string& caption, bool centreTip) {
  if (window_) window_->AddTool(tool, caption, centreTip);
}

void cToolTip::Destroy() { window_.reset(); }

void cToolTip::SetMaxWidth(int pixels) {
  maxWidth_ = pixels;
  if (window_) window_->SetMaxWidth(pixels);
}

int cToolTip::DelayTime() const { return window_ ? window_->DelayTime() : 0; }
void cToolTip::SetDelayTime(int ms) {
  if (window_) window_->SetDelayTime(ClampTime(ms));
}
int cToolTip::VisibleTime() const { return window_ ? window_->VisibleTime() : 0; }
void cToolTip::SetVisibleTime(int ms) {
  if (window_) window_->SetVisibleTime(ClampTime(ms));
}

void cToolTip::SetFont(const QFont* font) {
  if (font && window_) window_->SetFont(*font);
}

std::string cToolTip::TextOf(QWidget* tool) const { return window_ ? window_->TextOf(tool) : std::string(); }

}  // namespace hoopview
