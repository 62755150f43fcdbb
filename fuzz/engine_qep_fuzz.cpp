// Feeds arbitrary bytes as a QEP source to the converter: to QCD, to QEP
// turned, mirrored and centred, and to formats whose header steps read the
// QEP header (DST with its colour sidecar, JEF with its hoop check).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "BinaryFile.h"
#include "ByteHelpers.h"
#include "Conversion.h"
#include "FileSystem.h"
#include "ModuleState.h"
#include "StitchConvert.h"

namespace {

std::string Scratch(const char* name) { return "/tmp/hoop-qep-fuzz-" + std::to_string(::getpid()) + "-" + name; }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const std::string source = Scratch("in.qep");
  static const std::string qcd = Scratch("out.qcd");
  static const std::string qep = Scratch("out.qep");
  static const std::string others[] = {Scratch("out.dst"), Scratch("out.jef")};
  static const std::string sidecar = Scratch("out.RGB");
  engine::Module().maxStitchLen = 50;
  engine::Module().errorMessage.clear();
  rt::BinaryFile f(source, rt::BinaryFile::Mode::Create);
  f.Write(std::string(reinterpret_cast<const char*>(data), size));
  f.Close();
  engine::StitchConvert(engine::Module(), {engine::kQep, engine::kQcd, source, qcd});
  engine::StitchConvert(engine::Module(), {engine::kQep, engine::kQep, source, qep, 1, 2, true});
  for (const std::string& out : others) {
    engine::StitchConvertRequest request{engine::kQep, engine::FormatCodeOfFile(out), source, out};
    request.sidecarDestPath = request.colDestPath = request.designName = out;
    engine::StitchConvert(engine::Module(), request);
    rt::RemoveIfExists(out);
  }
  rt::RemoveIfExists(qcd);
  rt::RemoveIfExists(qep);
  rt::RemoveIfExists(sidecar);
  return 0;
}
