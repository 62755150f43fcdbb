#pragma once
// Creating a registered class by its ProgID from any program: the registry
// names the class id and the library's absolute path; the library is loaded
// (and stays loaded), asked for the class's factory, and the factory makes the
// instance. Also registering and unregistering a library by its path.
#include <string>
#include <vector>

#include "Dispatch.h"

namespace com {

// Raises 429 when the class is not registered or its library cannot be loaded,
// and the class's own error when its creation fails. The registry beside the
// running program's libraries is asked first, then the user's own: a program
// always runs the libraries that were built or installed with it, and the
// user's registry serves the classes that came from elsewhere.
Ref<IDispatch> CreateObject(const std::string& progId);

// Every registered ProgID with the library it names, in the order above (a
// ProgID both registries name is listed once, as the first names it).
struct RegisteredClass {
  std::string progId;
  std::string library;
};
std::vector<RegisteredClass> RegisteredClasses();

// The type library text of the library CreateObject would load for `progId`;
// empty when there is none, or the library does not describe itself.
std::string TypeLibraryTextOf(const std::string& progId);

// Loads the library at `path` (made absolute) and runs its register or
// unregister entry point; raises 48 when it cannot be loaded, 453 when it has
// no such entry point, and returns the entry point's result.
HResult RegisterLibrary(const std::string& path);
HResult UnregisterLibrary(const std::string& path);

}  // namespace com
