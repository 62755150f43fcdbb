// The library's entry points for registration and class creation.
#include "HoopthumbServer.h"

#include "HoopthumbDispatch.h"
#include "Server.h"
#include "TypeLibrary.h"

namespace thumbctrl {
namespace {

// Stock events, described for the type library only: the control raises them
// as Qt signals.
struct EventSource {};
constexpr com::ArgInfo kMouseArgs[] = {{"Button", com::ValueType::Int16},
                                       {"Shift", com::ValueType::Int16},
                                       {"x", com::ValueType::Int32},
                                       {"y", com::ValueType::Int32}};
constexpr com::ArgInfo kKeyArgs[] = {{"KeyCode", com::ValueType::Int16, true},
                                     {"Shift", com::ValueType::Int16}};
// A member row needs a handler; this one does nothing, because the event rows only feed the type
// library text.
void NoCall(EventSource&, std::span<com::Variant>, com::Variant&) {}
constexpr com::Member<EventSource> kEvents[] = {
    {-600, "Click", com::kMethod, com::ValueType::Void, {}, NoCall},
    {-601, "DblClick", com::kMethod, com::ValueType::Void, {}, NoCall},
    {-605, "MouseDown", com::kMethod, com::ValueType::Void, kMouseArgs, NoCall},
    {-604, "KeyUp", com::kMethod, com::ValueType::Void, kKeyArgs, NoCall},
    {-606, "MouseMove", com::kMethod, com::ValueType::Void, kMouseArgs, NoCall},
};

// The control's class id creates a CHoopthumbDispatch, not a bare control; its default constructor
// then makes the control.
constexpr com::ClassEntry kClasses[] = {
    {kClsidThumbnail, kControlProgId, &com::ClassFactory<CHoopthumbDispatch>::New},
    {kClsidPropPage, kPropPageProgId, &com::ClassFactory<CHoopthumbPropPageClass>::New},
};
// Registration, unregistration and class lookup share this one description, so what is registered
// matches what can be created.
constexpr com::ServerInfo kServer{kClasses, kLibidThumbnail, kTypeLibraryVersion};

}  // namespace

// The control's interface is written from the same member table that serves calls, so a row added
// there also appears here. The property page class is not described.
std::string ThumbnailTypeLibraryText() {
  com::TypeLibraryText library(kTypeLibraryName, kLibidThumbnail, kTypeLibraryVersion);
  library.AddInterface<CHoopthumbDispatch>("_DHoopthumb", kIidDHoopthumb, CHoopthumbDispatch::Members());
  library.AddInterface<EventSource>("_DHoopthumbEvents", kIidDHoopthumbEvents, kEvents);
  library.AddClass(kCoclassName, kClsidThumbnail, "_DHoopthumb");
  return library.Text();
}

}  // namespace thumbctrl

// The function's own address identifies this library, so the path registered is the library's and
// not the host program's.
extern "C" int32_t DllRegisterServer() {
  return com::RegisterServer(thumbctrl::kServer,
                             com::LibraryPathOf(reinterpret_cast<const void*>(&DllRegisterServer)));
}
extern "C" int32_t DllUnregisterServer() { return com::UnregisterServer(thumbctrl::kServer); }
// Both ids are dereferenced here, so the caller must pass non-null pointers.
extern "C" int32_t DllGetClassObject(const com::Guid* clsid, const com::Guid* iid, void** out) {
  return com::GetClassObject(thumbctrl::kServer, *clsid, *iid, out);
}
extern "C" int32_t DllCanUnloadNow() { return com::CanUnloadNow(); }
// The static string is built on the first call and keeps the returned pointer valid; the caller
// must not free it.
extern "C" const char* DllTypeLibraryText() {
  static const std::string text = thumbctrl::ThumbnailTypeLibraryText();
  return text.c_str();
}
