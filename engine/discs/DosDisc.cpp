/*
 * Detects, lists, reads, writes and deletes design files in the root directory of a DOS floppy. A
 * path that parses as a drive path goes to a volume opened on that drive; any other path is
 * handled as a local file. Disc transfers pass through a copy in the work folder, which the design
 * converter reads or writes and which is removed afterwards together with its colour sidecars.
 * Listing fills the shared disc state that holds the entries, the listing text and the room text.
 * Runtime errors come back as result codes, except from family detection, which lets them rise.
 */
#include "DosDisc.h"

#include <functional>
#include <optional>
#include <vector>

#include "BinaryFile.h"
#include "DesignMembers.h"
#include "DiscNames.h"
#include "DiscResults.h"
#include "DiscTransfer.h"
#include "DiscState.h"
#include "DosVolume.h"
#include "DriveMedia.h"
#include "FileSystem.h"
#include "HoopChecks.h"
#include "ModuleState.h"
#include "Numbers.h"
#include "RuntimeError.h"
#include "SectorAccess.h"
#include "Strings.h"

namespace engine::disc {

namespace {

constexpr int kMostDosFiles = 127;
// An 8.3 name needs at most 8 + 1 + 3 = 12 characters.
constexpr size_t kNameWidth = 12;
// Fits the widest usual size text: 8 for the count, 4 for " - (", 12 for the label and 1 for the
// closing bracket make 25.
constexpr size_t kSizeWidth = 25;
constexpr size_t kNumberWidth = 8;
constexpr size_t kLabelOffset = 3;
constexpr size_t kLabelBytes = 12;
constexpr double kDosDiscStitches = 243000;
constexpr const char* kLocalPrefix = "$DISC_";

struct DosFamily {
  std::vector<std::string> patterns;  // extensions; "" a name without one, "U*" any beginning with U
  // Lookups compare this code, never the position in the table, so the codes need not follow the
  // table's order.
  int16_t code;
  const char* name;
};

// In the order detection tries them: the first that finds a file decides.
const std::vector<DosFamily>& Families() {
  static const std::vector<DosFamily> families = {
      {{"DST", "DSB", "DSZ"}, 1, "Tajima Disc"}, {{"KSM"}, 3, "Pfaff"},
      {{"TAP"}, 4, "Happy Disc"},                {{"10O"}, 2, "Toyota Disc"},
      {{""}, 5, "Emnet"},                        {{"CND", "EXP"}, 6, "Melco Premier"},
      {{"XXX"}, 13, "Singer"},                   {{"EMD"}, 14, "Elna"},
      {{"JEF"}, 15, "Janome"},                   {{"SEW"}, 16, "Janome"},
      {{"U*"}, 17, "Barudan DOS/2HD"},           {{"QEP"}, 18, "Vorla Quick Expanded"},
      {{"QCD"}, 19, "Vorla Quick Condensed"},    {{"VST"}, 20, "Midwest"},
      {{"QSS"}, 7, "DOS"},
  };
  return families;
}

// Takes what follows the last dot in upper case, so patterns must be upper case too. A name
// without a dot and a name ending in one both give "".
std::string ExtensionOf(const std::string& name) {
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? std::string() : rt::UCase(name.substr(dot + 1));
}

bool Matches(const std::string& name, const std::string& pattern) {
  std::string ext = ExtensionOf(name);
  if (pattern == "U*") return !ext.empty() && ext[0] == 'U';
  // Tests for the dot itself, because an empty extension alone would also accept a name that ends
  // in a dot.
  if (pattern.empty()) return name.find('.') == std::string::npos;
  return ext == pattern;
}

std::string Padded(const std::string& text, size_t width) {
  std::string out = text.substr(0, width);
  out.resize(width, ' ');
  return out;
}

// Pads short numbers only: 1234 gets four blanks in front, while a number of 8 or more digits
// stays whole and is never cut.
std::string RightJustified(long long value) {
  std::string digits = std::to_string(value);
  return digits.size() >= kNumberWidth ? digits : std::string(kNumberWidth - digits.size(), ' ') + digits;
}

// The stitch estimate a machine family's file of L bytes holds.
long long EstimatedStitches(const std::string& tail, double length) {
  // Fix drops the fraction: a DST file of 1000 bytes gives (1000 - 512) / 3 = 162.67, listed as
  // 162.
  auto fix = [](double v) { return static_cast<long long>(rt::Fix(v)); };
  if (tail == "VST") return fix((length - 1024) / 3);
  if (tail == "QEP" || tail == "QCD") return fix((length - 512) / 5);
  if (tail == "CND" || tail == "EXP") return fix((length - 512) / 2);
  if (tail == "TAP") return fix(length / 3);
  if (tail == "XXX") return fix((length - 256) / 2);
  if (tail == "EMD") return fix((length - 48) / 2);
  if (tail == "JEF") return fix((length - 100) / 2);
  if (tail == "SEW") return fix((length - 7545) / 2);
  return fix((length - 512) / 3);
}

// A directory entry whose name holds a control byte, a path separator, a
// wildcard or a second dot names no file a machine or this program could
// ask for: it is left out of the listing, never read or deleted, and the
// rest of the disc lists as it is.
bool Listable(const sector::DosFileEntry& e) { return e.IsNormalFile() && sector::IsPlainDosName(e.name); }

sector::DosVolume VolumeOfDrive(uint8_t drive) { return sector::DosVolume(*sector::MediumOfDrive(drive)); }

// The disc name of a drive path, confined to the root of that drive's disc.
std::optional<sector::DrivePath> DiscFileOf(const std::string& path) {
  std::optional<sector::DrivePath> parsed = sector::ParseDrivePath(path);
  // Raised before a volume is opened, so an unusable name never reaches the disc. An empty result
  // means a local path, whose name is not checked here.
  if (parsed && !sector::IsPlainDosName(parsed->name)) rt::Raise(rt::kBadFileNameOrNumber);
  return parsed;
}

std::string SidecarOf(const std::string& path, const char* extension) {
  return path.size() < 3 ? path : path.substr(0, path.size() - 3) + extension;
}

constexpr const char* kSidecarExtensions[] = {"RGB", "COL"};

// The engine's copy of a disc file and its sidecars, made for one transfer.
void RemoveLocalCopy(const std::string& local) {
  // The name is still empty when the transfer used a local path or failed before a copy was named.
  if (local.empty()) return;
  rt::RemoveIfExists(local);
  for (const char* ext : kSidecarExtensions) rt::RemoveIfExists(SidecarOf(local, ext));
}

// Runs the body and turns a runtime error into its number, adding the description to the engine's
// message. The clean-up is called here only after an error; a body that returns normally must have
// cleaned up itself.
int16_t Trapped(ModuleState& m, const std::function<int16_t()>& body, const std::function<void()>& cleanUp) {
  int32_t number = 0;
  try {
    return body();
  } catch (const rt::RuntimeError& error) {
    number = error.number();
    m.errorMessage += "|" + error.description();
  }
  // An error during the clean-up is dropped, so the caller still gets the number of the first
  // failure.
  try {
    cleanUp();
  } catch (const rt::RuntimeError&) {
  }
  return static_cast<int16_t>(number);
}

// The stitch estimate of a file as the listing shows it; a Tajima or Barudan
// file adds the label its header starts with.
std::string ListedSizeText(sector::DosVolume& volume, const sector::DosFileEntry& file) {
  std::string tail = rt::UCase(rt::Right(file.name, 3));
  std::string sizeText = RightJustified(EstimatedStitches(tail, file.size));
  if (tail == "DST" || tail == "DSB" || tail == "DSK") {
    std::string bytes = volume.ReadFile(file.name, kLabelOffset + kLabelBytes);
    // A file too short to reach the label gets an empty one, padded to 12 blanks below, since
    // substr throws when it starts past the end.
    std::string label = bytes.size() > kLabelOffset ? bytes.substr(kLabelOffset, kLabelBytes) : std::string();
    sizeText += " - (" + ShownName(Padded(label, kLabelBytes)) + ")";
  }
  return sizeText;
}

}  // namespace

int16_t ListDosDisc(ModuleState& m, int16_t familyCode) {
  DiscState& d = Disc();
  d.discType = kDosDisc;
  try {
    sector::DosVolume volume = VolumeOfDrive(DriveByte());
    std::vector<sector::DosFileEntry> files;
    int leftOut = 0;
    for (const sector::DosFileEntry& e : volume.RootEntries()) {
      // Entries that are not normal files are passed over silently; only normal files with
      // unlistable names count towards the message.
      if (!e.IsNormalFile()) continue;
      if (Listable(e)) files.push_back(e);
      else ++leftOut;
    }
    if (leftOut > 0)
      m.errorMessage += "|DOS entries with unsafe names left out: " + std::to_string(leftOut);
    // Too many files fail the listing as a whole instead of cutting it short, before any entry is
    // overwritten. Files left out above do not count towards the 127.
    if (files.size() > static_cast<size_t>(kMostDosFiles)) return kDiscFailed;
    // Here this field adds up the bytes the listed files occupy; the room is worked out from that
    // sum after the loop.
    d.listing.freeBytes = 0;
    std::string listed;
    for (size_t i = 0; i < files.size(); ++i) {
      const sector::DosFileEntry& file = files[i];
      // Added in 64 bits so that the range check sees the true total before it is narrowed.
      d.listing.freeBytes = rt::CheckInt32(static_cast<long long>(d.listing.freeBytes) + file.size);
      std::string sizeText = ListedSizeText(volume, file);
      // Entries are numbered from 1, so the first file goes into entry 1.
      ListingEntry& entry = d.listing.entries[i + 1];
      entry = {};
      entry.name = file.name;
      entry.sizeText = sizeText;
      listed += Padded(ShownName(file.name), kNameWidth) + " " + Padded(sizeText, kSizeWidth) + '\0';
    }
    // The count, the text and the freshness mark are set only after every file was read, so an
    // error in the loop never marks the listing fresh.
    d.listing.entryCount = static_cast<int>(files.size());
    d.files = listed;
    for (const DosFamily& family : Families())
      if (family.code == familyCode) d.format = family.name;
    // The room is counted in stitches of three bytes: files of 300000 bytes together leave 243000
    // - 100000 = 143000.
    d.freeRoomText = FreeRoomText(static_cast<long long>(rt::Fix(kDosDiscStitches - d.listing.freeBytes / 3.0)));
    d.listingFreshFor = kDosDisc;
    return kDiscDone;
  } catch (const rt::RuntimeError&) {
    return kDiscFailed;
  }
}

// Family order outranks directory order: a disc whose first file is a QSS but which also holds a
// DST is reported as code 1.
int16_t DosFamilyOfDrive(uint8_t drive, bool& found) {
  sector::DosVolume volume = VolumeOfDrive(drive);
  for (const DosFamily& family : Families())
    for (const sector::DosFileEntry& e : volume.RootEntries())
      for (const std::string& pattern : family.patterns)
        if (Listable(e) && Matches(e.name, pattern)) {
          found = true;
          return family.code;
        }
  found = false;
  return 0;
}

int16_t DeleteDosDesign(const std::string& path) {
  try {
    if (std::optional<sector::DrivePath> file = DiscFileOf(path)) {
      sector::DosVolume volume = VolumeOfDrive(file->drive);
      if (volume.Find(file->name)) volume.DeleteFile(file->name);
      return kDiscDone;
    }
    if (rt::FileExists(path)) rt::DeleteFile(path);
    return kDiscDone;
  } catch (const rt::RuntimeError& error) {
    return static_cast<int16_t>(error.number());
  }
}

int16_t ReadDosDesign(ModuleState& m, const std::string& sourceName, const std::string& destName) {
  std::string local;
  // Captures the name by reference, so it removes whatever copy has been named by the time it
  // runs, on the normal way out or after an error.
  auto removeLocal = [&] { RemoveLocalCopy(local); };
  return Trapped(
      m,
      [&]() -> int16_t {
        std::optional<sector::DrivePath> file = DiscFileOf(sourceName);
        if (!file) return ImportDesignFile(m, sourceName, destName);
        sector::DosVolume volume = VolumeOfDrive(file->drive);
        // Read before the copy is named, so a failing read leaves no local file to remove.
        std::string bytes = volume.ReadFile(file->name);
        // The design's own colour sidecar comes along, under the copy's name.
        local = LocalFileNameFor(m.workFolder, kLocalPrefix + file->name);
        WriteTemporaryFile(local, bytes);
        for (const char* ext : kSidecarExtensions)
          if (volume.Find(SidecarOf(file->name, ext)))
            WriteTemporaryFile(SidecarOf(local, ext), volume.ReadFile(SidecarOf(file->name, ext)));
        int16_t result = ImportDesignFile(m, local, destName);
        if (result != kDiscDone) rt::RemoveIfExists(destName);
        removeLocal();
        return result;
      },
      removeLocal);
}

int16_t WriteDosDesign(ModuleState& m, const std::string& sourceFile, const std::string& destFile) {
  std::string local;
  auto removeLocal = [&] { RemoveLocalCopy(local); };
  return Trapped(
      m,
      [&]() -> int16_t {
        std::optional<sector::DrivePath> file = DiscFileOf(destFile);
        if (!file) return ExportDesignFile(m, sourceFile, destFile, {0, 0, false, sourceFile, destFile});
        local = LocalFileNameFor(m.workFolder, kLocalPrefix + file->name);
        // The converter writes to the local copy, but the last argument still carries the real
        // source and disc names.
        int16_t result = ExportDesignFile(m, sourceFile, local, {0, 0, false, sourceFile, destFile});
        // A failed conversion, or one that made nothing, leaves the disc untouched.
        if ((result != kDiscDone && result != kJefTooBig) || !rt::FileExists(local) || rt::FileLen(local) == 0) {
          removeLocal();
          return result != kDiscDone ? result : kDiscFailed;
        }
        sector::DosVolume volume = VolumeOfDrive(file->drive);
        volume.WriteFile(file->name, rt::ReadWholeFile(local));
        // Only sidecars found beside the local copy are sent, under the design's disc name instead
        // of the copy's.
        for (const char* ext : kSidecarExtensions)
          if (rt::FileExists(SidecarOf(local, ext)))
            volume.WriteFile(SidecarOf(file->name, ext), rt::ReadWholeFile(SidecarOf(local, ext)));
        removeLocal();
        return result;
      },
      removeLocal);
}

}  // namespace engine::disc
