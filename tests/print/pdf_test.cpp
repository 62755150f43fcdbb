// Real PDF files of a design sheet and of a catalogue of the sample designs,
// read back with poppler's tools: page count, texts and a few pixel probes.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "AppInfo.h"
#include "Dialogs.h"
#include "PrintTestSupport.h"
#include "TempEnv.h"
#include "frmPrintCatalogue.h"
#include "frmPrintDesign.h"
#include "modPrint.h"

namespace hoopview {
namespace {

namespace fs = std::filesystem;

// Returns what the command prints on its standard output; the exit status is not looked at, so a
// command that fails gives an empty or short text and the caller's own checks fail.
std::string Shell(const std::string& command) {
  std::string out;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    ::pclose(pipe);
  }
  return out;
}

int PageCount(const std::string& pdf) {
  std::string info = Shell("pdfinfo '" + pdf + "'");
  size_t at = info.find("Pages:");
  // Skips the six characters of the label; stoi passes over the blanks after it. -1 differs from
  // every real count.
  return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

// A page at 144 dpi (one pixel 10 twips), as rows of RGB bytes.
constexpr int kProbeDpi = 144;
constexpr double kTwipsPerProbePixel = 1440.0 / kProbeDpi;

struct PageImage {
  int width = 0, height = 0;
  std::string rgb;
  // The darkest grey level within a pixel or two of a point.
  int DarkestNear(double xTwips, double yTwips) const {
    int darkest = 255;
    // Probes 5 x 5 points 10 twips, one pixel, apart, so a thin line is found even when rounding
    // puts it beside the point. One channel is enough, as the three are equal in a grey.
    for (double dy = -20; dy <= 20; dy += 10)
      for (double dx = -20; dx <= 20; dx += 10) darkest = std::min(darkest, int(At(xTwips + dx, yTwips + dy) & 0xFF));
    return darkest;
  }
  uint32_t At(double xTwips, double yTwips) const {
    int x = static_cast<int>(xTwips / kTwipsPerProbePixel), y = static_cast<int>(yTwips / kTwipsPerProbePixel);
    // Pixels have a zero top byte, so this value tells a point off the page from white, 0xFFFFFF.
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFF;
    const unsigned char* p = reinterpret_cast<const unsigned char*>(rgb.data()) + (y * width + x) * 3;
    return (p[0] << 16) | (p[1] << 8) | p[2];
  }
};

PageImage RenderPage(const std::string& pdf, int page, const std::string& scratch) {
  std::string base = scratch + "/page";
  // The -singlefile option makes the tool write exactly base.ppm, without a page number in the
  // name, and each call replaces the picture before it.
  Shell("pdftoppm -r " + std::to_string(kProbeDpi) + " -f " + std::to_string(page) + " -l " + std::to_string(page) + " -singlefile '" + pdf +
      "' '" + base + "'");
  std::ifstream in(base + ".ppm", std::ios::binary);
  std::string magic;
  int maxValue = 0;
  PageImage image;
  in >> magic >> image.width >> image.height >> maxValue;
  // One whitespace byte ends the PPM header; left unread, it would shift all the colour bytes by
  // one.
  in.get();
  image.rgb.resize(static_cast<size_t>(image.width) * image.height * 3);
  in.read(image.rgb.data(), static_cast<std::streamsize>(image.rgb.size()));
  return image;
}

// Grey has equal channels and so a spread of 0; over 60 counts as colour: 0xC02020 has 192 - 32 =
// 160, 0xC0C0C0 has 0.
bool IsColoured(uint32_t rgb) {
  int r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  return std::max({r, g, b}) - std::min({r, g, b}) > 60;
}

class PrintedPdf : public ::testing::Test {
 protected:
  void SetUp() override {
    testenv::App();
    forms::App().exeName = "hoopview";
    forms::Dialogs().message = [this](const forms::MessageRequest& m) {
      messages.push_back(m.text);
      return int(forms::vbOK);
    };
    // With no system printer the PDF printer is the only entry and has index 0, so what is printed
    // here goes to a PDF file.
    forms::PrinterHooksRef().systemPrinters = [] { return std::vector<std::string>(); };
    forms::PrinterHooksRef().paperOf = [](const std::string&) { return forms::A4Paper(); };
    // The lambda reads `pdf` when the dialog is asked for, after SetUp has set the path below.
    forms::Dialogs().saveAs = [this](const forms::SaveAsRequest&) { return std::optional<std::string>(pdf); };
    PrintChoice() = {};
    designs = scratch.Make("samples");
    pdf = scratch.Path() + "/printed.pdf";
  }
  void TearDown() override {
    forms::PrinterHooksRef() = {};
    forms::Dialogs() = {};
  }
  void CopySample(const std::string& name, const std::string& as) {
    fs::copy_file(fs::path(HOOP_SAMPLES_DIR) / name, fs::path(designs) / as);
  }

  testenv::ScratchFolder scratch;
  std::string designs, pdf;
  std::vector<std::string> messages;
};

TEST_F(PrintedPdf, DesignSheetOfASample) {
  CopySample("random1-me.pes", "random1-me.pes");
  PrintChoice().DesignSheetColourMode = 0;
  frmPrintDesign sheet(nullptr, {designs, 1, "random1-me.pes", Unit::Millimetres});
  // False prints; true would fill the preview instead. Problems arrive as messages, so an empty
  // list means that the run went through.
  sheet.SetupFormSizeAndControls(false);
  ASSERT_TRUE(messages.empty()) << messages[0];
  ASSERT_EQ(PageCount(pdf), 1);
  std::string text = Shell("pdftotext -layout '" + pdf + "' -");
  for (const char* expected : {"Vorla Consultancy - Embroidery Design Conversion Tool", "Design Information",
                               "random1-me.pes", "Stitches", "Design Colours", "Design Notes"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;

  // The page is printed shrunk into its margins; probe through the same fit.
  SheetLayout layout = SheetLayoutFor(1, 0, 11906);
  // The sheet's size is the union of its frames in pixels; QRect's right and bottom are the last
  // pixel inside, hence + 1, and 15 turns pixels into twips.
  QRect area = layout.header.united(layout.thumbnail).united(layout.designInfo).united(layout.colourFrame);
  PageFit fit = SheetPageFit(11906, 16838, (area.right() + 1) * 15, (area.bottom() + 1) * 15);
  auto onPage = [&](double x, double y) { return QPointF(fit.dx + fit.scale * x, fit.dy + fit.scale * y); };
  PageImage page = RenderPage(pdf, 1, scratch.Path());
  ASSERT_EQ(page.width, 1190);  // 210 mm at 144 dpi
  QPointF band = onPage(layout.header.left() * 15 + 600, layout.header.top() * 15 + 40);
  uint32_t bandColour = page.At(band.x(), band.y());
  EXPECT_NE(bandColour, 0xFFFFFFu) << "the header band is filled";
  EXPECT_FALSE(IsColoured(bandColour));
  // The design shows in colour inside the thumbnail's area.
  int coloured = 0;
  QRect t = layout.thumbnail;
  // The thumbnail is 667 px, 10005 twips, each way, so steps of 20 give about 250,000 probes, of
  // which more than 50 must have colour.
  for (int y = t.top() * 15; y < (t.bottom() + 1) * 15; y += 20)
    for (int x = t.left() * 15; x < (t.right() + 1) * 15; x += 20) {
      QPointF p = onPage(x, y);
      coloured += IsColoured(page.At(p.x(), p.y()));
    }
  EXPECT_GT(coloured, 50);
}

// On A4 a page holds 42 cells, so 84 copies fill two pages and the wide design, the 85th, opens
// the third.
TEST_F(PrintedPdf, ThreePageCatalogueOfTheSamples) {
  // Two full A4 pages and one design more, from the real samples (QCD left out).
  const int perPage = CatalogueGeometryFor(11906, 16838).PerPage();
  std::vector<fs::path> samples;
  for (const auto& entry : fs::directory_iterator(HOOP_SAMPLES_DIR))
    if (forms::AnyPatternMatches(entry.path().filename().string(), kCataloguePattern)) samples.push_back(entry.path());
  // A directory is listed in no fixed order; sorting makes each run use the samples in the same
  // order.
  std::sort(samples.begin(), samples.end());
  ASSERT_GT(samples.size(), 10u);
  for (int i = 0; i < 2 * perPage; ++i) {
    const fs::path& s = samples[static_cast<size_t>(i) % samples.size()];
    char prefix[16];
    // The number makes reused samples distinct and sorts them before ZZZ-Wide, which therefore
    // lands on page 3.
    std::snprintf(prefix, sizeof prefix, "%03d-", i);
    CopySample(s.filename().string(), prefix + s.filename().string());
  }
  printtest::WriteFile(designs + "/ZZZ-Wide.EXP", printtest::ExpDesign(1234, 567));
  frmPrintCatalogue catalogue(nullptr, {designs, 0, "", Unit::Millimetres});
  catalogue.SetupFormSizeAndControls(false);
  ASSERT_TRUE(messages.empty()) << messages[0];
  ASSERT_EQ(PageCount(pdf), 3);
  std::string text = Shell("pdftotext -layout '" + pdf + "' -");
  for (const char* expected : {"Page 1", "Page 2", "Page 3", "Catalogue for : ", "123 mm x 57 mm", "zzz-wide.exp"})
    EXPECT_NE(text.find(expected), std::string::npos) << expected;
  EXPECT_EQ(text.find("ZZZ-Wide"), std::string::npos) << "names are lower-cased";
  std::string third = Shell("pdftotext -layout -f 3 -l 3 '" + pdf + "' -");
  EXPECT_NE(third.find("Vorla Consultancy"), std::string::npos);
  EXPECT_NE(third.find("123 mm x 57 mm"), std::string::npos);

  const CatalogueGeometry& g = catalogue.Geometry();
  PageImage page = RenderPage(pdf, 1, scratch.Path());
  // The catalogue is printed unscaled, so layout pixels times 15 are page twips, without the fit
  // that the sheet needs.
  uint32_t band = page.At(g.leftMarginPx * 15 + 300, g.header0TopPx * 15 + 60);
  EXPECT_NE(band, 0xFFFFFFu);
  // The first cell's outline is black, and its design is drawn in colour.
  EXPECT_LT(page.DarkestNear(g.leftMarginPx * 15, g.firstRowTopPx * 15 + 750), 0x60);
  int coloured = 0;
  for (int y = 0; y < 1500; y += 20)
    for (int x = 0; x < 1500; x += 20)
      coloured += IsColoured(page.At(g.leftMarginPx * 15 + x, g.firstRowTopPx * 15 + y));
  EXPECT_GT(coloured, 10);
}

}  // namespace
}  // namespace hoopview
