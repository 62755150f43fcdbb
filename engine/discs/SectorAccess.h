#pragma once
// Sector calls through the controller with repeated tries, and whole track
// sides of 16 sectors of 256 bytes in the order the machines lay them out.
// Every call uses the track, head and sector of the one sector buffer and the
// drive set by SetDrive.
#include <array>
#include <cstdint>
#include <string>

#include "SectorController.h"

namespace engine::disc {

// Sector numbers of a track side in the order they are read and written.
inline constexpr std::array<uint8_t, 16> kTrackSectorOrder = {1, 4, 7, 10, 13, 16, 3, 6, 9, 12, 15, 2, 5, 8, 11, 14};

using TrackTexts = std::array<std::string, 17>;  // by sector number, 1 to 16

// The drive number as the controller takes it; a number outside 0 to 255
// raises overflow (6).
uint8_t DriveByte();
// Reads the buffer's sector with up to `attempts` tries; true when it read.
bool ReadBufferSector(int attempts);
// The controller's result of the last sector call made here.
int16_t LastSectorResult();
// Writes the start of the buffer into the buffer's sector; true when written.
bool WriteBufferSector(int attempts);
// Reads a track side; false when a sector failed its three tries (the
// entries not yet reached keep their contents).
bool ReadTrackSectors(uint8_t track, uint8_t head, TrackTexts& texts);
// Writes the non-empty entries; false when a sector failed its three tries.
// The entries are emptied either way.
bool WriteTrackSectors(uint8_t track, uint8_t head, TrackTexts& texts);
// Whether the engine runs on the platform family whose sector layer needs
// the controller's parameter tables set around every disc routine.
bool OnVectorPlatform();
// The controller tables SaveTheVector kept.
sector::ControllerVector SavedControllerVector();
// Saves what is pending on the disc in the SetDrive drive (the image flushed
// and renamed into place, or the drive written); false, with the reason in
// the diagnostics, when it could not be saved.
bool SaveDriveChanges();
// Waits for a real drive to settle after its tables changed, letting
// pending messages run; an image needs no wait.
void SettleAfterRestore();

}  // namespace engine::disc
