#pragma once
// The sector controller: reads, writes and formats single floppy sectors and
// selects the controller's parameter tables. Results are 16-bit; a sector call
// counts as done when it returns kSectorDone (99), and callers try again on
// any other value.
//
// Behind it stand the media of the drive letters (DriveMedia.h): disc images
// or real drives. The parameter table selects the size code of every sector
// call (256 or 512 bytes) and the sector count of a track format (16, or 9 at
// double and 18 at high density); the density selection the data rate. A
// sector that the medium does not hold so fails like a real controller.
#include <cstdint>
#include <memory>
#include <string>

namespace sector {

inline constexpr int16_t kSectorDone = 99;
inline constexpr int16_t kSectorFailed = 0;
inline constexpr int16_t kSectorNotReady = 1;
inline constexpr int16_t kSectorNotFound = 2;
inline constexpr int16_t kSectorDataError = 3;
inline constexpr int16_t kSectorWriteProtected = 4;
inline constexpr int16_t kSectorLayoutUnfit = 5;
inline constexpr int kSectorBufferLength = 1092;

// The pair SaveVector32 hands out and RestoreVector32 takes back.
struct ControllerVector {
  int16_t first = 0;
  int16_t second = 0;
};

class SectorController {
 public:
  virtual ~SectorController() = default;
  // `buffer` holds kSectorBufferLength bytes; a read leaves the sector's bytes at its start.
  virtual int16_t ReadSector32(uint8_t drive, std::string& buffer, int16_t length, uint8_t sector, uint8_t track,
                               uint8_t head) = 0;
  virtual int16_t WriteSector32(uint8_t drive, const std::string& buffer, int16_t length, uint8_t sector,
                                uint8_t track, uint8_t head) = 0;
  // `ids` holds 17 four-byte IDs (track, head, sector, size code); size code 1 = 256, 2 = 512 bytes.
  virtual int16_t FormatTrack32(uint8_t drive, const std::string& ids, int16_t length, uint8_t track, uint8_t head,
                                uint8_t sizeCode) = 0;
  virtual void SetVector25632() = 0;   // 16 sectors of 256 bytes a track
  virtual void SetVector51232() = 0;   // 512-byte sectors
  virtual void SetDiscDSDD32() = 0;
  virtual void SetDiscDSHD32() = 0;
  virtual ControllerVector SaveVector32() = 0;
  virtual int16_t RestoreVector32(ControllerVector vector) = 0;
  virtual void ResetDiscController32() = 0;
  // Milliseconds a caller waits after RestoreVector32 for the drive to settle:
  // a physical drive needs it, an image or no drive does not.
  // The drive is the one of the last sector call or UseDrive.
  virtual int SettleMillisecondsAfterRestore() const = 0;
  // Names the drive the next table changes are meant for.
  virtual void UseDrive(uint8_t) {}
};

// The controller in use on this thread (the one over the drive media unless
// SetController installed another).
SectorController& Controller();
// Installs `controller` (nullptr: the stand-in again) and returns the previous one.
std::unique_ptr<SectorController> SetController(std::unique_ptr<SectorController> controller);

}  // namespace sector
