// A conversion of arbitrary bytes, read as the format HOOP_FUZZ_FORMAT, into
// QEP: any outcome but a crash, a hang or a read out of bounds is fine.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

#include "BinaryFile.h"
#include "ByteHelpers.h"
#include "ModuleState.h"
#include "PcsCoordinateTables.h"
#include "StitchConvert.h"

namespace {

int16_t FormatCode() {
  std::string name = HOOP_FUZZ_FORMAT;
  if (name == "noext") return 11;
  return engine::FormatCodeOfFile("design." + name);
}

struct Scratch {
  Scratch() {
    std::string folder = "/tmp/formats-other-fuzz-" + std::to_string(::getpid());
    ::mkdir(folder.c_str(), 0700);
    source = folder + "/source";
    dest = folder + "/dest.qep";
    engine::Module().workFolder = folder;
    engine::Module().maxStitchLen = 50;
    engine::BuildPcsDecodeTables();
    engine::BuildPcsEncodeTables();
  }
  std::string source, dest;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Scratch scratch;
  {
    rt::BinaryFile f(scratch.source, rt::BinaryFile::Mode::Create);
    f.Write(std::string(reinterpret_cast<const char*>(data), size));
  }
  engine::StitchConvertRequest request;
  request.sourceCode = FormatCode();
  request.destCode = 4;
  request.sourcePath = scratch.source;
  request.destPath = scratch.dest;
  engine::StitchConvert(engine::Module(), request);
  return 0;
}
