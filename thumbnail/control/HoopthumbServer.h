#pragma once
// The library's classes as the in-process layer serves them: the control
// (ProgID "VorlaThumbnail.2.0") and its property page
// ("HOOPTHUMB.HoopthumbPropPage.1"), and the type library description.
#include <span>
#include <string>

#include "HoopthumbIds.h"
#include "MemberTable.h"

namespace thumbctrl {

// The registered face of the property page; it binds no property.
class IHoopthumbPropPage : public com::IDispatch {
 public:
  static constexpr com::Guid kIid = kIidPropPage;
};
class CHoopthumbPropPageClass final
    : public com::DispatchObject<CHoopthumbPropPageClass, IHoopthumbPropPage> {
 public:
  static constexpr const char* kProgId = kPropPageProgId;
  static std::span<const com::Member<CHoopthumbPropPageClass>> Members() { return {}; }
};

// The IDL-like text of VorlaEmbThumbnailOCXLib 2.0.
std::string ThumbnailTypeLibraryText();

}  // namespace thumbctrl
