#include "DiscResults.h"
#include "DiscState.h"
#include "DosDisc.h"
#include "MachineDiscs.h"
#include "ModuleState.h"
#include "RuntimeError.h"
#include "SectorAccess.h"
#include "SectorController.h"

// Which disc is in the drive: a DOS disc reads its boot sector with 512-byte
// sectors at one of the two densities; the machine layouts have 256-byte
// sectors and tell themselves apart by the FMC directory header on track 2
// and the ZSK label on track 0.
namespace engine::disc {

namespace {

constexpr int kBootSectorAttempts = 3;
constexpr int kProbeAttempts = 4;
constexpr uint8_t kFmcDirectoryTrack = 2;
constexpr uint8_t kZskLabelSector = 11;
constexpr const char* kFmcDirectoryMark = "FILE    DIR";
constexpr const char* kZskLabelMark = "ZSK";

bool ProbeDos() {
  sector::SectorController& c = sector::Controller();
  c.SetDiscDSDD32();
  if (ReadBufferSector(kBootSectorAttempts)) return true;
  c.SetDiscDSHD32();
  return ReadBufferSector(kBootSectorAttempts);
}

// Which machine layout the disc carries: the FMC directory header on track
// 2, else the ZSK label, else FDR; kNoDisc when track 2 cannot be read.
int16_t MachineKind() {
  sector::SectorController& c = sector::Controller();
  SectorBuffer& b = Disc().sectorBuffer;
  c.SetVector25632();
  c.SetDiscDSDD32();
  b.track = kFmcDirectoryTrack;
  b.head = 0;
  b.sector = 1;
  if (!ReadBufferSector(kProbeAttempts)) return kNoDisc;
  if (b.buffer.compare(1, 11, kFmcDirectoryMark) == 0) return kFmcDisc;
  b.track = 0;
  b.sector = kZskLabelSector;
  ReadBufferSector(kProbeAttempts);
  if (b.buffer.compare(0, 3, kZskLabelMark) == 0) return kZskDisc;
  return kFdrDisc;
}

int16_t ListMachineDisc() {
  switch (MachineKind()) {
    case kFmcDisc: return ReadFmcDirectory();
    case kZskDisc: return ReadZskDirectory();
    case kFdrDisc: return ReadFdrDirectory();
    default: return kDiscUnreadable;
  }
}

int16_t ListDosFamily(ModuleState& m) {
  sector::SectorController& c = sector::Controller();
  if (OnVectorPlatform()) c.RestoreVector32(SavedControllerVector());
  SettleAfterRestore();
  bool found = false;
  int16_t family = DosFamilyOfDrive(DriveByte(), found);
  if (!found) return kNoDesignListed;
  return ListDosDisc(m, family);
}

}  // namespace

int16_t KindOfDiscInDrive() {
  ResetSectorBuffer();
  SectorBuffer& b = Disc().sectorBuffer;
  b.track = 0;
  b.head = 0;
  b.sector = 1;
  sector::Controller().SetVector51232();
  if (ProbeDos()) return kDosDisc;
  return MachineKind();
}

int16_t DetectDiscFormat(ModuleState& m) {
  try {
    StartListing();
    ResetSectorBuffer();
    SectorBuffer& b = Disc().sectorBuffer;
    b.track = 0;
    b.head = 0;
    b.sector = 1;
    if (OnVectorPlatform()) {
      sector::SectorController& c = sector::Controller();
      c.UseDrive(DriveByte());
      c.RestoreVector32(SavedControllerVector());
      c.SetVector51232();
      c.ResetDiscController32();
      SettleAfterRestore();
      if (!ProbeDos()) {
        // No disc at all is a drive that is not ready, not an unreadable disc.
        if (LastSectorResult() == sector::kSectorNotReady) return kDriveNotReady;
        return ListMachineDisc();
      }
    }
    return ListDosFamily(m);
  } catch (const rt::RuntimeError& error) {
    // A failure never reads as a listed disc.
    return error.number() == rt::kDiskNotReady ? kDriveNotReady : kDiscFailed;
  }
}

}  // namespace engine::disc
