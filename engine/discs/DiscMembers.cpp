#include "DiscMembers.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>
#include <vector>

#include "DiscResults.h"
#include "DiscState.h"
#include "DosDisc.h"
#include "DosVolume.h"
#include "DriveMedia.h"
#include "EngineOperation.h"
#include "MachineDiscs.h"
#include "ModuleState.h"
#include "Numbers.h"
#include "RunHelper.h"
#include "RuntimeError.h"
#include "SectorAccess.h"
#include "SectorController.h"
#include "Strings.h"

namespace engine::disc {

namespace {

// The format types the members take; 3 to 19 are DOS discs, of which 17 is
// the high-density one.
enum FormatType : int16_t { kFmc = 0, kFdr3 = 1, kZskDiscType = 2, kOtherDos = 3, kDshd = 17, kLastDosType = 19 };
constexpr uint8_t kDriveA = 0;  // Format720 formats A: whatever SetDrive holds

void RestoreAndReset() {
  sector::SectorController& c = sector::Controller();
  c.RestoreVector32(SavedControllerVector());
  c.ResetDiscController32();
}

// One disc call at a time: the routines share the sector buffer, the listing
// and the engine's temporary files. Other processes (each with its own work
// folder) reach the same disc too, so the call holds the disc of every drive
// it uses locked, with the wait and give-up rule of the work folder's lock.
// The media look at their discs afresh once locked and get what is pending
// when the call ends.
class DiscCall {
 public:
  DiscCall(ModuleState& engine, std::vector<uint8_t> drives) : operation_(engine) {
    std::sort(drives.begin(), drives.end());
    drives.erase(std::unique(drives.begin(), drives.end()), drives.end());
    double wait = WorkFolderWaitSeconds();
    for (uint8_t drive : drives) {
      std::shared_ptr<sector::DiscMedium> medium = sector::MediumOfDrive(drive);
      if (!medium->Lock(wait)) {
        UnlockAll();
        char seconds[32];
        std::snprintf(seconds, sizeof seconds, "%g", wait);
        rt::Raise(rt::kPermissionDenied, "The disc in drive " + std::string(1, static_cast<char>('A' + drive)) +
                                             ": is in use by another disc call; gave up after " + seconds +
                                             " seconds");
      }
      locked_.push_back(std::move(medium));
    }
    sector::RevalidateAllMedia();
    if (!drives.empty()) sector::Controller().UseDrive(drives.front());
  }
  ~DiscCall() {
    sector::FlushAllMedia();
    UnlockAll();
  }
  DiscCall(const DiscCall&) = delete;
  DiscCall& operator=(const DiscCall&) = delete;

