/*
 * Exposes the control to late-bound callers through one static table that ties names and dispatch
 * numbers to handlers. A handler that needs the control gets it from Live(), which raises an error
 * once the control has been destroyed. The default constructor makes a control and owns it, after
 * ensuring that a widget application exists; the other constructor wraps a control that belongs to
 * someone else. CHoopthumbCtrl::Dispatch uses that second form and keeps the object for later
 * calls.
 */
#include "HoopthumbDispatch.h"

#include <QApplication>
#include <cstdlib>

#include "RuntimeError.h"
#include "ThumbPicture.h"

namespace {

using com::Member;
using com::ValueType;
using com::Variant;
using Self = CHoopthumbDispatch;
using Args = std::span<Variant>;

// Raised when the running application object is not a QApplication, before any control is made.
constexpr int32_t kCannotCreateObject = 429;
constexpr char kSetNotSupportedText[] = "Set not supported (read-only property)";

constexpr com::ArgInfo kInt16Value[] = {{"value", ValueType::Int16}};
constexpr com::ArgInfo kInt32Value[] = {{"value", ValueType::Int32}};
constexpr com::ArgInfo kDoubleValue[] = {{"value", ValueType::Double}};
constexpr com::ArgInfo kObjectValue[] = {{"value", ValueType::Object}};
// Used by let rows whose handlers never read the value: they refuse the write, ignore it or only
// mark the control modified.
constexpr com::ArgInfo kVariantValue[] = {{"value", ValueType::Variant}};
constexpr com::ArgInfo kShowDesignArgs[] = {{"scszFileName", ValueType::String}};
constexpr com::ArgInfo kColourArgs[] = {{"ClrPtr", ValueType::Int32}};
// In an indexed let the index comes first and the new value last, so a[0] has the same meaning as
// in the get.
constexpr com::ArgInfo kColourLetArgs[] = {{"ClrPtr", ValueType::Int32}, {"value", ValueType::Int32}};

[[noreturn]] void SetNotSupported() { rt::Raise(kSetNotSupported, kSetNotSupportedText); }

// Raises without calling Live(), so the caller gets the read-only error even when the control is
// already gone.
void NotSupported(Self&, Args, Variant&) { SetNotSupported(); }
// The write succeeds and changes nothing; it does not reach for the control, so it also succeeds
// after the control is gone.
void Ignored(Self&, Args, Variant&) {}
// Drops the written value but still needs a live control, so unlike Ignored it raises once the
// control is gone.
void MarksModified(Self& s, Args, Variant&) { s.Live().SetModified(); }

// Get and let of a property that the control stores.
#define HOOP_STORED(id, name, vtype, args, make, conv)                                          \
  Member<Self>{id, #name, com::kPropertyGet, vtype, {},                                         \
               [](Self& s, Args, Variant& r) { r = Variant::make(s.Live().name()); }},          \
      Member<Self> {                                                                            \
    id, #name, com::kPropertyLet, vtype, args,                                                  \
        [](Self& s, Args a, Variant&) { s.Live().Set##name(a[0].conv()); }                      \
  }
// A figure: read, and written with the given rule.
#define HOOP_FIGURE(id, name, vtype, make, onLet)                                               \
  Member<Self>{id, #name, com::kPropertyGet, vtype, {},                                         \
               [](Self& s, Args, Variant& r) { r = Variant::make(s.Live().name()); }},          \
      Member<Self> {                                                                            \
    id, #name, com::kPropertyLet, vtype, kVariantValue, onLet                                   \
  }

// A writable or refusing property takes two rows with the same number and name, one for get and
// one for let; keep them in step. Colours cross as signed 32-bit values with their bits unchanged:
// a BackColor of 0x80000005 reads as -2147483643, and writing that number back restores it.
const Member<Self> kMembers[] = {
    {1, "BackColor", com::kPropertyGet, ValueType::Int32, {},
     [](Self& s, Args, Variant& r) { r = Variant::Long(static_cast<int32_t>(s.Live().BackColor())); }},
    {1, "BackColor", com::kPropertyLet, ValueType::Int32, kInt32Value,
     [](Self& s, Args a, Variant&) { s.Live().SetBackColor(static_cast<uint32_t>(a[0].ToInt32())); }},
    HOOP_FIGURE(3, Stitches, ValueType::Int32, Long, NotSupported),
    HOOP_FIGURE(4, Colours, ValueType::Int16, Int16, NotSupported),
    HOOP_STORED(5, BorderSize, ValueType::Int32, kInt32Value, Long, ToInt32),
    HOOP_FIGURE(6, NeedleChanges, ValueType::Int16, Int16, NotSupported),
    {7, "Picture", com::kPropertyGet, ValueType::Object, {},
     [](Self& s, Args, Variant& r) { r = Variant::Object(thumbctrl::NewPicture(s.Live().Picture())); }},
    {7, "Picture", com::kPropertyLet, ValueType::Object, kObjectValue,
     [](Self& s, Args a, Variant&) { s.Live().SetPicture(thumbctrl::BitmapOf(a[0].ToObject())); }},
    HOOP_STORED(8, DrawNeedle, ValueType::Int16, kInt16Value, Int16, ToInt16),
    HOOP_FIGURE(9, DesignWidth, ValueType::Int32, Long, NotSupported),
    HOOP_FIGURE(10, DesignHeight, ValueType::Int32, Long, NotSupported),
    HOOP_FIGURE(11, MinX, ValueType::Int16, Int16, Ignored),
    HOOP_FIGURE(12, MinY, ValueType::Int16, Int16, Ignored),
    HOOP_FIGURE(13, MaxX, ValueType::Int16, Int16, Ignored),
    HOOP_FIGURE(14, MaxY, ValueType::Int16, Int16, Ignored),
    HOOP_FIGURE(15, Red, ValueType::Int16, Int16, Ignored),
    HOOP_STORED(16, ColourNumber, ValueType::Int16, kInt16Value, Int16, ToInt16),
    HOOP_FIGURE(17, Green, ValueType::Int16, Int16, Ignored),
    HOOP_FIGURE(18, Blue, ValueType::Int16, Int16, Ignored),
    HOOP_FIGURE(19, PaletteColour, ValueType::Int16, Int16, MarksModified),
    HOOP_STORED(20, DrawMode, ValueType::Int16, kInt16Value, Int16, ToInt16),
    HOOP_STORED(21, ControlPixelOffsetX, ValueType::Int32, kInt32Value, Long, ToInt32),
    HOOP_STORED(22, ControlPixelOffsetY, ValueType::Int32, kInt32Value, Long, ToInt32),
    HOOP_STORED(23, ScreenToPrinterRatioX, ValueType::Double, kDoubleValue, Double, ToDouble),
    HOOP_STORED(24, ScreenToPrinterRatioY, ValueType::Double, kDoubleValue, Double, ToDouble),
    {25, "Image", com::kPropertyGet, ValueType::Object, {},
     [](Self& s, Args, Variant& r) { r = Variant::Object(thumbctrl::NewPicture(s.Live().Image())); }},
    {25, "Image", com::kPropertyLet, ValueType::Object, kVariantValue, MarksModified},
    {26, "ShowDesign", com::kMethod, ValueType::Int32, kShowDesignArgs,
     [](Self& s, Args a, Variant& r) { r = Variant::Long(s.Live().ShowDesign(a[0].ToString())); }},
    {28, "StitchesPerColour", com::kPropertyGet, ValueType::Int32, kColourArgs,
     [](Self& s, Args a, Variant& r) { r = Variant::Long(s.Live().StitchesPerColour(a[0].ToInt32())); }},
    {28, "StitchesPerColour", com::kPropertyLet, ValueType::Int32, kColourLetArgs, MarksModified},
    HOOP_STORED(-504, BorderStyle, ValueType::Int16, kInt16Value, Int16, ToInt16),
    {-515, "hWnd", com::kPropertyGet, ValueType::Int32, {},
     [](Self& s, Args, Variant& r) { r = Variant::Long(static_cast<int32_t>(s.Live().winId())); }},
    {-515, "hWnd", com::kPropertyLet, ValueType::Int32, kVariantValue, NotSupported},
    {-552, "AboutBox", com::kMethod, ValueType::Void, {},
     [](Self& s, Args, Variant&) { s.Live().AboutBox(); }},
};

#undef HOOP_STORED
#undef HOOP_FIGURE

// A control made by a late-bound host (the automation host, a script) may
// find no widget application running: one is made for it, drawing off screen
// when there is no display. A host running a plain core application cannot
// hold widgets at all.
void EnsureWidgetApplication() {
  // Qt allows one application object per process, so an existing one must be used. The cast gives
  // null for a plain QCoreApplication, on which creating a widget would abort the process.
  if (QCoreApplication::instance()) {
    if (!qobject_cast<QApplication*>(QCoreApplication::instance())) rt::Raise(kCannotCreateObject);
    return;
  }
  // The platform is chosen while QApplication is constructed, so the variable must be set first.
  // Offscreen applies only when all three variables are absent: with DISPLAY unset but
  // QT_QPA_PLATFORM=minimal, the caller's choice stays.
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY") && !std::getenv("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  // QApplication keeps a reference to argc and the argv pointer, so these are static and outlive
  // this call. The name is a writable array because argv holds char*, not const char*.
  static int argc = 1;
  static char name[] = "hoopthumb";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // lives as long as the process
}

}  // namespace

// The span points into static storage, so callers may keep it.
std::span<const Member<Self>> CHoopthumbDispatch::Members() { return kMembers; }

// The application must exist before the control, since Qt cannot construct a widget without one.
// If the check raises, no control has been made yet.
CHoopthumbDispatch::CHoopthumbDispatch() : ownsControl_(true) {
  EnsureWidgetApplication();
  control_ = new CHoopthumbCtrl();
}

// ownsControl_ keeps its default of false here, so the destructor leaves this control alone.
CHoopthumbDispatch::CHoopthumbDispatch(CHoopthumbCtrl* control) : control_(control) {}

// A control of our own goes with us unless a host has taken it into a window.
CHoopthumbDispatch::~CHoopthumbDispatch() {
  // The QPointer is empty if the control was destroyed elsewhere, which prevents a second delete.
  // A control with a parent is left to that parent, because Qt deletes children with their parent.
  if (ownsControl_ && control_ && !control_->parent()) delete control_.data();
}

// Checks the pointer afresh on each call; use the reference at once and do not store it, as it
// does not keep the control alive.
CHoopthumbCtrl& CHoopthumbDispatch::Live() {
  if (!control_) rt::Raise(rt::kObjectVariableNotSet);
  return *control_;
}

// Made on the first call, then shared. The control holds a counted reference to the dispatch
// object, which points back only through a QPointer, so the two do not keep each other alive.
com::Ref<com::IDispatch> CHoopthumbCtrl::Dispatch() {
  if (!dispatch_) dispatch_ = com::Ref<com::IDispatch>(new CHoopthumbDispatch(this));
  return dispatch_;
}
