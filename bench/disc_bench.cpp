// A 50,000-stitch design written to a freshly formatted image of each disc
// kind, listed and read back into a QEP file, next to converting the same
// design to DST. The image work should not cost more than the conversion:
// compare each kind's time with BM_ConvertToDst.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "BinaryFile.h"
#include "ByteHelpers.h"
#include "DriveMedia.h"
#include "FileSystem.h"
#include "ImageMedium.h"
#include "ModuleState.h"
#include "StitchConvert.h"
#include "discs/DiscMembers.h"
#include "discs/DiscState.h"

namespace {

constexpr int kStitches = 50000;
enum Kind : int16_t { kFmc = 0, kFdr = 1, kZsk = 2, kDos = 3 };

struct Scene {
  std::string folder;
  std::string design;
  Scene() {
    char pattern[] = "/tmp/hoop-disc-bench-XXXXXX";
    folder = mkdtemp(pattern);
    engine::Module().workFolder = folder + "/work";
    engine::Module().maxStitchLen = 50;
    engine::Module().platformId = 1;
    std::filesystem::create_directory(engine::Module().workFolder);
    design = folder + "/design.qep";
    std::string bytes(512, ' ');
    bytes.replace(103, 2, engine::Int16ToBytes(1));
    bytes += std::string("\x05\0\0\0\0", 5);
    for (int i = 0; i < kStitches; ++i) {
      int x = (i % 200) * 10, y = i / 200 % 2 ? (i % 2) * 15 : (i % 2) * 25;
      bytes += '\0';
      bytes += engine::Int16ToBytes(x) + engine::Int16ToBytes(y);
    }
    bytes += std::string("\x06\0\0\0\0", 5);
    rt::WriteFileReplacing(design, bytes);
  }
  ~Scene() { std::filesystem::remove_all(folder); }
  // A formatted image of the kind, made once and copied for every run.
  std::string FormattedImage(int16_t kind) {
    std::string base = folder + "/base" + std::to_string(kind) + (kind == kDos ? ".img" : ".imd");
    if (!rt::FileExists(base)) {
      sector::InstallMedium(0, sector::OpenImageMedium(base));
      engine::disc::FormatDisc(engine::Module(), kind);
      sector::InstallMedium(0, nullptr);
    }
    return base;
  }
};

Scene& TheScene() {
  static Scene scene;
  return scene;
}

void BM_ConvertToDst(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state)
    if (engine::StitchConvertFiles(engine::Module(), s.design, s.folder + "/design.dst") != 0)
      state.SkipWithError("conversion failed");
}
BENCHMARK(BM_ConvertToDst)->Unit(benchmark::kMillisecond);

// The two conversions every disc round trip makes (into the disc's stitch
// format and back into QEP): the rest of a round trip is the image work.
void BM_ConvertThereAndBack(benchmark::State& state) {
  Scene& s = TheScene();
  for (auto _ : state)
    if (engine::StitchConvertFiles(engine::Module(), s.design, s.folder + "/design.dsb") != 0 ||
        engine::StitchConvertFiles(engine::Module(), s.folder + "/design.dsb", s.folder + "/again.qep") != 0)
      state.SkipWithError("conversion failed");
}
BENCHMARK(BM_ConvertThereAndBack)->Unit(benchmark::kMillisecond);

void BM_WriteAndReadBack(benchmark::State& state) {
  Scene& s = TheScene();
  int16_t kind = static_cast<int16_t>(state.range(0));
  std::string base = s.FormattedImage(kind);
  std::string image = s.folder + "/disc" + (kind == kDos ? ".img" : ".imd");
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::copy_file(base, image, std::filesystem::copy_options::overwrite_existing);
    sector::InstallMedium(0, sector::OpenImageMedium(image));
    engine::disc::Disc() = engine::disc::DiscState{};
    state.ResumeTiming();
    std::string onDisc = kind == kDos ? "A:\\DESIGN.DST" : "DESIGN";
    if (engine::disc::WriteToDisc(engine::Module(), s.design, onDisc, kind) != 0 ||
        engine::disc::ReadDisc(engine::Module()) != 0 ||
        engine::disc::ReadFromDisc(engine::Module(), 0, onDisc, s.folder + "/back.qep", kind) != 0)
      state.SkipWithError("the disc transfer failed");
  }
  state.SetLabel(kind == kFmc ? "FMC" : kind == kFdr ? "FDR" : kind == kZsk ? "ZSK" : "DOS 720 KB");
}
BENCHMARK(BM_WriteAndReadBack)->Arg(kFdr)->Arg(kFmc)->Arg(kZsk)->Arg(kDos)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
