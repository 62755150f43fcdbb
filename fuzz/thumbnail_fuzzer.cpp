// Loads fuzzed design files through every thumbnail reader and draws them in
// each drawing mode into a small raster.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "RasterCanvas.h"
#include "ThumbDesign.h"

namespace {

// The extensions of the readers under test, separated by commas; the first
// input byte chooses one. A target of one reader family names its own.
#ifndef HOOP_FUZZ_THUMB_EXTENSIONS
#define HOOP_FUZZ_THUMB_EXTENSIONS \
  "vst,qep,exp,dst,xxx,jef,sew,emd,u01,10o,pcm,pcs,pes,shv,tap,ksm,dsb,dsz,t01,t03,t04,t05,hus,vip,vp3"
#endif

const std::vector<std::string>& Extensions() {
  static const std::vector<std::string> extensions = [] {
    std::vector<std::string> list;
    std::stringstream all(HOOP_FUZZ_THUMB_EXTENSIONS);
    for (std::string extension; std::getline(all, extension, ',');) list.push_back(extension);
    return list;
  }();
  return extensions;
}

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
  std::string path = Folder() + "/design." + Extensions()[data[0] % Extensions().size()];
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
