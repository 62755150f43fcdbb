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

}  // namespace

Ref<IDispatch> CreateObject(const std::string& progId) {
  Registry registry = LoadRegistry();
  auto id = registry.progIds.find(progId);
  if (id == registry.progIds.end()) rt::Raise(kCannotCreate);
  auto library = registry.classes.find(id->second);
  if (library == registry.classes.end()) rt::Raise(kCannotCreate);
  void* handle = LoadLibrary(library->second);
  if (!handle) rt::Raise(kCannotCreate);
  auto getClassObject = reinterpret_cast<GetClassObjectEntry>(dlsym(handle, kGetClassObjectName));
  if (!getClassObject) rt::Raise(kCannotCreate);

  void* out = nullptr;
  if (Failed(getClassObject(&id->second, &kIidIClassFactory, &out))) rt::Raise(kCannotCreate);
  Ref<IClassFactory> factory = Ref<IClassFactory>::Adopt(static_cast<IClassFactory*>(out));
  ExceptionInfo exception;
  HResult hr = factory->CreateInstance(kIidIDispatch, &out, &exception);
  if (Failed(hr)) RaiseFailedCall(hr == kException ? hr : kClassNotAvailable, exception);
  return Ref<IDispatch>::Adopt(static_cast<IDispatch*>(out));
}

HResult RegisterLibrary(const std::string& path) { return RunRegistrationEntry(path, kRegisterServerName); }

HResult UnregisterLibrary(const std::string& path) { return RunRegistrationEntry(path, kUnregisterServerName); }

}  // namespace com
