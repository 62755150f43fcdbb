// QEP -> PES (three passes) and PES -> QEP of a 100,000-stitch design, beside
// copying the same QEP file, which bounds what any conversion can cost.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "BinaryFile.h"
#include "ByteHelpers.h"
#include "FileSystem.h"
#include "ModuleState.h"
#include "StitchConvert.h"

namespace {

constexpr int kStitches = 100000;

struct Files {
  std::string folder, qep, pes, back;
};

// A design of many short stitches in a few colours, within the PES hoops.
void WriteDesign(const std::string& path) {
  std::string header(512, ' ');
  // Four fields of nine characters fill exactly the 36 bytes replaced, so the header stays 512
  // bytes long and the offsets below remain right.
  header.replace(38, 36, "+X:  500\r-X:  500\r+Y:  500\r-Y:  500\r");
  header.replace(103, 2, engine::Int16ToBytes(4));
  // Four colours of three bytes each. The length 12 is given because the zero bytes would
  // otherwise end the text.
  header.replace(113, 12, std::string("\xff\0\0\0\xff\0\0\0\xff\xff\xff\0", 12));
  std::string body("\x05\0\0\0\0", 5);
  for (int i = 0; i < kStitches; ++i) {
    // Type 2 comes at stitches 24999, 49999, 74999 and 99999, the last one being the final stitch.
    // Type 1 comes at every multiple of 97.
    const int type = i % 25000 == 24999 ? 2 : i % 97 == 0 ? 1 : 0;
    body += static_cast<char>(type);
    body += engine::Int16ToBytes((i * 37) % 1000 - 500) + engine::Int16ToBytes((i * 53) % 1000 - 500);
  }
  body += std::string("\x06\0\0\0\0", 5);
  rt::BinaryFile f(path, rt::BinaryFile::Mode::Create);
  f.Write(header + body);
  f.Close();
}

// The design is written once, on the first call, and the benchmarks share it. The call stands
// before each timed loop, so this setup is not measured. It also sets the stitch length limit that
// the conversions run with.
const Files& TheFiles() {
  static const Files files = [] {
    char pattern[] = "/tmp/jefpes-bench-XXXXXX";
    Files f;
    f.folder = mkdtemp(pattern);
    f.qep = f.folder + "/design.qep";
    f.pes = f.folder + "/design.pes";
    f.back = f.folder + "/back.qep";
    WriteDesign(f.qep);
    engine::Module().maxStitchLen = 50;
    return f;
  }();
  return files;
}

int16_t Convert(const std::string& from, const std::string& to) {
  return engine::StitchConvertFiles(engine::Module(), from, to);
}

// Writes to the same path as the PES to QEP run, so each leaves its result over the other's.
void BM_CopyQep(benchmark::State& state) {
  const Files& f = TheFiles();
  for (auto _ : state) rt::CopyFile(f.qep, f.back);
  state.SetItemsProcessed(state.iterations() * kStitches);
}
BENCHMARK(BM_CopyQep)->Unit(benchmark::kMillisecond);

void BM_QepToPes(benchmark::State& state) {
  const Files& f = TheFiles();
  for (auto _ : state)
    if (Convert(f.qep, f.pes) != 0) state.SkipWithError("conversion failed");
  state.SetItemsProcessed(state.iterations() * kStitches);
}
BENCHMARK(BM_QepToPes)->Unit(benchmark::kMillisecond);

void BM_PesToQep(benchmark::State& state) {
  const Files& f = TheFiles();
  // Makes the PES file here rather than relying on BM_QepToPes, which a benchmark filter may have
  // left out.
  if (Convert(f.qep, f.pes) != 0) state.SkipWithError("no PES to read");
  for (auto _ : state)
    if (Convert(f.pes, f.back) != 0) state.SkipWithError("conversion failed");
  state.SetItemsProcessed(state.iterations() * kStitches);
}
BENCHMARK(BM_PesToQep)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
