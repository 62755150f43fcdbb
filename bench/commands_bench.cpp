// Target: a folder tree of 1,000 designs (mixed formats, 20,000 stitches each)
// converted to PES by the batch conversion at least 100 designs a second.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "BinaryFile.h"
#include "ByteHelpers.h"
#include "FileSystem.h"
#include "FolderConversion.h"
#include "ModuleState.h"
#include "Strings.h"
#include "clsTrackset.h"

namespace {

namespace fs = std::filesystem;

constexpr int kStitches = 20000;
constexpr int kDesigns = 1000;
constexpr int kFolders = 10;
constexpr int kTextExtentsOffset = 38;  // "+X:", "-X:", "+Y:", "-Y:", 9 bytes each
constexpr int kColourCountOffset = 103;
constexpr int kPaletteOffset = 113;
const char* const kSourceFormats[] = {"DST", "DSB", "DSZ", "KSM", "TAP", "T01", "EXP", "JEF", "PES", "QEP"};

std::string TextField(const char* label, int value) {
  std::string number = std::to_string(value);
  return label + std::string(5 - number.size(), ' ') + number + "\r";
}

// A zigzag over 90 x 90 mm in four colours, so it fits every hoop.
std::string QepDesign() {
  std::string header(512, ' ');
  const char* labels[] = {"+X:", "-X:", "+Y:", "-Y:"};
  for (int i = 0; i < 4; ++i) header.replace(kTextExtentsOffset + 9 * i, 9, TextField(labels[i], 450));
  header.replace(kColourCountOffset, 2, engine::Int16ToBytes(4));
  header.replace(kPaletteOffset, 12, std::string("\xC0\x10\x10\x10\xC0\x10\x10\x10\xC0\xC0\xC0\x10", 12));
  std::string records = std::string("\x05\0\0\0\0", 5);
  for (int i = 0; i < kStitches; ++i) {
    if (i > 0 && i % (kStitches / 4) == 0) records += std::string("\x02", 1) + std::string(4, '\0');
    int row = i / 30, column = i % 30;
    int x = -450 + (row % 2 == 0 ? column : 29 - column) * 30;
    int y = -450 + (row * 3) % 900;
    records += std::string(1, '\0') + engine::Int16ToBytes(x) + engine::Int16ToBytes(y);
  }
  return header + records + std::string("\x06\0\0\0\0", 5);
}

bool IsDesign(const std::string& name) {
  std::string ext = rt::UCase(rt::Right(name, 3));
  for (const char* f : kSourceFormats)
    if (ext == f) return true;
  return false;
}

// The extensions of the sample designs, as the batch's design test knows them.
bool IsAnyDesign(const std::string& name) {
  static const char* const kExtensions[] = {"DST", "DSB", "DSZ", "KSM", "TAP", "T01", "EXP", "JEF", "PES", "QEP",
                                            "10O", "U01", "HUS", "VIP", "PCM", "PCS", "SEW", "SHV", "VP3", "XXX",
                                            "EMD", "CND", "VST"};
  std::string ext = rt::UCase(rt::Right(name, 3));
  for (const char* e : kExtensions)
    if (ext == e) return true;
  return false;
}

// The batch's services over an engine object, as the program gives them.
batch::Services EngineServices(engine::clsTrackset& engine, bool (*isDesign)(const std::string&)) {
  batch::Services services;
  services.convert = [&engine](const std::string& source, const std::string& target) {
    engine.SourceDesign(source);
    engine.DestinationDesign(target);
    return engine.ConvertDesign();
  };
  services.isDesign = isDesign;
  return services;
}

// Every design of `folder` to PES beside itself.
batch::Options ToPes(const std::string& folder) {
  batch::Options options;
  options.sourceFolder = folder;
  options.currentFolder = folder;
  options.destinationExtension = "PES";
  options.formatCaption = "Bernina/Brother/Babylock/Simplicity (PES)";
  return options;
}

class DesignTree {
 public:
  explicit DesignTree(engine::clsTrackset& engine) {
    char pattern[] = "/tmp/commandsbench-XXXXXX";
    root_ = ::mkdtemp(pattern);
    engine.AppPathOverride(root_);
    rt::WriteFileReplacing(root_ + "/design.qep", QepDesign());
    // One design in each format, made by the engine from the QEP design.
    for (const char* f : kSourceFormats) {
      engine.SourceDesign(root_ + "/design.qep");
      engine.DestinationDesign(root_ + "/made." + f);
      engine.ConvertDesign();
    }
    for (int i = 0; i < kDesigns; ++i) {
      const char* format = kSourceFormats[i % std::size(kSourceFormats)];
      std::string folder = root_ + "/tree/folder" + std::to_string(i % kFolders);
      fs::create_directories(folder);
      fs::copy_file(root_ + "/made." + format, folder + "/d" + std::to_string(i) + "." + format);
    }
  }
  ~DesignTree() { fs::remove_all(root_); }
  std::string Tree() const { return root_ + "/tree"; }
  std::string Root() const { return root_; }

