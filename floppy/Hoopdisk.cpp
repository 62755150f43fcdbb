/*
 * Gives C callers sector access to a floppy drive or disk image, and byte access to I/O ports
 * through a device file. The disk calls share one library state: OpenDisk finds the medium and
 * reads its geometry, the read and write calls turn their sector address into a byte offset, and
 * Transfer splits that into cylinder, head and sector. A drive must be open, with a recognised
 * layout, before sectors can move; CloseDisk drops the medium and clears the geometry. The port
 * calls need no open drive.
 */
#include "Hoopdisk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DriveMedia.h"
#include "FileSystem.h"

namespace {

constexpr int32_t kNoDrive = 0;
constexpr int32_t kFailedOpen = -1;
constexpr int32_t kOpen = 1;
constexpr int kCylinders = 80;
constexpr int kHeads = 2;
constexpr int kDsddSectors = 9;
constexpr uint8_t kSectorSizeCode = 2;
// Values of the Windows MEDIA_TYPE enumeration, where 0 means unknown, as in a geometry left at
// its defaults.
constexpr uint32_t kMediaF3_720_512 = 5;
constexpr uint32_t kMediaF3_1Pt44_512 = 2;
constexpr size_t kTransferNameBytes = 50;

struct DiskGeometry {
  int64_t cylinders = 0;
  uint32_t mediaType = 0;
  uint32_t tracksPerCylinder = 0;
  uint32_t sectorsPerTrack = 0;
  uint32_t bytesPerSector = 0;
};

// diskHandle is 0 with no drive, -1 after a failed open and 1 while one is open.
struct Library {
  int32_t diskHandle = kNoDrive;
  std::shared_ptr<sector::DiscMedium> medium;
  DiskGeometry driveGeometry;
  sector::Density density = sector::Density::Double;
  char transferFileName[kTransferNameBytes] = {};
};

Library& State() {
  static Library library;
  return library;
}

bool DriveOpen() { return State().diskHandle == kOpen && State().medium; }

// A drive letter can be opened when its medium can be reached: a device
// node that exists, or an image (or the folder a new image will be made in).
bool Reachable(const std::string& path) {
  if (path.rfind("/dev/", 0) == 0) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0;
  }
  if (rt::FileExists(path)) return true;
  std::string folder = rt::FolderOf(path);
  return rt::IsDirectory(folder.empty() ? "." : folder);
}

// A transfer of `count` sectors from byte offset `offset`: the sectors as
// the medium numbers them on each track side.
bool Transfer(int64_t offset, int32_t count, char* in, const char* out) {
  // `in` selects reading, otherwise `out` is written. A sector that fails ends the call, but those
  // before it have already been moved.
  if (!DriveOpen() || count < 1) return false;
  const DiskGeometry& g = State().driveGeometry;
  if (g.bytesPerSector == 0 || g.sectorsPerTrack == 0 || offset < 0 || offset % g.bytesPerSector != 0) return false;
  int64_t first = offset / g.bytesPerSector;
  for (int64_t n = first; n < first + count; ++n) {
    // With 9 sectors of 512 bytes, offset 5120 is sector 10 counted from 0: side 1, so cylinder 0,
    // head 1 and sector 10 % 9 + 1 = 2.
    int64_t side = n / g.sectorsPerTrack;
    if (side >= kCylinders * kHeads) return false;
    sector::SectorRequest r{static_cast<uint8_t>(side / kHeads), static_cast<uint8_t>(side % kHeads),
                            static_cast<uint8_t>(n % g.sectorsPerTrack + 1), kSectorSizeCode, State().density};
    size_t at = static_cast<size_t>(n - first) * g.bytesPerSector;
    if (in) {
      std::string bytes;
      // The size is checked before the copy, so a longer sector cannot run past its slot in the
      // caller's buffer.
      if (State().medium->ReadSector(r, bytes) != sector::MediumStatus::Done || bytes.size() != g.bytesPerSector)
        return false;
      std::memcpy(in + at, bytes.data(), bytes.size());
    } else {
      std::string bytes(out + at, g.bytesPerSector);
      if (State().medium->WriteSector(r, bytes) != sector::MediumStatus::Done) return false;
    }
  }
  if (out && State().medium->Flush() != sector::MediumStatus::Done) return false;
  return true;
}

