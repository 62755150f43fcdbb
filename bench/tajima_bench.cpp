// Target: a 100,000-stitch design converted DST -> QEP and QEP -> DST each in
// well under a tenth of a second on one core; copying the file shows the floor.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "BinaryFile.h"
#include "FileSystem.h"
#include "ModuleState.h"
#include "StitchConvert.h"
#include "TajimaRecords.h"

namespace {

constexpr int kStitches = 100000;

// Stitches that wander over the field in moves of up to 12 mm, some of them
// jumps, with a colour change every 5000 stitches.
std::string LargeDst() {
  std::string bytes(512, ' ');
  bytes += engine::kDstJumpRecord.Bytes();
  for (int i = 0; i < kStitches; ++i) {
    int16_t dx = int16_t((i * 37) % 243 - 121), dy = int16_t((i * 53) % 243 - 121);
    int16_t type = i % 5000 == 4999 ? 2 : (i % 97 == 0 ? 1 : 0);
    bytes += engine::EncodeDstRecord(type, dy, dx).Bytes();
  }
  bytes += engine::kDstEndRecord.Bytes();
  return bytes;
}

class BenchFolder {
 public:
  BenchFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "hoop-tajima-bench-XXXXXX").string();
    path_ = mkdtemp(pattern.data());
    rt::BinaryFile dst(File("large.dst"), rt::BinaryFile::Mode::Create);
    dst.Write(LargeDst());
    dst.Close();
    engine::Module().maxStitchLen = 50;
    engine::Module().workFolder = path_;
    Convert(File("large.dst"), File("large.qep"));
  }
  ~BenchFolder() { std::filesystem::remove_all(path_); }
  std::string File(const std::string& name) const { return path_ + "/" + name; }

  static int16_t Convert(const std::string& from, const std::string& to) {
    return engine::StitchConvertFiles(engine::Module(), from, to);
  }

 private:
  std::string path_;
};

BenchFolder& Folder() {
  static BenchFolder folder;
  return folder;
}

void Run(benchmark::State& state, const std::string& from, const std::string& to) {
  for (auto _ : state) {
    int16_t result = BenchFolder::Convert(from, to);
    if (result != 0) state.SkipWithError("conversion failed");
    benchmark::DoNotOptimize(result);
  }
  state.SetItemsProcessed(state.iterations() * kStitches);
}

void BM_DstToQep(benchmark::State& state) { Run(state, Folder().File("large.dst"), Folder().File("out.qep")); }
void BM_QepToDst(benchmark::State& state) { Run(state, Folder().File("large.qep"), Folder().File("out.dst")); }

void BM_CopyDstBaseline(benchmark::State& state) {
  for (auto _ : state) rt::CopyFile(Folder().File("large.dst"), Folder().File("copy.dst"));
  state.SetItemsProcessed(state.iterations() * kStitches);
}

BENCHMARK(BM_CopyDstBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DstToQep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QepToDst)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
