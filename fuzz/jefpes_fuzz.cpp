// Arbitrary bytes as a JEF, SEW or PES design (HOOP_FUZZ_EXTENSION), converted
// to QEP; a PES input is also converted to PES, which reads its CSewSeg
// blocks. Any result code will do; a crash, a hang or a read out of bounds
// will not.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "ModuleState.h"
#include "StitchConvert.h"

namespace {

const std::string& WorkFolder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/jefpes-fuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    return std::string(made ? made : "/tmp");
  }();
  return folder;
}

void Convert(const std::string& from, int16_t fromCode, const std::string& to, int16_t toCode) {
  engine::StitchConvertRequest request;
  request.sourceCode = fromCode;
  request.destCode = toCode;
  request.sourcePath = from;
  request.destPath = to;
  engine::StitchConvert(engine::Module(), request);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Module().maxStitchLen = 50;
  engine::Module().errorMessage.clear();
  const std::string extension = HOOP_FUZZ_EXTENSION;
  const int16_t code = extension == "jef" ? 15 : extension == "sew" ? 16 : 18;
  const std::string input = WorkFolder() + "/in." + extension;
  if (FILE* f = std::fopen(input.c_str(), "wb")) {
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
  }
  Convert(input, code, WorkFolder() + "/out.qep", 4);
  if (code == 18) Convert(input, code, WorkFolder() + "/out.pes", 18);
  return 0;
}