// Reverses the split in Transfer, with tracks and heads from 0 and sectors from 1. Track 1, head
// 1, sector 3 at 9 sectors of 512 bytes is (1 + 2) * 9 + 2 = 29, so offset 14848.
int64_t TrackOffset(int32_t track, int32_t sectorNumber, int32_t head) {
  const DiskGeometry& g = State().driveGeometry;
  return ((static_cast<int64_t>(head) + 2LL * track) * g.sectorsPerTrack + sectorNumber - 1) * g.bytesPerSector;
}

bool PortsEnabled() { return sector::SectorSetting("Ports", "Enabled", "0") == "1"; }
std::string PortDevice() { return sector::SectorSetting("Ports", "Device", "/dev/port"); }

}  // namespace

extern "C" {

int32_t OpenDisk(int32_t drive) {
  if (State().diskHandle == kOpen) CloseDisk();
  uint8_t number = drive == kHoopdiskDriveA ? 0 : 1;
  if (!Reachable(sector::DrivePathSetting(number))) {
    State().diskHandle = kFailedOpen;
    return kHoopdiskFailed;
  }
  State().medium = sector::MediumOfDrive(number);
  State().medium->Revalidate();
  // Must be set before GetDriveGeometry, which fails unless DriveOpen holds.
  State().diskHandle = kOpen;
  return GetDriveGeometry() == kHoopdiskDone ? kHoopdiskDone : kHoopdiskFailed;
}

// Takes the layout of cylinder 0, head 0 for the whole disk. With no layout or another sector size
// the geometry becomes all zero and the call still returns done; Transfer then refuses every
// request.
int32_t GetDriveGeometry() {
  if (!DriveOpen()) return kHoopdiskFailed;
  DiskGeometry g;
  std::optional<sector::TrackLayout> layout = State().medium->LayoutOf(0, 0);
  if (layout && layout->sizeCode == kSectorSizeCode && !layout->ids.empty()) {
    g.cylinders = kCylinders;
    g.tracksPerCylinder = kHeads;
    g.sectorsPerTrack = static_cast<uint32_t>(layout->ids.size());
    g.bytesPerSector = static_cast<uint32_t>(sector::SectorBytesOfSizeCode(kSectorSizeCode));
    g.mediaType = layout->density == sector::Density::Double ? kMediaF3_720_512 : kMediaF3_1Pt44_512;
    State().density = layout->density;
  }
  State().driveGeometry = g;
  return kHoopdiskDone;
}

// Lays down 80 * 2 * 9 = 1440 sectors and stops at the first track that fails, leaving earlier
// ones formatted. The stored geometry is not touched, so call GetDriveGeometry afterwards to pick
// up the new layout.
int32_t FormatDSDD() {
  if (!DriveOpen()) return kHoopdiskFailed;
  for (int c = 0; c < kCylinders; ++c)
    for (int h = 0; h < kHeads; ++h) {
      std::vector<sector::SectorId> ids;
      for (int s = 1; s <= kDsddSectors; ++s)
        ids.push_back({static_cast<uint8_t>(c), static_cast<uint8_t>(h), static_cast<uint8_t>(s), kSectorSizeCode});
      if (State().medium->FormatTrack(static_cast<uint8_t>(c), static_cast<uint8_t>(h), sector::Density::Double,
                                      kSectorSizeCode, ids) != sector::MediumStatus::Done)
        return kHoopdiskFailed;
    }
  return State().medium->Flush() == sector::MediumStatus::Done ? kHoopdiskDone : kHoopdiskFailed;
}

int32_t ReadDiskA(int32_t sectorNumber, char* buffer) {
  if (!DriveOpen() || !buffer) return kHoopdiskFailed;
  // Read through a zeroed buffer of its own, so a failed read leaves the caller's as it was.
  std::string own(State().driveGeometry.bytesPerSector, '\0');
  // sectorNumber counts from 0 over the whole disk, side after side.
  if (!Transfer(static_cast<int64_t>(sectorNumber) * State().driveGeometry.bytesPerSector, 1, own.data(), nullptr))
    return kHoopdiskFailed;
  std::memcpy(buffer, own.data(), own.size());
  return kHoopdiskDone;
}

int32_t WriteDiskA(int32_t sectorNumber, int32_t count, const char* buffer) {
  if (!buffer) return kHoopdiskFailed;
  return Transfer(static_cast<int64_t>(sectorNumber) * State().driveGeometry.bytesPerSector, count, nullptr, buffer)
             ? kHoopdiskDone : kHoopdiskFailed;
}

int32_t ReadDiskV(int32_t track, int32_t sectorNumber, int32_t head, char* buffer) {
  if (!buffer) return kHoopdiskFailed;
  return Transfer(TrackOffset(track, sectorNumber, head), 1, buffer, nullptr) ? kHoopdiskDone : kHoopdiskFailed;
}

int32_t WriteDiskV(int32_t track, int32_t sectorNumber, int32_t head, const char* buffer) {
  if (!buffer) return kHoopdiskFailed;
  return Transfer(TrackOffset(track, sectorNumber, head), 1, nullptr, buffer) ? kHoopdiskDone : kHoopdiskFailed;
}

int32_t CloseDisk() {
  // With no drive open this gives 0, or -1 after a failed open.
  if (!DriveOpen()) return State().diskHandle;
  State().medium->Flush();
  State().medium.reset();
  State().diskHandle = kNoDrive;
  State().driveGeometry = {};
  return 0;
}

int32_t cppIn(int16_t port) {
  if (!PortsEnabled()) return -1;
  int fd = ::open(PortDevice().c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  unsigned char byte = 0xFF;
  // The port number is the offset in the device; the unsigned cast keeps ports from 0x8000 up from
  // becoming negative offsets.
  if (::pread(fd, &byte, 1, static_cast<uint16_t>(port)) != 1) byte = 0xFF;
  ::close(fd);
  // Sign-extended, so 0x80 comes back as -128 and 0xFF as -1, the value also given on failure.
  return static_cast<int8_t>(byte);
}

void cppOut(int16_t port, uint8_t value) {
  if (!PortsEnabled()) return;
  int fd = ::open(PortDevice().c_str(), O_WRONLY | O_CLOEXEC);
  if (fd < 0) return;
  [[maybe_unused]] ssize_t written = ::pwrite(fd, &value, 1, static_cast<uint16_t>(port));
  ::close(fd);
}

int32_t TransferDesignToBarudan(int32_t, int32_t, int32_t, const char* fileName, int32_t, int32_t) {
  std::memset(State().transferFileName, 0, kTransferNameBytes);
  // Copies at most 49 bytes; the last stays zero from the memset, as strncpy adds no terminator to
  // a longer name.
  if (fileName) std::strncpy(State().transferFileName, fileName, kTransferNameBytes - 1);
  return 0;
}
int32_t BarudanAbortTransfer() { return -1; }
int32_t BarudanReturnCode() { return -999; }
int32_t VBReadFile(int32_t) { return 0; }
int32_t VBWriteFile(int32_t) { return 0; }
int32_t VBGetErrorCode() { return -1; }
void VBResetErrorCode() {}
void InitMemory() {}
void CleanMemory() {}

// Gives 0 while no drive is open or its layout was not recognised.
int32_t HoopdiskBytesPerSector() { return static_cast<int32_t>(State().driveGeometry.bytesPerSector); }
int32_t HoopdiskSectorsPerTrack() { return static_cast<int32_t>(State().driveGeometry.sectorsPerTrack); }
}
