#pragma once
// Which medium stands behind each drive letter. The setting file
// Hoopsector.ini in the per-user settings folder ($XDG_CONFIG_HOME/Vorla,
// else ~/.config/Vorla) names it per letter:
//
//   [Drives]
//   A=/home/me/discs/barudan.imd
//   B=/dev/fd1
//
// A path ending in ".imd" is an IMD image, a device node under /dev/ (named
// directly or through a symbolic link) a real drive, any other a flat image.
// A letter without a setting is /dev/fd0 for A: and /dev/fd1 for B:. The
// setting is read again when its file changes, so a drive can be pointed at
// another image while the program runs.
//
// One medium object serves a drive for the sector controller and the floppy
// library alike. Not thread-safe: one caller at a time.
#include <cstdint>
#include <memory>
#include <string>

#include "DiscMedium.h"

namespace sector {

// Drive numbers count from 0 = A:.
std::string DrivePathSetting(uint8_t drive);
// The medium of the drive (opened from the setting when first asked for or
// when the setting changed); never null.
std::shared_ptr<DiscMedium> MediumOfDrive(uint8_t drive);
// Puts `medium` behind the drive until the setting changes or another is
// installed (nullptr: the setting's medium again). Earlier media are flushed.
void InstallMedium(uint8_t drive, std::shared_ptr<DiscMedium> medium);
// Writes what every drive's medium has pending.
void FlushAllMedia();
// Every drive's medium looks at its disc again at the next access: a new
// call of the disc routines begins, and the disc may have changed meanwhile.
void RevalidateAllMedia();

// A value of the settings file; `defaultValue` when it is absent.
std::string SectorSetting(const std::string& section, const std::string& key, const std::string& defaultValue);
std::string SectorSettingsFile();

}  // namespace sector
