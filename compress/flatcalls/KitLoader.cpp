/*
 * Loads the flat-call library on first use and hands out one shared table of its functions.
 * KitFlatCalls takes a mutex and, until a load has succeeded, has LoadFlatCalls open the path
 * built by FlatCallLibraryPath and fill a fresh table through Bind. The shared table is assigned
 * only from a completely filled one, so a caller gets either every entry point or a raised error.
 */
#include "KitLoader.h"

#include <dlfcn.h>

#include <climits>
#include <cstdlib>
#include <mutex>

#include "CKStatus.h"
#include "RuntimeError.h"

namespace compkit {

namespace {

constexpr int32_t kDllFunctionNotFound = 453;
constexpr const char* kLibraryName = "ck21fvb";
constexpr const char* kLibraryFile = "libck21fvb.so";

// The compiler can't check that name belongs to slot: the cast gives the address whatever
// signature the slot has, so the two must be kept paired in each call.
template <typename Function>
void Bind(void* library, const char* name, Function& slot) {
  void* address = dlsym(library, name);
  if (address == nullptr)
    rt::Raise(kDllFunctionNotFound, std::string("Can't find DLL entry point ") + name + " in " + kLibraryName);
  slot = reinterpret_cast<Function>(address);
}

FlatCalls LoadFlatCalls() {
  // RTLD_NOW makes unresolved symbols fail here rather than at a later call; RTLD_LOCAL keeps the
  // library's symbols from resolving those of libraries loaded afterwards.
  void* library = dlopen(FlatCallLibraryPath().c_str(), RTLD_NOW | RTLD_LOCAL);
  if (library == nullptr) rt::Raise(rt::kFileNotFound, std::string("File not found: ") + kLibraryName);
  FlatCalls calls{};
  Bind(library, "newCKFile", calls.newCKFile);
  Bind(library, "newCKWinMemoryVB32", calls.newCKWinMemoryVB32);
  Bind(library, "newCKLhCompressor", calls.newCKLhCompressor);
  Bind(library, "newCKLhDecompressor", calls.newCKLhDecompressor);
  Bind(library, "CKCompress", calls.CKCompress);
  Bind(library, "CKDecompress", calls.CKDecompress);
  Bind(library, "CKStorageGetSize", calls.CKStorageGetSize);
  Bind(library, "CKStorageOpen", calls.CKStorageOpen);
  Bind(library, "CKStorageCreate", calls.CKStorageCreate);
  Bind(library, "CKStorageClose", calls.CKStorageClose);
  Bind(library, "CKStorageReadBufferVB32", calls.CKStorageReadBufferVB32);
  Bind(library, "CKLhCompressorLevel", calls.CKLhCompressorLevel);
  Bind(library, "CKLhDecompressorLevel", calls.CKLhDecompressorLevel);
  Bind(library, "deleteCKStorage", calls.deleteCKStorage);
  Bind(library, "deleteCKCompressor", calls.deleteCKCompressor);
  Bind(library, "deleteCKDecompressor", calls.deleteCKDecompressor);
  return calls;  // the library stays loaded for the life of the process
}

}  // namespace

std::string FlatCallLibraryPath() {
  // The kit library (libckkit) sits in the same folder as ck21fvb.
  Dl_info info{};
  std::string folder = ".";
  // The folder comes from whichever loaded object contains CKStatusName, so it follows the kit
  // library and not the working directory.
  if (dladdr(reinterpret_cast<void*>(&CKStatusName), &info) != 0 && info.dli_fname != nullptr) {
    std::string path = info.dli_fname;
    size_t slash = path.rfind('/');
    if (slash != std::string::npos) folder = path.substr(0, slash);
  }
  if (char* absolute = realpath(folder.c_str(), nullptr)) {
    folder = absolute;
    std::free(absolute);
  }
  return folder + "/" + kLibraryFile;
}

const FlatCalls& KitFlatCalls() {
  static std::mutex mutex;
  static FlatCalls calls{};
  static bool loaded = false;
  std::lock_guard<std::mutex> lock(mutex);
  if (!loaded) {
    calls = LoadFlatCalls();
    // Set last: if loading raises, the flag stays false and the lock is released.
    loaded = true;
  }
  return calls;
}

}  // namespace compkit
