/*
 * Carries out the work behind a library's entry points, driven by its constant ServerInfo table.
 * Registration and removal edit the user's registry through UpdateRegistry and turn its runtime
 * errors into result codes, while GetClassObject looks a class up in the table itself and never
 * reads the registry.
 */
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
  // ParseLine would drop an unclean or relative path on the next read, so it is refused before
  // anything is written.
  if (!IsCleanLibraryPath(libraryPath)) return kSelfRegClass;
  // The type library is written first, as its own step, so a failure can say which part failed.
  if (!server.typeLibrary.IsNil()) {
    try {
      UpdateRegistry([&](Registry& r) {
        r.typeLibraries[server.typeLibrary] = {server.typeLibraryVersion, libraryPath};
      });
    } catch (const rt::RuntimeError&) {
      return kSelfRegTypeLibrary;
    }
  }
  try {
    UpdateRegistry([&](Registry& r) {
      for (const auto& c : server.classes) {
        r.progIds[c.progId] = c.clsid;
        r.classes[c.clsid] = libraryPath;
      }
    });
  } catch (const rt::RuntimeError&) {
    return kSelfRegClass;
  }
  return kOk;
}

HResult UnregisterServer(const ServerInfo& server) {
  try {
    UpdateRegistry([&](Registry& r) {
      r.typeLibraries.erase(server.typeLibrary);
      for (const auto& c : server.classes) {
        r.classes.erase(c.clsid);
        auto p = r.progIds.find(c.progId);
        // The ProgID goes only if it still names this class; another library may have claimed it
        // since.
        if (p != r.progIds.end() && p->second == c.clsid) r.progIds.erase(p);
      }
    });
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
    // newFactory hands over one reference, which Adopt releases on return; the caller keeps only
    // the one QueryInterface adds.
    Ref<IClassFactory> factory = Ref<IClassFactory>::Adopt(c.newFactory());
    return factory->QueryInterface(iid, out);
  }
  return kClassNotAvailable;
}

HResult CanUnloadNow() { return ServerLocks() == 0 ? kOk : kFalse; }

}  // namespace com
