#include "Server.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>

#include "Registry.h"

namespace com {

std::string LibraryPathOf(const void* address) {
  Dl_info info{};
  if (!dladdr(address, &info) || !info.dli_fname) return {};
  char resolved[PATH_MAX];
  return realpath(info.dli_fname, resolved) ? std::string(resolved) : std::string();
}

HResult RegisterServer(const ServerInfo& server, const std::string& libraryPath) {
  if (!IsCleanLibraryPath(libraryPath)) return kSelfRegClass;
  Registry registry;
  try {
    registry = LoadRegistry();
  } catch (const rt::RuntimeError&) {
    return kSelfRegClass;
  }
  if (!server.typeLibrary.IsNil()) {
    registry.typeLibraries[server.typeLibrary] = {server.typeLibraryVersion, libraryPath};
    try {
      SaveRegistry(registry);
    } catch (const rt::RuntimeError&) {
      return kSelfRegTypeLibrary;
    }
  }
  for (const auto& c : server.classes) {
    registry.progIds[c.progId] = c.clsid;
    registry.classes[c.clsid] = libraryPath;
  }
  try {
    SaveRegistry(registry);
  } catch (const rt::RuntimeError&) {
    return kSelfRegClass;
  }
  return kOk;
}

HResult UnregisterServer(const ServerInfo& server) {
  try {
    Registry registry = LoadRegistry();
    registry.typeLibraries.erase(server.typeLibrary);
    for (const auto& c : server.classes) {
      registry.classes.erase(c.clsid);
      auto p = registry.progIds.find(c.progId);
      if (p != registry.progIds.end() && p->second == c.clsid) registry.progIds.erase(p);
    }
    SaveRegistry(registry);
  } catch (const rt::RuntimeError&) {
    return kSelfRegClass;
  }
  return kOk;
}

HResult GetClassObject(const ServerInfo& server, const Guid& clsid, const Guid& iid, void** out) {
  if (!out) return kPointer;
  *out = nullptr;
  for (const auto& c : server.classes) {
    if (c.clsid != clsid) continue;
    Ref<IClassFactory> factory = Ref<IClassFactory>::Adopt(c.newFactory());
    return factory->QueryInterface(iid, out);
  }
  return kClassNotAvailable;
}

HResult CanUnloadNow() { return ServerLocks() == 0 ? kOk : kFalse; }

}  // namespace com
