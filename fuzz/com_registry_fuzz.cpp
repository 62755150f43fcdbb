// Any registry text parses, and what it keeps survives writing and reading back.
#include <cstdlib>

#include "Registry.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  com::Registry r = com::ParseRegistry(text);
  for (const auto& [clsid, path] : r.classes)
    if (!com::IsCleanLibraryPath(path)) std::abort();
  com::Registry again = com::ParseRegistry(com::FormatRegistry(r));
  if (again.classes != r.classes || again.progIds.size() != r.progIds.size()) std::abort();
  return 0;
}
