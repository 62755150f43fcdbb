// Target: a 100,000-stitch DST loaded and drawn into a 200 x 200 snapshot at
// least fifty times a second on one core.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "RasterCanvas.h"
#include "ThumbDesign.h"

namespace {

// Stitches that wander over a 200 x 200 mm field, with a colour change every
// 5000 stitches and the end record.
std::string LargeDst(int stitches) {
  std::string bytes(512, ' ');
  const uint8_t moves[][3] = {{0x05, 0x24, 0x03}, {0x0A, 0x18, 0x03}, {0x90, 0x24, 0x03},
                              {0x60, 0x18, 0x03}, {0x05, 0x04, 0x23}, {0x0A, 0x08, 0x13}};
  for (int i = 0; i < stitches; ++i) {
    const uint8_t* m = moves[(i * 7 + i / 13) % 6];
    bytes.append(reinterpret_cast<const char*>(m), 3);
    if (i % 5000 == 4999) bytes.append("\x00\x00\xC3", 3);
  }
  bytes.append("\x00\x00\xF3", 3);
  return bytes;
}

class LargeDesignFile {
 public:
  LargeDesignFile() {
    char pattern[] = "/tmp/thumbbench-XXXXXX";
    folder_ = mkdtemp(pattern);
    path_ = folder_ + "/large.dst";
    std::ofstream(path_, std::ios::binary) << LargeDst(100000);
  }
  ~LargeDesignFile() {
    std::remove(path_.c_str());
    rmdir(folder_.c_str());
  }
  const std::string& Path() const { return path_; }

 private:
  std::string folder_, path_;
};

void BM_LoadAndDrawLargeDst(benchmark::State& state) {
  LargeDesignFile file;
  thumb::CThumbDesign design;
  design.SetBorderSize(5);
  for (auto _ : state) {
    if (design.LoadThumbDesign(file.Path()) != 0) state.SkipWithError("load failed");
    thumb::RasterCanvas canvas(200, 200);
    design.DrawDesign(canvas, {0, 0, 200, 200});
    benchmark::DoNotOptimize(canvas.Pixels().data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_LoadAndDrawLargeDst)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
