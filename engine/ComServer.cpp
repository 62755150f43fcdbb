// The entry points of the shared library Hoopconv: self-registration of the
// class clsTrackset and its class factory. Loading the library runs nothing.
#include <string>

#include "Server.h"
#include "clsTrackset.h"

namespace {

constexpr com::ClassEntry kClasses[] = {
    {engine::kClsidClsTrackset, engine::kHoopconvProgId, &com::ClassFactory<engine::clsTrackset>::New}};
constexpr com::ServerInfo kServer{kClasses, engine::kLibidHoopconv, "1.0"};

}  // namespace

// The four entry points are all the library shows; everything else is hidden.
#define HOOP_ENTRY_POINT [[gnu::visibility("default")]]

extern "C" HOOP_ENTRY_POINT int32_t DllRegisterServer() {
  return com::RegisterServer(kServer, com::LibraryPathOf(reinterpret_cast<const void*>(&DllRegisterServer)));
}

extern "C" HOOP_ENTRY_POINT int32_t DllUnregisterServer() { return com::UnregisterServer(kServer); }

extern "C" HOOP_ENTRY_POINT int32_t DllGetClassObject(const com::Guid* clsid, const com::Guid* iid, void** out) {
  if (!clsid || !iid) return com::kPointer;
  return com::GetClassObject(kServer, *clsid, *iid, out);
}

extern "C" HOOP_ENTRY_POINT int32_t DllCanUnloadNow() { return com::CanUnloadNow(); }

// The member list the automation host prints for "hoopauto --help PROGID".
extern "C" HOOP_ENTRY_POINT const char* DllTypeLibraryText() {
  static const std::string text = engine::HoopconvTypeLibrary();
  return text.c_str();
}
