// A shared library serving Counter, for the registration and creation tests.
#include "Counter.h"
#include "Server.h"

namespace {
constexpr com::ClassEntry kClasses[] = {
    {comtest::kClsidCounter, comtest::Counter::kProgId, &com::ClassFactory<comtest::Counter>::New}};
constexpr com::ServerInfo kServer{kClasses, com::Guid{}, ""};
}  // namespace

// C linkage keeps the plain name, by which a loader can look the function up.
extern "C" int32_t DllRegisterServer() {
  // The address lies inside this library, so the path registered is that of the library and not of
  // the program that loaded it.
  return com::RegisterServer(kServer, com::LibraryPathOf(reinterpret_cast<const void*>(&DllRegisterServer)));
}
extern "C" int32_t DllUnregisterServer() { return com::UnregisterServer(kServer); }
extern "C" int32_t DllGetClassObject(const com::Guid* clsid, const com::Guid* iid, void** out) {
  return com::GetClassObject(kServer, *clsid, *iid, out);
}
extern "C" int32_t DllCanUnloadNow() { return com::CanUnloadNow(); }
