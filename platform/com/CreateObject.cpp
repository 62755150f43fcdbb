#include "CreateObject.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>

#include "ClassFactory.h"
#include "Registry.h"
#include "Server.h"

namespace com {

namespace {

constexpr int32_t kCannotCreate = 429;
constexpr int32_t kDllNotLoaded = 48;
constexpr int32_t kEntryPointNotFound = 453;

// Libraries are never unloaded: objects and factories may outlive any caller's
// interest in them, and their code must stay mapped while they do.
void* LoadLibrary(const std::string& absolutePath) { return dlopen(absolutePath.c_str(), RTLD_NOW | RTLD_LOCAL); }

std::string AbsolutePath(const std::string& path) {
  char resolved[PATH_MAX];
  if (!realpath(path.c_str(), resolved)) rt::Raise(kDllNotLoaded, std::string("Error in loading DLL: ") + path);
  return resolved;
}

HResult RunRegistrationEntry(const std::string& path, const char* entryName) {
  std::string absolute = AbsolutePath(path);
  void* library = LoadLibrary(absolute);
  if (!library) rt::Raise(kDllNotLoaded, std::string("Error in loading DLL: ") + dlerror());
  auto entry = reinterpret_cast<RegisterServerEntry>(dlsym(library, entryName));
  if (!entry) rt::Raise(kEntryPointNotFound);
  return entry();
}

// The library of `progId` as `registry` names it, loaded; null when the class
// is not registered there or its library cannot be loaded.
void* LibraryFrom(const Registry& registry, const std::string& progId, Guid* clsid) {
  auto id = registry.progIds.find(progId);
  if (id == registry.progIds.end()) return nullptr;
  auto library = registry.classes.find(id->second);
  if (library == registry.classes.end()) return nullptr;
  *clsid = id->second;
  return LoadLibrary(library->second);
}

// The class factory of `progId` as `registry` names it; empty when the class
// is not registered there or its library cannot be loaded.
Ref<IClassFactory> FactoryFrom(const Registry& registry, const std::string& progId) {
  Guid clsid;
  void* handle = LibraryFrom(registry, progId, &clsid);
  if (!handle) return {};
  auto getClassObject = reinterpret_cast<GetClassObjectEntry>(dlsym(handle, kGetClassObjectName));
  if (!getClassObject) return {};
  void* out = nullptr;
  if (Failed(getClassObject(&clsid, &kIidIClassFactory, &out))) return {};
  return Ref<IClassFactory>::Adopt(static_cast<IClassFactory*>(out));
}

// The registries in the order they are asked.
std::vector<Registry> RegistriesInOrder() { return {LoadSharedRegistry(), LoadRegistry()}; }

}  // namespace

Ref<IDispatch> CreateObject(const std::string& progId) {
  Ref<IClassFactory> factory;
  for (const Registry& registry : RegistriesInOrder())
    if ((factory = FactoryFrom(registry, progId))) break;
  if (!factory) rt::Raise(kCannotCreate);
  void* out = nullptr;
  ExceptionInfo exception;
  HResult hr = factory->CreateInstance(kIidIDispatch, &out, &exception);
  if (Failed(hr)) RaiseFailedCall(hr == kException ? hr : kClassNotAvailable, exception);
  return Ref<IDispatch>::Adopt(static_cast<IDispatch*>(out));
}

std::vector<RegisteredClass> RegisteredClasses() {
  std::vector<RegisteredClass> found;
  Registry seen;
  for (const Registry& registry : RegistriesInOrder()) {
    for (const auto& [progId, clsid] : registry.progIds) {
      auto library = registry.classes.find(clsid);
      if (library == registry.classes.end() || seen.progIds.count(progId)) continue;
      seen.progIds[progId] = clsid;
      found.push_back({progId, library->second});
    }
  }
  return found;
}

std::string TypeLibraryTextOf(const std::string& progId) {
  for (const Registry& registry : RegistriesInOrder()) {
    Guid clsid;
    void* handle = LibraryFrom(registry, progId, &clsid);
    if (!handle) continue;
    auto text = reinterpret_cast<TypeLibraryTextEntry>(dlsym(handle, kTypeLibraryTextName));
    return text ? std::string(text()) : std::string();
  }
  return {};
}

HResult RegisterLibrary(const std::string& path) { return RunRegistrationEntry(path, kRegisterServerName); }

HResult UnregisterLibrary(const std::string& path) { return RunRegistrationEntry(path, kUnregisterServerName); }

}  // namespace com
