// Target: QEP -> VP3 and QEP -> PCS of a 100,000-stitch design (long moves
// split into jumps as well) in under 100 ms each on one core; copying the
// file is the baseline.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "BinaryFile.h"
#include "ByteHelpers.h"
#include "FileSystem.h"
#include "ModuleState.h"
#include "PcsCoordinateTables.h"
#include "StitchConvert.h"

namespace {

constexpr int kStitches = 100000;

// A QEP design of stitches zig-zagging inside the PCS range, with a colour
// change every 5000 stitches.
std::string LargeQep() {
  std::string header(512, ' ');
  // The colour count at offset 103 is 100000 / 5000 + 1 = 21, the same number of three-byte
  // colours the next loop writes from offset 113.
  header.replace(103, 2, engine::Int16ToBytes(kStitches / 5000 + 1));
  for (int i = 0; i <= kStitches / 5000; ++i) header.replace(113 + 3 * i, 3, std::string{char(20 * i), char(80), char(200 - 5 * i)});
  // The explicit length 5 is needed because the literal holds zero bytes, at which a plain C
  // string would end.
  std::string records = std::string("\x05\0\0\0\0", 5);
  for (int i = 0; i < kStitches; ++i) {
    // Both coordinates stay in -500 to 499. Neighbouring points differ by 37 and 53, or by -963
    // and -947 where the remainder wraps.
    int x = (i * 37) % 1000 - 500, y = (i * 53) % 1000 - 500;
    // Each record is five bytes: the type, then x, then y. Type 2 falls on every 5000th stitch, 20
    // times in all.
    records += char(i % 5000 == 4999 ? 2 : 0) + engine::Int16ToBytes(x) + engine::Int16ToBytes(y);
  }
  return header + records + std::string("\x06\0\0\0\0", 5);
}

class Folder {
 public:
  Folder() {
    // mkdtemp writes the final name into its argument, so this has to be a writable array.
    char pattern[] = "/tmp/formats-other-bench-XXXXXX";
    path_ = mkdtemp(pattern);
    rt::BinaryFile(Path("large.qep"), rt::BinaryFile::Mode::Create).Write(LargeQep());
    engine::Module().workFolder = path_;
    engine::Module().maxStitchLen = 50;
    engine::BuildPcsDecodeTables();
    engine::BuildPcsEncodeTables();
  }
  // rmdir removes an empty folder, so any further output file must be added to this list. Removing
  // a name that was not created just fails and is ignored.
  ~Folder() {
    engine::ClearPcsDecodeTables();
    engine::ClearPcsEncodeTables();
    for (const char* name : {"large.qep", "out.vp3", "out.pcs", "copy.qep"}) std::remove(Path(name).c_str());
    rmdir(path_.c_str());
  }
  std::string Path(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

void ConvertLarge(benchmark::State& state, int16_t destCode, const char* dest) {
  // Building the design and the tables happens here, before the loop, and stays out of the timing.
  Folder folder;
  engine::StitchConvertRequest request;
  request.sourceCode = 4;
  request.destCode = destCode;
  request.sourcePath = folder.Path("large.qep");
  request.destPath = folder.Path(dest);
  for (auto _ : state)
    if (engine::StitchConvert(engine::Module(), request) != 0) state.SkipWithError("conversion failed");
  state.SetItemsProcessed(state.iterations() * kStitches);
}

void BM_QepToVp3(benchmark::State& state) { ConvertLarge(state, 27, "out.vp3"); }
void BM_QepToPcs(benchmark::State& state) { ConvertLarge(state, 20, "out.pcs"); }

// Counts the same number of items as the conversions, so the rates compare directly.
void BM_FileCopyBaseline(benchmark::State& state) {
  Folder folder;
  for (auto _ : state) rt::CopyFile(folder.Path("large.qep"), folder.Path("copy.qep"));
  state.SetItemsProcessed(state.iterations() * kStitches);
}

}  // namespace

BENCHMARK(BM_FileCopyBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QepToVp3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QepToPcs)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
