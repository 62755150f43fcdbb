// Converts fuzzed HUS and VIP files to QEP: section offsets, colour counts and
// compressed sections all come from the input.
#include <stdlib.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "Conversion.h"
#include "ModuleState.h"
#include "StitchConvert.h"

namespace {

// The lambda runs on the first call only, so every input in a process shares one scratch folder
// and its "work" subfolder.
const std::string& Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/husvipfuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) std::abort();
    std::filesystem::create_directory(std::string(made) + "/work");
    return std::string(made);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  // The low bit of the first byte picks the format: 2 gives HUS, 3 gives VIP. The remaining bytes
  // become the file.
  const bool vip = data[0] & 1;
  const std::string source = Folder() + (vip ? "/design.vip" : "/design.hus");
  {
    // The inner scope closes the stream, flushing the bytes to disk before the converter gets the
    // path.
    std::ofstream out(source, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  // Resetting the shared state keeps one input from affecting the next; it must precede the two
  // settings below, which it would overwrite.
  engine::Module() = engine::ModuleState{};
  engine::Module().workFolder = Folder() + "/work";
  engine::Module().maxStitchLen = 50;
  engine::StitchConvert(engine::Module(),
                        {vip ? engine::kVip : engine::kHus, engine::kQep, source, Folder() + "/out.qep"});
  return 0;
}
