// A freshly formatted machine disc of one layout (chosen at build time by
// DISC_LAYOUT: 0 FMC, 1 FDR, 2 ZSK, as the engine's FormatType) whose
// directory sectors take the input's bytes; the disc is then listed, its
// first design read, a design written and the first design deleted. Every
// call must end in a result code.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "BinaryFile.h"
#include "DriveMedia.h"
#include "ImageMedium.h"
#include "ModuleState.h"
#include "RuntimeError.h"
#include "discs/DiscMembers.h"
#include "discs/DiscState.h"

namespace {

struct SectorPlace {
  uint8_t track, head, sector;
};

// The sectors each layout keeps its directory in.
std::vector<SectorPlace> DirectorySectors() {
  std::vector<SectorPlace> places;
  switch (DISC_LAYOUT) {
    case 0:
      for (uint8_t h = 0; h < 2; ++h)
        for (uint8_t s = 1; s <= 16; ++s) places.push_back({2, h, s});
      break;
    case 1:
      for (uint8_t s = 1; s <= 16; ++s) places.push_back({40, 0, s});
      break;
    default:
      for (uint8_t s = 11; s <= 16; ++s) places.push_back({0, 0, s});
      for (uint8_t s = 1; s <= 4; ++s) places.push_back({1, 0, s});
  }
  return places;
}

const std::string& Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/hoop-directory-fuzz-XXXXXX";
    std::string made = mkdtemp(pattern);
    std::filesystem::create_directory(made + "/work");
    return made;
  }();
  return folder;
}

// A small QEP design to write.
std::string DesignPath() {
  static const std::string path = [] {
    std::string header(512, ' ');
    std::string bytes = header + std::string("\x05\0\0\0\0", 5);
    for (int i = 0; i < 40; ++i) bytes += std::string(1, '\0') + std::string(1, static_cast<char>(i % 2 * 10)) +
                                          std::string(1, '\0') + std::string(1, static_cast<char>(i % 2 * 10)) + '\0';
    bytes += std::string("\x06\0\0\0\0", 5);
    std::string p = Folder() + "/design.qep";
    rt::WriteFileReplacing(p, bytes);
    return p;
  }();
  return path;
}

const std::string& FormattedImage() {
  static const std::string bytes = [] {
    std::string path = Folder() + "/base.imd";
    sector::InstallMedium(0, sector::OpenImageMedium(path));
    engine::disc::FormatDisc(engine::Module(), DISC_LAYOUT);
    sector::InstallMedium(0, nullptr);
    return rt::ReadWholeFile(path);
  }();
  return bytes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  engine::Module().workFolder = Folder() + "/work";
  engine::Module().platformId = 1;
  engine::Module().maxStitchLen = 50;
  engine::Module().busy = false;
  std::string path = Folder() + "/disc.imd";
  rt::WriteFileReplacing(path, FormattedImage());
  std::shared_ptr<sector::DiscMedium> medium = sector::OpenImageMedium(path);
  std::string input(reinterpret_cast<const char*>(data), size);
  size_t at = 0;
  for (const SectorPlace& p : DirectorySectors()) {
    if (at >= input.size()) break;
    std::string bytes = input.substr(at, 256);
    bytes.resize(256, static_cast<char>(0xE5));
    medium->WriteSector({p.track, p.head, p.sector, 1, sector::Density::Double}, bytes);
    at += 256;
  }
  sector::InstallMedium(0, medium);
  engine::disc::Disc() = engine::disc::DiscState{};
  try {
    engine::disc::ReadDisc(engine::Module());
    engine::disc::ReadFromDisc(engine::Module(), 0, "", Folder() + "/out.qep", DISC_LAYOUT);
    engine::disc::ReadDisc(engine::Module());
    engine::disc::DeleteFromDisc(engine::Module(), 0, "", DISC_LAYOUT);
    engine::disc::WriteToDisc(engine::Module(), DesignPath(), "FUZZ", DISC_LAYOUT);
  } catch (const rt::RuntimeError&) {
  }
  sector::InstallMedium(0, nullptr);
  return 0;
}
