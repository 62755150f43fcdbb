/*
 * Carries out sector calls by passing them to the medium of the given drive and turning its status
 * into a result code. The size code and density chosen beforehand apply to every later read and
 * write on any drive, so callers select them first and can save and restore the pair around their
 * work. Each thread has its own controller, made on first use unless another was installed.
 */
#include "SectorController.h"

#include <vector>

#include "DriveMedia.h"

namespace sector {

namespace {

constexpr int kSettleAfterRestoreMs = 2000;
constexpr int kSectorsOf256Table = 16;
constexpr int kSectorsOf512DoubleDensity = 9;
constexpr int kSectorsOf512HighDensity = 18;
constexpr int kIdBytes = 4;

int16_t ResultOf(MediumStatus status) {
  switch (status) {
    case MediumStatus::Done: return kSectorDone;
    case MediumStatus::NotReady: return kSectorNotReady;
    case MediumStatus::NoSuchSector: return kSectorNotFound;
    case MediumStatus::DataError: return kSectorDataError;
    case MediumStatus::WriteProtected: return kSectorWriteProtected;
    case MediumStatus::LayoutUnfit: return kSectorLayoutUnfit;
    case MediumStatus::Failed: break;
  }
  return kSectorFailed;
}

// The controller over the media of the drive letters: its parameter table
// gives the size code of every sector call and the sector count of a track
// format, its density selection the data rate.
class MediaController : public SectorController {
 public:
  // On failure the buffer is left alone. Otherwise it grows to the length if shorter but never
  // shrinks: an empty buffer with length 256 receives the first 256 bytes of a 512-byte sector,
  // while a longer buffer keeps its tail.
  int16_t ReadSector32(uint8_t drive, std::string& buffer, int16_t length, uint8_t sector, uint8_t track,
                       uint8_t head) override {
    std::string bytes;
    MediumStatus status = Medium(drive).ReadSector(Request(sector, track, head), bytes);
    if (status != MediumStatus::Done) return ResultOf(status);
    size_t room = length > 0 ? static_cast<size_t>(length) : 0;
    if (buffer.size() < room) buffer.resize(room, '\0');
    buffer.replace(0, std::min(bytes.size(), buffer.size()), bytes, 0, std::min(bytes.size(), buffer.size()));
    return kSectorDone;
  }

  // The length is ignored; the selected size code decides how many bytes the medium needs from the
  // buffer.
  int16_t WriteSector32(uint8_t drive, const std::string& buffer, int16_t, uint8_t sector, uint8_t track,
                        uint8_t head) override {
    return ResultOf(Medium(drive).WriteSector(Request(sector, track, head), buffer));
  }

  int16_t FormatTrack32(uint8_t drive, const std::string& ids, int16_t, uint8_t track, uint8_t head,
                        uint8_t sizeCode) override {
    // The count comes from the selected table, not from the ID list: nine sectors need 36 bytes,
    // and further bytes are ignored. The fourth byte of each ID gives way to the size code passed
    // in.
    size_t count = SectorsOfTable();
    if (ids.size() < count * kIdBytes) return kSectorLayoutUnfit;
    std::vector<SectorId> list;
    for (size_t i = 0; i < count; ++i) {
      const char* id = ids.data() + i * kIdBytes;
      list.push_back({static_cast<uint8_t>(id[0]), static_cast<uint8_t>(id[1]), static_cast<uint8_t>(id[2]),
                      sizeCode});
    }
    return ResultOf(Medium(drive).FormatTrack(track, head, density_, sizeCode, list));
  }

  void SetVector25632() override { sizeCode_ = 1; }
  void SetVector51232() override { sizeCode_ = 2; }
  void SetDiscDSDD32() override { density_ = Density::Double; }
  void SetDiscDSHD32() override { density_ = Density::High; }
  ControllerVector SaveVector32() override {
    return {static_cast<int16_t>(sizeCode_), static_cast<int16_t>(density_ == Density::High ? 1 : 0)};
  }
  // A pair that no save handed out (the engine's 0 and 0 before any save)
  // stands for the table the controller starts with.
  int16_t RestoreVector32(ControllerVector vector) override {
    // The pair 1 and 1 selects 256-byte sectors at high density; 0 and 0 gives 512-byte sectors at
    // double density.
    sizeCode_ = vector.first == 1 ? 1 : 2;
    density_ = vector.second == 1 ? Density::High : Density::Double;
    return kSectorDone;
  }
  // The selected size code and density outlast a reset.
  void ResetDiscController32() override {}
  int SettleMillisecondsAfterRestore() const override {
    // Judged by the drive last used or named through UseDrive, and by drive 0 before either.
    return MediumOfDrive(lastDrive_)->IsPhysicalDrive() ? kSettleAfterRestoreMs : 0;
  }
  void UseDrive(uint8_t drive) override { lastDrive_ = drive; }

 private:
  DiscMedium& Medium(uint8_t drive) {
    lastDrive_ = drive;
    return *MediumOfDrive(drive);
  }
  // The arguments come sector first but the request starts with the cylinder; all are bytes, so
  // the compiler would not notice a swap.
  SectorRequest Request(uint8_t sector, uint8_t track, uint8_t head) const {
    return {track, head, sector, sizeCode_, density_};
  }
  size_t SectorsOfTable() const {
    // The 256-byte table has 16 sectors at either density.
    if (sizeCode_ == 1) return kSectorsOf256Table;
    return density_ == Density::Double ? kSectorsOf512DoubleDensity : kSectorsOf512HighDensity;
  }

  uint8_t sizeCode_ = 2;
  Density density_ = Density::Double;
  uint8_t lastDrive_ = 0;
};

std::unique_ptr<SectorController>& Installed() {
  thread_local std::unique_ptr<SectorController> controller;
  return controller;
}

}  // namespace

SectorController& Controller() {
  // After a null controller is installed, the next call makes a fresh one with the starting
  // selections.
  auto& installed = Installed();
  if (!installed) installed = std::make_unique<MediaController>();
  return *installed;
}

std::unique_ptr<SectorController> SetController(std::unique_ptr<SectorController> controller) {
  // Moved out before the slot is overwritten, since the assignment would destroy the old
  // controller. The caller now owns it; it is null if none had been made.
  std::unique_ptr<SectorController> previous = std::move(Installed());
  Installed() = std::move(controller);
  return previous;
}

}  // namespace sector
