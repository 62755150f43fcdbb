// ConvertDesign of a 100,000-stitch QEP design to QCD and a transform in
// place, beside copying the same file three times. The "copies" counter is
// the operation's time in single file copies (target: about five or fewer).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "BinaryFile.h"
#include "ByteHelpers.h"
#include "DesignMembers.h"
#include "FileSystem.h"
#include "ModuleState.h"

namespace {

constexpr int kStitches = 100000;

struct Scene {
  std::string folder;
  std::string design;

  Scene() {
    char pattern[] = "/tmp/hoop-convert-bench-XXXXXX";
    folder = mkdtemp(pattern);
    // These settings live in the engine's shared module state, so they hold for each benchmark
    // that runs after the scene is built.
    engine::Module().workFolder = folder + "/work";
    engine::Module().maxStitchLen = 50;
    std::filesystem::create_directory(engine::Module().workFolder);
    design = folder + "/design.qep";
    WriteDesign();
  }
  ~Scene() { std::filesystem::remove_all(folder); }

  // A zigzag of short stitches with a colour change every 5,000 and a long
  // jump every 1,000, as real fills and outlines are.
  void WriteDesign() const {
    std::string bytes(512, ' ');
    // The loop writes a colour change at 4999, 9999 and so on up to 99999, 20 in all, which makes
    // 100000 / 5000 + 1 = 21 colours.
    bytes.replace(103, 2, engine::Int16ToBytes(kStitches / 5000 + 1));
    bytes += std::string("\x05\0\0\0\0", 5);
    int x = 0, y = 0;
    for (int i = 0; i < kStitches; ++i) {
      // Index 4999 also satisfies the jump test, so the colour change must be tested first. Each
      // 5,000 records thus hold four jumps and one colour change.
      int type = i % 5000 == 4999 ? 2 : (i % 1000 == 999 ? 1 : 0);
      x += type == 1 ? 400 : (i % 2 ? 35 : -30);
      // Wraps the drift to the right, as each pair of short stitches gains 5 units and a jump 400:
      // 2010 becomes -1990. Without it x would outgrow its 16-bit field.
      if (x > 2000) x -= 4000;
      // Rises one unit every 40 stitches from -200 to 199, then starts over.
      y = (i / 40) % 400 - 200;
      bytes += static_cast<char>(type);
      bytes += engine::Int16ToBytes(x) + engine::Int16ToBytes(y);
    }
    bytes += std::string("\x06\0\0\0\0", 5);
    rt::BinaryFile f(design, rt::BinaryFile::Mode::Create);
    f.Write(bytes);
    f.Close();
  }
};

// Built on the first call and shared by the benchmarks, which fetch it before their loops so that
// writing the design is not timed. The folder is removed at program exit.
Scene& TheScene() {
  static Scene scene;
  return scene;
}

double Seconds(auto&& work) {
  auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void CopyThreeTimes(const Scene& s) {
  for (int i = 0; i < 3; ++i) rt::CopyFile(s.design, s.folder + "/copy" + std::to_string(i) + ".qep");
}

void BM_CopyThreeTimes(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state) CopyThreeTimes(s);
}

void BM_ConvertToQcd(benchmark::State& state) {
  Scene& s = TheScene();
  double convert = 0, copies = 0;
  for (auto _ : state) {
    convert += Seconds(
        [&] { benchmark::DoNotOptimize(engine::ConvertDesign(engine::Module(), s.design, s.folder + "/out.qcd")); });
    // The copies run right after each conversion, under like conditions, but with the benchmark's
    // timer paused, so the reported time covers the conversion alone.
    state.PauseTiming();
    copies += Seconds([&] { CopyThreeTimes(s); });
    state.ResumeTiming();
  }
  // Both sums cover the same passes, so their number cancels out. With 0.5 s of converting and 0.3
  // s of copying, one copy takes 0.1 s and the counter shows 5.
  state.counters["copies"] = convert / (copies / 3);
}

void BM_RotateInPlace(benchmark::State& state) {
  Scene& s = TheScene();
  std::string target = s.folder + "/turned.qep";
  // The rotation overwrites its source, so it works on a copy and leaves the shared design intact
  // for the other benchmarks. Each pass turns the result of the one before.
  rt::CopyFile(s.design, target);
  double turn = 0, copies = 0;
  for (auto _ : state) {
    turn += Seconds([&] {
      benchmark::DoNotOptimize(engine::TransformDesign(engine::Module(), engine::Transform::RotateCW90, target, target));
    });
    state.PauseTiming();
    copies += Seconds([&] { CopyThreeTimes(s); });
    state.ResumeTiming();
  }
  state.counters["copies"] = turn / (copies / 3);
}

BENCHMARK(BM_CopyThreeTimes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ConvertToQcd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RotateInPlace)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
