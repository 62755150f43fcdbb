#pragma once
// _DHoopthumb, the control's late-bound interface: its members in interface
// order with their dispatch numbers, served by name (without regard to case)
// or by number. A dispatch object made by the class factory makes and owns a
// control of its own; one asked of a control (CHoopthumbCtrl::Dispatch) lives
// as long as the control holds it and fails calls with 91 once the control is gone.
#include <QPointer>
#include <span>

#include "HoopthumbCtrl.h"
#include "HoopthumbIds.h"
#include "MemberTable.h"

class IHoopthumb : public com::IDispatch {
 public:
  static constexpr com::Guid kIid = thumbctrl::kIidDHoopthumb;
  virtual CHoopthumbCtrl* Control() = 0;  // null once the control is gone
};

class CHoopthumbDispatch final : public com::DispatchObject<CHoopthumbDispatch, IHoopthumb> {
 public:
  static constexpr const char* kProgId = thumbctrl::kControlProgId;
  static std::span<const com::Member<CHoopthumbDispatch>> Members();

  CHoopthumbDispatch();  // the class factory's: with a control of its own
  explicit CHoopthumbDispatch(CHoopthumbCtrl* control);
  ~CHoopthumbDispatch() override;

  CHoopthumbCtrl* Control() override { return control_.data(); }
  CHoopthumbCtrl& Live();  // the control, or error 91

 private:
  QPointer<CHoopthumbCtrl> control_;  // empty once the control is gone
  bool ownsControl_ = false;
};

// The framework's error for writing a read-only property.
constexpr int32_t kSetNotSupported = 383;