 private:
  std::string root_;
};

void BM_BatchConversionToPes(benchmark::State& state) {
  engine::clsTrackset engine;
  engine.MaxStitchLen(50);
  DesignTree tree(engine);
  batch::FolderConversion conversion(EngineServices(engine, IsDesign), tree.Root());
  batch::Options options = ToPes(tree.Tree());
  options.includeSubFolders = true;
  int64_t converted = 0;
  for (auto _ : state) {
    conversion.Convert(options);
    converted += conversion.ConvertedCount();
    if (conversion.ErrorCount() > 0) state.SkipWithError("some designs were not converted");
  }
  state.SetItemsProcessed(converted);
  state.counters["designs_per_second"] = benchmark::Counter(static_cast<double>(converted), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BatchConversionToPes)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

// The batch's own work without the engine: 5,000 designs in one flat folder,
// listed, their targets resolved without case and logged, each "converted" by
// writing its target. Reported as designs a second.
void BM_BatchOverheadFlatFolder(benchmark::State& state) {
  constexpr int kFlatDesigns = 5000;
  char pattern[] = "/tmp/commandsbench-flat-XXXXXX";
  std::string root = ::mkdtemp(pattern);
  fs::create_directories(root + "/designs");
  for (int i = 0; i < kFlatDesigns; ++i) std::fclose(std::fopen((root + "/designs/d" + std::to_string(i) + ".dst").c_str(), "wb"));
  batch::Services services;
  services.convert = [](const std::string&, const std::string& target) {
    std::fclose(std::fopen(target.c_str(), "wb"));
    return int16_t{0};
  };
  services.isDesign = IsDesign;
  batch::FolderConversion conversion(services, root);
  batch::Options options = ToPes(root + "/designs");
  int64_t converted = 0;
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < kFlatDesigns; ++i) fs::remove(root + "/designs/d" + std::to_string(i) + ".PES");
    state.ResumeTiming();
    conversion.Convert(options);
    converted += conversion.ConvertedCount();
  }
  fs::remove_all(root);
  state.counters["designs_per_second"] = benchmark::Counter(static_cast<double>(converted), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_BatchOverheadFlatFolder)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The real batch with the real engine over one flat folder of real designs
// (the sample designs, copied round and round), converted to PES beside
// themselves, as a pair: 1,000 and 10,000 designs in the folder. A design's
// cost must not grow with its folder: the designs a second of the larger
// folder stay within 15% of the smaller one's. On a RAM file system where
// there is one, so that flushing each new design to the disc is not what is
// measured.
void BM_BatchFlatFolderOfRealDesigns(benchmark::State& state) {
  const int designs = static_cast<int>(state.range(0));
  std::vector<fs::path> samples;
  for (const auto& entry : fs::directory_iterator(HOOP_SAMPLES_DIR)) {
    const std::string name = entry.path().filename().string();
    if (name.find("random1") == 0 && IsAnyDesign(name)) samples.push_back(entry.path());
  }
  std::sort(samples.begin(), samples.end());
  if (samples.empty()) {
    state.SkipWithError("no sample designs");
    return;
  }
  std::string pattern = std::string(fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") + "/commandsbench-real-XXXXXX";
  std::string root = ::mkdtemp(pattern.data());
  fs::create_directories(root + "/designs");
  for (int i = 0; i < designs; ++i) {
    const fs::path& sample = samples[static_cast<size_t>(i) % samples.size()];
    fs::copy_file(sample, root + "/designs/s" + std::to_string(i) + "-" + sample.filename().string());
  }
  engine::clsTrackset engine;
  engine.AppPathOverride(root);
  batch::FolderConversion conversion(EngineServices(engine, IsAnyDesign), root);
  batch::Options options = ToPes(root + "/designs");
  int64_t converted = 0, failed = 0;
  for (auto _ : state) {
    conversion.Convert(options);
    converted += conversion.ConvertedCount();
    failed += conversion.ErrorCount();
  }
  fs::remove_all(root);
  state.counters["designs_per_second"] = benchmark::Counter(static_cast<double>(converted), benchmark::Counter::kIsRate);
  state.counters["not_converted"] = static_cast<double>(failed);
}
BENCHMARK(BM_BatchFlatFolderOfRealDesigns)->Arg(1000)->Arg(10000)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