 private:
  void UnlockAll() {
    for (auto& medium : locked_) medium->Unlock();
    locked_.clear();
  }
  EngineOperation operation_;
  std::vector<std::shared_ptr<sector::DiscMedium>> locked_;
};

// The drive SetDrive names, for the machine-disc calls.
std::vector<uint8_t> SetDriveOnly() { return {DriveByte()}; }

// The drive a DOS path names ("A:\NAME.EXT"); none for a local file.
std::vector<uint8_t> DriveOfPath(const std::string& path) {
  if (std::optional<sector::DrivePath> parsed = sector::ParseDrivePath(path)) return {parsed->drive};
  return {};
}

// A change counts once it is on the disc: the image saved (flushed, renamed
// over the old one, its folder flushed) or the drive written. A save that
// fails is a failed call, with the reason in the diagnostics, and the disc
// keeps what it had; a routine that failed leaves nothing pending either.
int16_t Saved(int16_t result) {
  if (result != kDiscDone) {
    sector::MediumOfDrive(DriveByte())->Discard();
    return result;
  }
  return SaveDriveChanges() ? kDiscDone : kDiscFailed;
}

// Which controller tables a routine runs with: the machine discs' 256-byte
// table at double density, or the saved table a DOS disc is read with.
enum class RoutineTables { kMachineDisc, kSaved };

// The tables around a disc routine, the saved table again after it (also
// when it fails).
template <typename Routine>
int16_t InTables(RoutineTables tables, Routine&& routine) {
  if (!OnVectorPlatform()) return routine();
  if (tables == RoutineTables::kMachineDisc) {
    sector::SectorController& c = sector::Controller();
    c.SetVector25632();
    c.SetDiscDSDD32();
  } else {
    RestoreAndReset();
  }
  int16_t result = kDiscDone;
  try {
    result = routine();
  } catch (...) {
    RestoreAndReset();
    throw;
  }
  RestoreAndReset();
  return result;
}

// The disc no longer matches any listing: deletes must list it again first.
void DiscChanged() { Disc().listingFreshFor = kNoDisc; }

int32_t RoutineNumber(int16_t fileNumber) { return static_cast<int32_t>(fileNumber) + 1; }

int16_t DiscKindOf(int16_t formatType) {
  switch (formatType) {
    case kFmc: return kFmcDisc;
    case kFdr3: return kFdrDisc;
    case kZskDiscType: return kZskDisc;
    default: return kNoDisc;
  }
}

const char* KindName(int16_t discKind) {
  switch (discKind) {
    case kFdrDisc: return "a Barudan FDR disc";
    case kFmcDisc: return "a Barudan FMC disc";
    case kZskDisc: return "a ZSK disc";
    case kDosDisc: return "a DOS disc";
    default: return "no disc it can read";
  }
}

// Formatting is the way to change a disc's kind: a write never lays one
// kind's structures over another's.
bool DiscHoldsKind(ModuleState& m, int16_t discKind) {
  int16_t found = KindOfDiscInDrive();
  if (found == discKind) return true;
  m.errorMessage += std::string("|The drive holds ") + KindName(found) + ", not " + KindName(discKind);
  return false;
}

bool ListingMatchesDisc(int16_t discKind) {
  switch (discKind) {
    case kFdrDisc: return FdrListingMatchesDisc();
    case kFmcDisc: return FmcListingMatchesDisc();
    default: return ZskListingMatchesDisc();
  }
}

// A machine-disc delete works on the directory image of the last listing, so
// that listing must be of this kind, still match the disc, and hold a live
// design at the position: anything else would write a stale directory back.
bool DeletableFromListing(int16_t formatType, int32_t position) {
  const DiscState& d = Disc();
  if (d.listingFreshFor != DiscKindOf(formatType)) return false;
  if (position < 1 || position > d.listing.entryCount) return false;
  return d.listing.entries[static_cast<size_t>(position)].name != kDeletedName;
}

int16_t DeleteRoutine(int16_t formatType, int32_t position, const std::string& fileName) {
  switch (formatType) {
    case kFmc: return DeleteFmcDesign(position);
    case kFdr3: return DeleteFdrDesign(position);
    case kZskDiscType: return DeleteZskDesign(position);
    default: return DeleteDosDesign(fileName);
  }
}

}  // namespace

int16_t FormatDisc(ModuleState& m, int16_t formatType) {
  int16_t layout;
  switch (formatType) {
    case kFmc: layout = kFmcLayout; break;
    case kFdr3: layout = kFdrLayout; break;
    case kZskDiscType: layout = kZskLayout; break;
    case kDshd: return kHighDensityNotFormatted;
    default:
      if (formatType < kOtherDos || formatType > kLastDosType) return kDiscFailed;
      layout = kDos720Layout;
  }
  DiscCall call(m, SetDriveOnly());
  DiscChanged();
  return FormatMachineDisc(layout);
}

int16_t WriteToDisc(ModuleState& m, const std::string& sourceFile, const std::string& destFile,
                    int16_t formatType) {
  if (formatType == kOtherDos) {
    DiscCall call(m, DriveOfPath(destFile));
    int16_t result = WriteDosDesign(m, sourceFile, destFile);
    DiscChanged();
    return result;
  }
  if (formatType < kFmc || formatType > kZskDiscType) return kUnknownFormatType;
  DiscCall call(m, SetDriveOnly());
  DiscChanged();
  if (!DiscHoldsKind(m, DiscKindOf(formatType))) return kDiscFailed;
  switch (formatType) {
    case kFmc: return Saved(WriteFmcDesign(m, sourceFile, destFile));
    case kFdr3: return Saved(WriteFdrDesign(m, sourceFile, destFile));
    default: return Saved(WriteZskDesign(m, sourceFile, destFile));
  }
}

int16_t ReadDisc(ModuleState& m) {
  DiscCall call(m, SetDriveOnly());
  int16_t result = DetectDiscFormat(m);
  RunHelper("findformat");
  return result;
}

std::string Files() { return Disc().files; }
std::string Format() { return Disc().format; }

int32_t FreeStitches() {
  std::string digits = rt::Replace(Disc().freeRoomText, ",", "");
  if (rt::Trim(digits).empty()) return 0;
  return rt::CheckInt32(static_cast<long long>(rt::Val(digits)));
}

void SaveTheVector(ModuleState& m) {
  sector::ControllerVector v = sector::Controller().SaveVector32();
  m.savedVectorFirst = v.first;
  m.savedVectorSecond = v.second;
}

void RestoreTheVector() { sector::Controller().RestoreVector32(SavedControllerVector()); }

int16_t DiscType() { return Disc().discType; }

int16_t ReadFromDisc(ModuleState& m, int16_t fileNumber, const std::string& sourceName,
                     const std::string& destName, int16_t formatType) {
  DiscCall call(m, formatType == kOtherDos ? DriveOfPath(sourceName) : SetDriveOnly());
  switch (formatType) {
    case kFmc: return ReadFmcDesign(m, RoutineNumber(fileNumber), destName);
    case kFdr3: return ReadFdrDesign(m, RoutineNumber(fileNumber), destName);
    case kZskDiscType: return ReadZskDesign(m, RoutineNumber(fileNumber), destName);
    case kOtherDos: return ReadDosDesign(m, sourceName, destName);
    default: return kUnknownFormatType;
  }
}

int16_t DeleteFromDisc(ModuleState& m, int16_t fileNumber, const std::string& fileName, int16_t formatType) {
  if (formatType < kFmc || formatType > kOtherDos) return kUnknownFormatType;
  bool machineDisc = formatType != kOtherDos;
  DiscCall call(m, machineDisc ? SetDriveOnly() : DriveOfPath(fileName));
  if (machineDisc && !DeletableFromListing(formatType, RoutineNumber(fileNumber))) return kDiscFailed;
  // The listing may be older than the disc: another caller wrote to it since.
  if (machineDisc && !ListingMatchesDisc(DiscKindOf(formatType))) {
    DiscChanged();
    m.errorMessage += "|The disc changed since it was listed";
    return kDiscFailed;
  }
  int16_t result = InTables(machineDisc ? RoutineTables::kMachineDisc : RoutineTables::kSaved,
                            [&] { return DeleteRoutine(formatType, RoutineNumber(fileNumber), fileName); });
  if (!machineDisc) return result;
  result = Saved(result);
  if (result != kDiscDone) DiscChanged();
  return result;
}

int16_t DirectoryFDR(ModuleState& m) {
  DiscCall call(m, SetDriveOnly());
  return InTables(RoutineTables::kMachineDisc, ReadFdrDirectory);
}

int16_t DirectoryZSK(ModuleState& m) {
  DiscCall call(m, SetDriveOnly());
  return InTables(RoutineTables::kMachineDisc, ReadZskDirectory);
}

int16_t DirectoryFMC(ModuleState& m) {
  DiscCall call(m, SetDriveOnly());
  return InTables(RoutineTables::kMachineDisc, ReadFmcDirectory);
}

bool Format720(ModuleState& m) {
  DiscCall call(m, {kDriveA});
  DiscChanged();
  return FormatDos720();
}

}  // namespace engine::disc
