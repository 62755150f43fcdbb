/*
 * Makes the disc routines' sector reads and writes through the controller, repeating a failed call
 * up to a limit. Track, head, sector, length and data pass through the one shared sector buffer,
 * so a caller sets its fields before a single-sector call, while the track-side routines overwrite
 * them. The latest result code is kept per thread, so it can still be asked for after a routine
 * has returned only true or false.
 */
#include "SectorAccess.h"

#include "DiscState.h"
#include "Hooks.h"
#include "ModuleState.h"
#include "Numbers.h"
#include "RuntimeError.h"
#include "DriveMedia.h"
#include "SectorController.h"

namespace engine::disc {

namespace {

constexpr int kTrackSectorAttempts = 3;
constexpr size_t kTrackSectorBytes = 256;
constexpr int kPollMs = 10;
constexpr int32_t kVectorPlatform = 1;

int16_t& LastResult() {
  thread_local int16_t result = 0;
  return result;
}

int16_t Noted(int16_t result) {
  LastResult() = result;
  return result;
}

// Makes a sector call up to `attempts` times, until one is done.
template <typename SectorCall>
bool RetriedUntilDone(int attempts, SectorCall call) {
  // With zero attempts no call is made: the answer is false and the earlier result stays noted.
  for (int i = 0; i < attempts; ++i)
    if (Noted(call()) == sector::kSectorDone) return true;
  return false;
}

}  // namespace

int16_t LastSectorResult() { return LastResult(); }

// The drive settings (SetDrive, the platform, the tables SaveTheVector kept)
// belong to the thread as the controller does; every sector call of the disc
// routines reads them here rather than carrying them down each routine.
uint8_t DriveByte() {
  int16_t drive = Module().driveNumber;
  // Without this check the cast would wrap, and 256 would address drive 0.
  if (drive < 0 || drive > 255) rt::RaiseOverflow();
  return static_cast<uint8_t>(drive);
}

bool ReadBufferSector(int attempts) {
  SectorBuffer& b = Disc().sectorBuffer;
  return RetriedUntilDone(attempts, [&] {
    return sector::Controller().ReadSector32(DriveByte(), b.buffer, b.length, b.sector, b.track, b.head);
  });
}

bool WriteBufferSector(int attempts) {
  SectorBuffer& b = Disc().sectorBuffer;
  return RetriedUntilDone(attempts, [&] {
    return sector::Controller().WriteSector32(DriveByte(), b.buffer, b.length, b.sector, b.track, b.head);
  });
}

bool ReadTrackSectors(uint8_t track, uint8_t head, TrackTexts& texts) {
  SectorBuffer& b = Disc().sectorBuffer;
  b.track = track;
  b.head = head;
  for (uint8_t s : kTrackSectorOrder) {
    b.sector = s;
    bool read = false;
    for (int i = 0; i < kTrackSectorAttempts && !read; ++i) {
      read = Noted(sector::Controller().ReadSector32(DriveByte(), b.buffer, b.length, s, track, head)) ==
             sector::kSectorDone;
      // Copied after a failed try too, so when false is returned the failing sector's entry holds
      // whatever the buffer had then.
      texts[s] = b.buffer.substr(0, kTrackSectorBytes);
    }
    if (!read) return false;
    rt::DoEvents();
  }
  return true;
}

bool WriteTrackSectors(uint8_t track, uint8_t head, TrackTexts& texts) {
  SectorBuffer& b = Disc().sectorBuffer;
  b.track = track;
  b.head = head;
  b.length = kSectorBufferLength;
  bool written = true;
  for (uint8_t s : kTrackSectorOrder) {
    // An empty entry leaves its sector on the disc untouched, so a caller can write part of a
    // side.
    if (texts[s].empty()) continue;
    b.sector = s;
    b.buffer.replace(0, texts[s].size(), texts[s]);
    if (!WriteBufferSector(kTrackSectorAttempts)) {
      written = false;
      break;
    }
    rt::DoEvents();
  }
  // Cleared on failure as well, so a caller can collect the next side in the same array without
  // old sectors going onto it.
  for (std::string& t : texts) t.clear();
  return written;
}

bool OnVectorPlatform() { return Module().platformId == kVectorPlatform; }

sector::ControllerVector SavedControllerVector() { return {Module().savedVectorFirst, Module().savedVectorSecond}; }

bool SaveDriveChanges() {
  std::shared_ptr<sector::DiscMedium> medium = sector::MediumOfDrive(DriveByte());
  if (medium->Flush() == sector::MediumStatus::Done) return true;
  Module().errorMessage += "|Disc not saved: " + medium->FailureText();
  return false;
}

void SettleAfterRestore() {
  int milliseconds = sector::Controller().SettleMillisecondsAfterRestore();
  // The wait runs in whole steps: 25 ms takes three sleeps of 10, and 0 takes none.
  for (int waited = 0; waited < milliseconds; waited += kPollMs) {
    rt::DoEvents();
    rt::SleepMs(kPollMs);
  }
}

}  // namespace engine::disc
