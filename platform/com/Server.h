#pragma once
// What an in-process library needs for its four exported entry points:
//   extern "C" int32_t DllRegisterServer();
//   extern "C" int32_t DllUnregisterServer();
//   extern "C" int32_t DllGetClassObject(const com::Guid* clsid, const com::Guid* iid, void** out);
//   extern "C" int32_t DllCanUnloadNow();
// and may export a fifth, which the automation host's help reads:
//   extern "C" const char* DllTypeLibraryText();  // the type library, as text
// A library lists its classes in a constant table and forwards each entry
// point to the function of the same purpose below.
#include <span>
#include <string>

#include "ClassFactory.h"

namespace com {

struct ClassEntry {
  Guid clsid;
  const char* progId;
  IClassFactory* (*newFactory)();  // a factory holding one reference
};

struct ServerInfo {
  std::span<const ClassEntry> classes;
  Guid typeLibrary;  // nil when the library has none
  const char* typeLibraryVersion;
};

// The absolute path of the shared library that holds `address`.
std::string LibraryPathOf(const void* address);

// Registering writes the type library, then every class (ProgID and class id
// to this library's path). kOk, kSelfRegTypeLibrary or kSelfRegClass.
HResult RegisterServer(const ServerInfo& server, const std::string& libraryPath);
HResult UnregisterServer(const ServerInfo& server);
HResult GetClassObject(const ServerInfo& server, const Guid& clsid, const Guid& iid, void** out);
HResult CanUnloadNow();  // kOk when no object or lock is alive, else kFalse

using RegisterServerEntry = int32_t (*)();
using GetClassObjectEntry = int32_t (*)(const Guid* clsid, const Guid* iid, void** out);
using CanUnloadNowEntry = int32_t (*)();
using TypeLibraryTextEntry = const char* (*)();

inline constexpr char kRegisterServerName[] = "DllRegisterServer";
inline constexpr char kUnregisterServerName[] = "DllUnregisterServer";
inline constexpr char kGetClassObjectName[] = "DllGetClassObject";
inline constexpr char kCanUnloadNowName[] = "DllCanUnloadNow";
inline constexpr char kTypeLibraryTextName[] = "DllTypeLibraryText";

}  // namespace com
