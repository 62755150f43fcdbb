// Opening a folder of 2,000 designs in a 4 x 4 grid: the time until the first
// page is drawn (the folder read, sorted and filtered, and the 16 visible cells
// drawn), and the time to scroll one page. Only visible cells load designs, so
// both should stay well under half a second. Beside them the gallery of the
// same folder: entering it (its cells built and filled) and scrolling one page.
// "per_cell" is the time per drawn cell; the gallery's should be no more than
// the grid's.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>

#include "AppInfo.h"
#include "Controls.h"
#include "FolderView.h"
#include "GalleryLayout.h"
#include "frmWinImpExp.h"
#include "modGeneral.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDesigns = 2000;
constexpr int kGridCells = 16;

void PerCell(benchmark::State& state, long cells) {
  state.counters["cells"] = static_cast<double>(cells);
  state.counters["per_cell"] = benchmark::Counter(static_cast<double>(cells),
                                                  benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

struct Scratch {
  std::string root;
  std::string designs;
  Scratch() {
    std::string pattern = (fs::temp_directory_path() / "hoopbench-XXXXXX").string();
    root = ::mkdtemp(pattern.data());
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("APPDATA", (root + "/data").c_str(), 1);
    designs = root + "/designs";
    fs::create_directories(designs);
    fs::create_directories(root + "/data/Vorla");
    fs::path sample = fs::path(HOOP_SAMPLES_DIR) / "random1-me.dst";
    for (int i = 0; i < kDesigns; ++i) {
      fs::path target = fs::path(designs) / ("design" + std::to_string(i) + ".dst");
      if (fs::exists(sample)) fs::copy_file(sample, target);
      else std::fclose(std::fopen(target.c_str(), "wb"));
    }
  }
  ~Scratch() {
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

Scratch& Folder() {
  static Scratch scratch;
  return scratch;
}

std::unique_ptr<hoopview::frmWinImpExp> MakeWindow() {
  hoopview::Program().userDataFolder = Folder().root + "/data/Vorla";
  // The view switch stores the view: every window starts in the grid again.
  hoopview::SaveOwnSetting("WinImportExport", "designstyle", "0");
  auto window = std::make_unique<hoopview::frmWinImpExp>();
  window->endProcess = [](int) {};
  window->resize(1280, 900);
  window->Load();
  window->Toolbar1->Click(hoopview::kTbGrid16);
  return window;
}

void BM_OpenFolderFirstPage(benchmark::State& state) {
  auto window = MakeWindow();
  for (auto _ : state) {
    window->FolderSelected(Folder().designs);
    benchmark::DoNotOptimize(window->File1.ListCount());
  }
  if (window->File1.ListCount() != kDesigns) state.SkipWithError("the folder was not listed in full");
  PerCell(state, kGridCells);
}
BENCHMARK(BM_OpenFolderFirstPage)->Unit(benchmark::kMillisecond);

void BM_ScrollOnePage(benchmark::State& state) {
  auto window = MakeWindow();
  window->FolderSelected(Folder().designs);
  long top = 0;
  for (auto _ : state) {
    top = (top + 16) % (kDesigns - 16);
    long start = top;
    window->LoadDesigns(start);
  }
  PerCell(state, kGridCells);
}
BENCHMARK(BM_ScrollOnePage)->Unit(benchmark::kMillisecond);

std::unique_ptr<hoopview::frmWinImpExp> GalleryWindow() {
  auto window = MakeWindow();
  window->FolderSelected(Folder().designs);
  window->Toolbar1->Click(hoopview::kTbViewStyle);
  return window;
}

void BM_EnterGallery(benchmark::State& state) {
  auto window = GalleryWindow();
  for (auto _ : state) {
    long start = 0;
    window->LoadDesigns(start);
  }
  if (window->TotalFiles() != kDesigns) state.SkipWithError("the gallery did not see the whole folder");
  PerCell(state, window->Gallery().Cells());
}
BENCHMARK(BM_EnterGallery)->Unit(benchmark::kMillisecond);

void BM_GalleryScrollOnePage(benchmark::State& state) {
  auto window = GalleryWindow();
  long start = 0;
  window->LoadDesigns(start);
  const long page = window->Gallery().Cells();
  long value = 1;
  for (auto _ : state) {
    value = value + page > window->VScroll3->Max() ? 1 : value + page;
    window->VScroll3->SetValue(static_cast<int>(value));
    window->ShowFiles();
  }
  PerCell(state, page);
}
BENCHMARK(BM_GalleryScrollOnePage)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  QApplication app(argc, argv);
  forms::App().exeName = "hoopview";
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
