// Loads fuzzed design files through every thumbnail reader and draws them in
// each drawing mode into a small raster.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include "RasterCanvas.h"
#include "ThumbDesign.h"

namespace {

// Every extension the control knows; the first input byte chooses one.
const char* const kExtensions[] = {"vst", "qep", "exp", "dst", "xxx", "jef", "sew", "emd", "u01",
                                   "10o", "pcm", "pcs", "pes", "shv", "tap", "ksm", "dsb", "dsz",
                                   "t01", "t03", "t04", "t05", "hus", "vip", "vp3"};
constexpr size_t kExtensionCount = sizeof(kExtensions) / sizeof(kExtensions[0]);

const std::string& Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/thumbfuzz-XXXXXX";
    const char* made = mkdtemp(pattern);
    if (!made) std::abort();
    return std::string(made);
  }();
  return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  std::string path = Folder() + "/design." + kExtensions[data[0] % kExtensionCount];
  {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data + 1), static_cast<std::streamsize>(size - 1));
  }
  thumb::CThumbDesign design;
  design.SetBorderSize(data[0] >> 5);
  design.LoadThumbDesign(path);
  for (int16_t mode : {0, 1, 2}) {
    design.SetDrawMode(mode);
    thumb::RasterCanvas canvas(40, 30);
    design.DrawDesign(canvas, {0, 0, 40, 30});
  }
  return 0;
}
