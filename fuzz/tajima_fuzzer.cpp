// Any bytes as a design of the 3-byte family must give a result code: the
// converter never crashes, reads out of bounds or hangs on a damaged file.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "BinaryFile.h"
#include "ByteHelpers.h"
#include "ModuleState.h"
#include "StitchConvert.h"

namespace {

const char* const kExtensions[] = {"dst", "dsb", "dsz", "ksm", "10o", "tap", "u01", "t01", "t03", "t04", "t05"};
constexpr size_t kExtensionCount = sizeof kExtensions / sizeof kExtensions[0];

const std::string& Folder() {
  static const std::string folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "hoop-tajima-fuzz-XXXXXX").string();
    return std::string(mkdtemp(pattern.data()));
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string source = Folder() + "/design." + kExtensions[data[0] % kExtensionCount];
  std::string destination = Folder() + "/design.qep";
  {
    rt::BinaryFile file(source, rt::BinaryFile::Mode::Create);
    file.Write(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
    file.Close();
  }
  engine::Module() = engine::ModuleState{};
  engine::Module().maxStitchLen = 50;
  engine::Module().workFolder = Folder();
  engine::StitchConvertFiles(engine::Module(), source, destination);
  std::filesystem::remove(source);
  std::filesystem::remove(destination);
  return 0;
}
