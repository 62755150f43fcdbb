// The first byte chooses how the rest reaches the drive: as a whole IMD
// image, as a whole flat image, or as the FAT and root folder sectors of a
// freshly formatted DOS disc. Detection then lists the disc and the first
// listed design is read.
#include <stdlib.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "BinaryFile.h"
#include "DriveMedia.h"
#include "ImageMedium.h"
#include "ImdImage.h"
#include "ModuleState.h"
#include "RuntimeError.h"
#include "discs/DiscMembers.h"
#include "discs/DiscState.h"

namespace {

const std::string& Folder() {
  static const std::string folder = [] {
    char pattern[] = "/tmp/hoop-disc-fuzz-XXXXXX";
    std::string made = mkdtemp(pattern);
    std::filesystem::create_directory(made + "/work");
    return made;
  }();
  return folder;
}

// A 720 KB DOS disc as formatting leaves it.
std::string FormattedDos() {
  static const std::string image = [] {
    std::string path = Folder() + "/base.img";
    sector::InstallMedium(0, sector::OpenImageMedium(path));
    engine::disc::FormatDisc(engine::Module(), 3);
    sector::InstallMedium(0, nullptr);
    return rt::ReadWholeFile(path);
  }();
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  engine::Module().workFolder = Folder() + "/work";
  engine::Module().platformId = 1;
  engine::Module().maxStitchLen = 50;
  engine::Module().busy = false;
  std::string rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  std::string path;
  switch (data[0] % 3) {
    case 0: path = Folder() + "/disc.imd"; break;
    case 1: path = Folder() + "/disc.img"; break;
    default: {
      path = Folder() + "/dos.img";
      std::string image = FormattedDos();
      constexpr size_t kTablesStart = 512, kTablesEnd = 14 * 512;
      image.replace(kTablesStart, std::min(rest.size(), kTablesEnd - kTablesStart), rest, 0, kTablesEnd - kTablesStart);
      rest = image;
    }
  }
  rt::WriteFileReplacing(path, rest);
  sector::InstallMedium(0, sector::OpenImageMedium(path));
  engine::disc::Disc() = engine::disc::DiscState{};
  try {
    if (engine::disc::ReadDisc(engine::Module()) == 0 && engine::disc::DiscType() == engine::disc::kDosDisc) {
      const std::string& name = engine::disc::Disc().listing.entries[1].name;
      engine::disc::ReadFromDisc(engine::Module(), 0, "A:\\" + name, Folder() + "/out.qep", 3);
    }
    (void)sector::ParseImd(rest);
  } catch (const rt::RuntimeError&) {
  }
  sector::InstallMedium(0, nullptr);
  return 0;
}
