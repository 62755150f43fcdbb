#include "DiscMembers.h"

#include "DiscState.h"
#include "DosDisc.h"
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

enum FormatType : int16_t { kFmc = 0, kFdr3 = 1, kZskDiscType = 2, kOtherDos = 3, kDshd = 17 };
enum LayoutCode : int16_t { kDos720Layout = 0, kZskLayout = 2, kFmcLayout = 3, kFdrLayout = 4 };

bool OnSectorPlatform() { return Module().platformId == 1; }

sector::ControllerVector SavedVector() { return {Module().savedVectorFirst, Module().savedVectorSecond}; }

void RestoreAndReset() {
  sector::SectorController& c = sector::Controller();
  c.RestoreVector32(SavedVector());
  c.ResetDiscController32();
}

// One disc call at a time: the routines share the sector buffer, the listing
// and the engine's temporary files. The media look at their discs afresh when
// the call begins and get what is pending when it ends.
class DiscCall {
 public:
  DiscCall() {
    sector::RevalidateAllMedia();
    sector::Controller().UseDrive(DriveByte());
  }
  ~DiscCall() { sector::FlushAllMedia(); }
  DiscCall(const DiscCall&) = delete;
  DiscCall& operator=(const DiscCall&) = delete;

 private:
  EngineOperation operation_;
};

// The 256-byte table and double density around a machine-disc routine, the
// saved table again after it (also when it fails).
template <typename Routine>
int16_t InParameterBracket(Routine&& routine) {
  if (!OnSectorPlatform()) return routine();
  sector::SectorController& c = sector::Controller();
  c.SetVector25632();
  c.SetDiscDSDD32();
  int16_t result = 0;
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

// A machine-disc delete works on the directory image of the last listing, so
// that listing must be of this kind, still match the disc, and hold a live
// design at the position: anything else would write a stale directory back.
bool DeletableFromListing(int16_t formatType, int32_t position) {
  const DiscState& d = Disc();
  if (d.listingFreshFor != DiscKindOf(formatType)) return false;
  if (position < 1 || position > d.listing.entryCount) return false;
  return d.listing.entries[static_cast<size_t>(position)].name != kDeletedName;
}

}  // namespace

int16_t FormatDisc(int16_t formatType) {
  int16_t layout;
  switch (formatType) {
    case kFmc: layout = kFmcLayout; break;
    case kFdr3: layout = kFdrLayout; break;
    case kZskDiscType: layout = kZskLayout; break;
    case kDshd: return 2;
    default:
      if (formatType < kOtherDos || formatType > 19) return 1;
      layout = kDos720Layout;
  }
  DiscCall call;
  DiscChanged();
  return FormatMachineDisc(layout);
}

int16_t WriteToDisc(const std::string& sourceFile, const std::string& destFile, int16_t formatType) {
  DiscCall call;
  int16_t result = 3;
  switch (formatType) {
    case kFmc: result = WriteFmcDesign(sourceFile, destFile); break;
    case kFdr3: result = WriteFdrDesign(sourceFile, destFile); break;
    case kZskDiscType: result = WriteZskDesign(sourceFile, destFile); break;
    case kOtherDos: result = WriteDosDesign(sourceFile, destFile); break;
    default: return 3;
  }
  DiscChanged();
  return result;
}

int16_t ReadDisc() {
  DiscCall call;
  int16_t result = DetectDiscFormat();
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

void SaveTheVector() {
  sector::ControllerVector v = sector::Controller().SaveVector32();
  Module().savedVectorFirst = v.first;
  Module().savedVectorSecond = v.second;
}

void RestoreTheVector() { sector::Controller().RestoreVector32(SavedVector()); }

int16_t DiscType() { return Disc().discType; }

int16_t ReadFromDisc(int16_t fileNumber, const std::string& sourceName, const std::string& destName,
                     int16_t formatType) {
  DiscCall call;
  switch (formatType) {
    case kFmc: return ReadFmcDesign(RoutineNumber(fileNumber), destName);
    case kFdr3: return ReadFdrDesign(RoutineNumber(fileNumber), destName);
    case kZskDiscType: return ReadZskDesign(RoutineNumber(fileNumber), destName);
    case kOtherDos: return ReadDosDesign(sourceName, destName);
    default: return 3;
  }
}

int16_t DeleteFromDisc(int16_t fileNumber, const std::string& fileName, int16_t formatType) {
  if (formatType < kFmc || formatType > kOtherDos) return 3;
  DiscCall call;
  bool machineDisc = formatType != kOtherDos;
  if (machineDisc && !DeletableFromListing(formatType, RoutineNumber(fileNumber))) return 1;
  if (OnSectorPlatform()) {
    sector::SectorController& c = sector::Controller();
    if (machineDisc) {
      c.SetVector25632();
      c.SetDiscDSDD32();
    } else {
      RestoreAndReset();
    }
  }
  int16_t result = 0;
  try {
    switch (formatType) {
      case kFmc: result = DeleteFmcDesign(RoutineNumber(fileNumber)); break;
      case kFdr3: result = DeleteFdrDesign(RoutineNumber(fileNumber)); break;
      case kZskDiscType: result = DeleteZskDesign(RoutineNumber(fileNumber)); break;
      default: result = DeleteDosDesign(fileName); break;
    }
  } catch (...) {
    if (OnSectorPlatform()) RestoreAndReset();
    throw;
  }
  if (OnSectorPlatform()) RestoreAndReset();
  return result;
}

int16_t DirectoryFDR() {
  DiscCall call;
  return InParameterBracket(ReadFdrDirectory);
}

int16_t DirectoryZSK() {
  DiscCall call;
  return InParameterBracket(ReadZskDirectory);
}

int16_t DirectoryFMC() {
  DiscCall call;
  return InParameterBracket(ReadFmcDirectory);
}

bool Format720() {
  DiscCall call;
  DiscChanged();
  return FormatDos720();
}

}  // namespace engine::disc
