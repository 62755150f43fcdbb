#pragma once
// A disc image as a medium: an IMD image (any sector size, count, numbering
// and density) or a flat image of plain 512-byte sectors numbered from 1
// (737,280 bytes double density, 1,474,560 bytes high density), chosen by the
// file's extension (".imd", without regard to case, is IMD).
//
// The image is read when first used and again, after Revalidate, when the
// file changed on disc while nothing was pending; changes are kept in memory
// until Flush. An
// image file that does not exist (or is empty) is a drive without a disc
// until a track is formatted, which creates it. A file without any write permission bit is a
// write-protected disc. A path that names no regular file (a FIFO, a device,
// a folder) is a drive without a disc and is never opened, so it cannot
// block. A symbolic link is written through: the file it names is replaced,
// beside itself, and the link stays.
#include <memory>
#include <string>

#include "DiscMedium.h"

namespace sector {

std::unique_ptr<DiscMedium> OpenImageMedium(const std::string& path);

inline constexpr long kFlatDoubleDensityBytes = 737280;
inline constexpr long kFlatHighDensityBytes = 1474560;

}  // namespace sector
