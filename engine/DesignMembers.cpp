#include "DesignMembers.h"

#include <new>

#include "BinaryFile.h"
#include "ByteHelpers.h"
#include "ColourSidecars.h"
#include "Conversion.h"
#include "ConversionResults.h"
#include "DesignPairJournal.h"
#include "EngineOperation.h"
#include "FileSystem.h"
#include "Hooks.h"
#include "ModuleState.h"
#include "Numbers.h"
#include "RuntimeError.h"
#include "SectorController.h"
#include "StitchConvert.h"
#include "Strings.h"

namespace engine {

namespace {

// Pending messages run after each block of a copy: large blocks keep the
// copy fast, and a block still takes only a moment.
constexpr size_t kCopyBlock = size_t{1} << 20;
constexpr double kSecondsPerDay = 86400.0;

void AddItem(ModuleState& m, const std::string& item) { m.errorMessage += item; }

// The prefix a step's error items carry in the diagnostics text.
const char* PrefixOf(ConversionStep step) {
  switch (step) {
    case ConversionStep::Member: return "CD";
    case ConversionStep::Reading: return "RT";
    case ConversionStep::Writing: return "WTTD";
    case ConversionStep::None: break;
  }
  return "";
}

// A trapped error goes both into the diagnostics text, as two items, and
// into the last-error record that callers read without parsing the text.
void AddErrorItems(ModuleState& m, ConversionStep step, int32_t number, const std::string& description) {
  const std::string prefix = PrefixOf(step);
  AddItem(m, "|" + prefix + " Error Number: " + std::to_string(number));
  AddItem(m, "|" + prefix + " Error Message: " + description);
  m.lastError = {step, number, description};
}

// Runs `body`; a runtime error adds the step's two items, runs `cleanUp` and
// gives the error's number.
template <typename Body, typename CleanUp>
int16_t Trapped(ModuleState& m, ConversionStep step, Body&& body, CleanUp&& cleanUp) {
  int32_t number = 0;
  std::string description;
  try {
    return body();
  } catch (const rt::RuntimeError& error) {
    number = error.number();
    description = error.description();
  } catch (const std::bad_alloc&) {
    number = rt::kOutOfMemory;
    description = rt::ErrorText(number);
  }
  try {
    cleanUp();
  } catch (...) {
  }
  AddErrorItems(m, step, number, description);
  return static_cast<int16_t>(number);
}

bool SameExtension(const std::string& a, const std::string& b) {
  return rt::EqualsNoCase(rt::Right(a, 3), rt::Right(b, 3));
}

// Copies in blocks, letting pending messages run after each one.
void CopyInBlocks(const std::string& from, const std::string& to) {
  rt::BinaryFile in(from, rt::BinaryFile::Mode::Read);
  rt::BinaryFile out(to, rt::BinaryFile::Mode::Create);
  int64_t length = in.Length();
  for (int64_t done = 0; done < length;) {
    std::string block = in.Read(kCopyBlock);
    if (block.empty()) break;
    out.Write(block);
    done += static_cast<int64_t>(block.size());
    rt::DoEvents();
  }
  out.Close();
  in.Close();
}

// Waits `milliseconds` from now, letting pending messages run meanwhile.
void WaitLettingMessagesRun(int milliseconds) {
  if (milliseconds <= 0) return;
  double start = rt::Timer();
  for (;;) {
    double elapsed = rt::Timer() - start;
    if (elapsed < 0) elapsed += kSecondsPerDay;  // past midnight
    if (elapsed * 1000.0 >= milliseconds) return;
    rt::DoEvents();
    rt::SleepMs(10);
  }
}

void RestoreControllerVector(const ModuleState& m) {
  sector::SectorController& controller = sector::Controller();
  controller.RestoreVector32({m.savedVectorFirst, m.savedVectorSecond});
  WaitLettingMessagesRun(controller.SettleMillisecondsAfterRestore());
}

// Puts the converted design in place of the destination in one rename, so a
// failure (or a power cut) leaves the old design as it was. The converted file
// is moved when it is on the destination's file system, else copied beside it
// first under a name that a later run removes if this process is killed.
void ReplaceDestination(const std::string& converted, const std::string& destination) {
  try {
    rt::ReplaceFileDurably(converted, destination);
    return;
  } catch (const rt::RuntimeError& error) {
    if (error.number() != rt::kRenameAcrossDrives) throw;
  }
  std::string beside = rt::TemporaryNameBeside(destination);
  try {
    rt::CopyFile(converted, beside);
    rt::ReplaceFileDurably(beside, destination);
  } catch (...) {
    rt::RemoveIfExists(beside);
    throw;
  }
}

std::function<void(PairMoment)>& PairMomentHook() {
  static std::function<void(PairMoment)> hook;
  return hook;
}

void AtPairMoment(PairMoment moment) {
  if (PairMomentHook()) PairMomentHook()(moment);
}

// The design replaces the destination and its sidecars follow. Between the
// two renames a journal beside them holds the new sidecars, so a process
// killed there leaves a pair that the next reader of the folder completes.
void PutPairInPlace(const std::string& converted, const std::string& destination, PendingSidecars& sidecars) {
  std::vector<rt::PairSidecar> held;
  for (auto& [path, bytes] : sidecars.HeldSidecars()) held.push_back({path, bytes});
  if (held.empty()) {
    ReplaceDestination(converted, destination);
    return;
  }
  rt::BeginDesignPair(destination, converted, held);
  try {
    AtPairMoment(PairMoment::BeforeDesignRename);
    ReplaceDestination(converted, destination);
    AtPairMoment(PairMoment::BetweenRenames);
    sidecars.PutInPlace();
  } catch (...) {
    rt::AbandonDesignPair(destination);
    throw;
  }
  rt::EndDesignPair(destination);
}

struct StepCodes {
  int32_t rotateCode;
  int32_t flipCode;
  bool centreFlag;
};

StepCodes CodesOf(Transform transform) {
  switch (transform) {
    case Transform::RotateCW90: return {1, 0, false};
    case Transform::RotateCCW90: return {2, 0, false};
    case Transform::FlipHorizontally: return {0, 1, false};
    case Transform::FlipVertically: return {0, 2, false};
    case Transform::Centre: return {0, 0, true};
  }
  return {0, 0, false};
}

// Both steps through the QEP pivot, then the pivot is removed.
int16_t RunBothSteps(ModuleState& m, const std::string& source, const std::string& destination, StepCodes codes) {
  int16_t result = ImportDesignFile(m, source, TempQepPath(m));
  if (result == kConverted) {
    ExportOptions options{codes.rotateCode, codes.flipCode, codes.centreFlag, source, destination};
    result = ExportDesignFile(m, TempQepPath(m), destination, options);
  }
  rt::RemoveIfExists(TempQepPath(m));
  return result;
}

// The members' error handlers leave no pivot behind.
void RemovePivot(const ModuleState& m) {
  try {
    rt::RemoveIfExists(TempQepPath(m));
  } catch (const rt::RuntimeError&) {
  }
}

}  // namespace

void SetPairMomentHook(std::function<void(PairMoment)> hook) { PairMomentHook() = std::move(hook); }

std::string TempQepPath(const ModuleState& m) { return m.workFolder + "/~temp.qep"; }
std::string TempTmpPath(const ModuleState& m) { return m.workFolder + "/$TEMP.TMP"; }

int16_t ImportDesignFile(ModuleState& m, const std::string& source, const std::string& destination) {
  return Trapped(
      m, ConversionStep::Reading,
      [&]() -> int16_t {
        int16_t sourceCode = FormatCodeOfFile(source);
        int16_t destCode = FormatCodeOfFile(destination);
        AddItem(m, "|RT SRC File: " + source);
        AddItem(m, "|RT DST File: " + destination);
        // A missing source fails before anything is deleted or created.
        if (!rt::FileExists(source)) rt::Raise(rt::kFileNotFound);
        rt::SettleDesignPairOf(source);  // its sidecars are read with it
        // A script may convert before the desktop program ever made the folder.
        rt::MakeDataFolder(m.workFolder);
        rt::RemoveIfExists(destination);
        if (SameExtension(source, destination)) {
          rt::CopyFile(source, destination);
          AddItem(m, "|RT: Files same format, exiting");
          return kConverted;
        }
        rt::RemoveIfExists(TempTmpPath(m));
        CopyInBlocks(source, TempTmpPath(m));
        StitchConvertRequest request{sourceCode, destCode, TempTmpPath(m), destination};
        request.sidecarSourcePath = source;
        request.sidecarDestPath = request.colDestPath = request.designName = destination;
        int16_t result = StitchConvert(m, request);
        rt::RemoveIfExists(TempTmpPath(m));
        return result;
      },
      [&m] { rt::RemoveIfExists(TempTmpPath(m)); });
}

int16_t ExportDesignFile(ModuleState& m, const std::string& source, const std::string& destination,
                         const ExportOptions& options) {
  return Trapped(
      m, ConversionStep::Writing,
      [&]() -> int16_t {
        if (m.platformId == 1) RestoreControllerVector(m);
        if (source.empty()) return kNoSourceToConvert;
        int16_t sourceCode = FormatCodeOfFile(source);
        int16_t destCode = FormatCodeOfFile(destination);
        // Nothing to read, or nothing a machine reads: nothing is written.
        if (sourceCode == kNoFormat || destCode == kNoFormat) return kNoSourceToConvert;
        // A destination in a folder that is not there cannot be created.
        std::string folder = rt::FolderOf(destination);
        if (!folder.empty() && !rt::IsDirectory(folder)) rt::Raise(rt::kPathNotFound);
        // A folder cannot take the design: nothing is written beside it.
        if (rt::IsDirectory(destination)) rt::Raise(rt::kPathFileAccessError);
        // A pair left by a killed conversion is settled before its leftover
        // temporaries go.
        rt::SettleDesignPairsIn(rt::FolderOf(destination));
        if (!destination.empty()) rt::RemoveStaleTemporaries(rt::FolderOf(destination));
        AddItem(m, "|About to SC");
        rt::MakeDataFolder(m.workFolder);
        // The sidecars follow the design: they replace the old ones only once
        // the design has replaced the destination.
        PendingSidecars sidecars;
        StitchConvertRequest request{sourceCode,         destCode,          source, TempTmpPath(m),
                                     options.rotateCode, options.flipCode, options.centreFlag};
        request.sidecarSourcePath = options.coloursOf;
        request.sidecarDestPath = request.colDestPath = destination;
        request.designName = options.designName.empty() ? destination : options.designName;
        int16_t result = StitchConvert(m, request);
        if (!DesignWritten(result)) return result;
        sidecars.CheckPlacesAreFree();
        PutPairInPlace(TempTmpPath(m), destination, sidecars);
        rt::RemoveIfExists(TempTmpPath(m));
        return result;
      },
      [&m] { rt::RemoveIfExists(TempTmpPath(m)); });
}

int16_t ConvertDesign(ModuleState& m, const std::string& sourceDesign, const std::string& destinationDesign) {
  EngineOperation operation(m, WorkFolderErrors::Keep);
  try {
    m.progressOn = false;
    m.lastError = {};
    m.errorMessage = "|CD src: " + sourceDesign;
    AddItem(m, "|CD dst: " + destinationDesign);
    // The per-user data folder the engine's folder is made from, also when
    // APPDATA is unset and the desktop's data folder stands in for it.
    AddItem(m, "|CD Environ App Data Folder: " + rt::AppDataFolder());
    AddItem(m, "|Actual App Path Used: " + m.workFolder);
    // Without its work folder no design can be converted; nothing is touched.
    if (int32_t number = operation.WorkFolderErrorNumber()) {
      AddErrorItems(m, ConversionStep::Member, number, operation.WorkFolderErrorText());
      return static_cast<int16_t>(number);
    }
    return RunBothSteps(m, sourceDesign, destinationDesign, {0, 0, false});
  } catch (const rt::RuntimeError& error) {
    AddErrorItems(m, ConversionStep::Member, error.number(), error.description());
    RemovePivot(m);
    return kMemberTrapped;
  }
}

int16_t TransformDesign(ModuleState& m, Transform transform, const std::string& sourceDesign,
                        const std::string& destinationDesign) {
  EngineOperation operation(m, WorkFolderErrors::Keep);
  m.lastError = {};
  if (int32_t number = operation.WorkFolderErrorNumber()) return static_cast<int16_t>(number);
  try {
    m.progressOn = false;
    return RunBothSteps(m, sourceDesign, destinationDesign, CodesOf(transform));
  } catch (const rt::RuntimeError&) {
    RemovePivot(m);
    return kMemberTrapped;
  }
}

}  // namespace engine
