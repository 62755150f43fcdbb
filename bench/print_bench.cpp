// A catalogue of 500 designs (copies of the real samples) printed into an A4
// PDF file: the whole run, from the first page's layout to the finished file.
// The figure to watch is pages per second; it should stay at 5 or more.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <cstdlib>
#include <filesystem>

#include "AppInfo.h"
#include "Application.h"
#include "Dialogs.h"
#include "FileList.h"
#include "Printer.h"
#include "frmPrintCatalogue.h"
#include "modPrint.h"

namespace {

namespace fs = std::filesystem;

constexpr int kDesigns = 500;

struct Scratch {
  std::string root, designs, pdf;
  Scratch() {
    // mkdtemp fills in the name in place, hence the string of its own and the call to data().
    std::string pattern = (fs::temp_directory_path() / "hoopprintbench-XXXXXX").string();
    root = ::mkdtemp(pattern.data());
    // Points both settings variables into the scratch folder, replacing any values the caller had
    // set.
    setenv("XDG_CONFIG_HOME", (root + "/config").c_str(), 1);
    setenv("APPDATA", (root + "/data").c_str(), 1);
    designs = root + "/designs";
    pdf = root + "/catalogue.pdf";
    fs::create_directories(designs);
    std::vector<fs::path> samples;
    for (const auto& entry : fs::directory_iterator(HOOP_SAMPLES_DIR))
      if (forms::AnyPatternMatches(entry.path().filename().string(), hoopview::kCataloguePattern))
        samples.push_back(entry.path());
    // A directory iterator gives no fixed order; sorting makes the choice of samples repeatable.
    std::sort(samples.begin(), samples.end());
    // The test for an empty list also keeps the remainder below from dividing by zero.
    for (int i = 0; i < kDesigns && !samples.empty(); ++i) {
      const fs::path& s = samples[static_cast<size_t>(i) % samples.size()];
      // The number keeps repeated samples apart. With three samples, copies 0 and 3 are the same
      // design, named 1000-... and 1003-...; four digits throughout keep name order equal to copy
      // order.
      fs::copy_file(s, fs::path(designs) / (std::to_string(1000 + i) + "-" + s.filename().string()));
    }
  }
  ~Scratch() {
    // The overload taking an error code reports failure without throwing, as a destructor should.
    std::error_code ignored;
    fs::remove_all(root, ignored);
  }
};

void BM_CataloguePdfOf500Designs(benchmark::State& state) {
  Scratch scratch;
  // The hooks stand in for the printer list and the dialogs, so the run needs no user: save-as
  // answers with the scratch path, and a message box is recorded as a failure and answered with
  // OK.
  forms::PrinterHooksRef().systemPrinters = [] { return std::vector<std::string>(); };
  forms::Dialogs().saveAs = [&](const forms::SaveAsRequest&) { return std::optional<std::string>(scratch.pdf); };
  bool failed = false;
  forms::Dialogs().message = [&](const forms::MessageRequest&) {
    failed = true;
    return int(forms::vbOK);
  };
  hoopview::PrintChoice() = {};
  forms::CurrentPrinter().Select(0);
  forms::CurrentPrinter().SetPaper(forms::A4Paper());
  hoopview::frmPrintCatalogue catalogue(nullptr, {scratch.designs, kDesigns, "", hoopview::Unit::Millimetres});
  if (catalogue.File1.ListCount() != kDesigns) state.SkipWithError("the samples were not copied");
  long pages = 0;
  for (auto _ : state) {
    catalogue.SetupFormSizeAndControls(false);
    // Adds up the pages of all iterations for the rate, whereas the "pages" counter takes the last
    // run's number.
    pages += catalogue.PageNumber();
  }
  if (failed || !fs::exists(scratch.pdf)) state.SkipWithError("the catalogue was not printed");
  state.counters["pages"] = static_cast<double>(catalogue.PageNumber());
  state.counters["pages_per_second"] = benchmark::Counter(static_cast<double>(pages), benchmark::Counter::kIsRate);
}
// Wall-clock time is the basis for the pages per second.
BENCHMARK(BM_CataloguePdfOf500Designs)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // The last argument 0 leaves a platform already chosen in the environment alone. It must be set
  // before the application object is built.
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  forms::Application app(argc, argv);
  forms::App().exeName = "hoopview";
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
