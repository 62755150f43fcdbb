#include <string>

#include "DiscBytes.h"
#include "DiscResults.h"
#include "DiscState.h"
#include "DriveMedia.h"
#include "Hoopdisk.h"
#include "Hooks.h"
#include "MachineDiscs.h"
#include "ModuleState.h"
#include "RuntimeError.h"
#include "SectorAccess.h"
#include "SectorController.h"

// Formatting: every track side through the controller with the sector IDs
// of the chosen layout, then the layout's empty structures; a 720 KB DOS
// disc can also be made through the floppy library alone.
namespace engine::disc {

std::string BuildBootSector();

namespace {

constexpr int kTracks = 80;
constexpr int kIdsInBuffer = 17;
constexpr int kFormatAttempts = 3;
constexpr int kStructureAttempts = 4;
constexpr int kOpenAttempts = 3;
constexpr int kDosWriteAttempts = 3;
constexpr size_t kDosSectorBytes = 512;
constexpr int kDosSectorsPerTrack = 9;
constexpr uint8_t kFirstFatSector = 2;
constexpr uint8_t kSecondFatSector = 5;
constexpr size_t kMachineSectorBytes = 256;
constexpr int kStructureWriteAttempts = 3;

// A jump over the parameters to the boot program, which prints the message
// at offset 92, waits for a key, clears the screen and hands over to the
// next boot device.
const unsigned char kBootStart[] = {0xEB, 0x28, 0x90, 'T', 'E', 'S', 'S', 'E', 'R', 'A', '1',
                                    0x00, 0x02, 0x02, 0x01, 0x00, 0x02, 0x70, 0x00, 0xA0, 0x05,
                                    0xF9, 0x03, 0x00, 0x09, 0x00, 0x02, 0x00};
const unsigned char kBootProgram[] = {
    0xFA,                    // cli
    0x31, 0xC0,              // xor ax, ax
    0x8E, 0xD0,              // mov ss, ax
    0xBC, 0xF0, 0x7B,        // mov sp, 7BF0h
    0xFB,                    // sti
    0xB8, 0xC0, 0x07,        // mov ax, 07C0h
    0x8E, 0xD8,              // mov ds, ax
    0xBE, 0x5C, 0x00,        // mov si, 005Ch
    0xAC,                    // next: lodsb
    0x08, 0xC0,              // or al, al
    0x74, 0x09,              // jz done
    0xB4, 0x0E,              // mov ah, 0Eh (teletype output)
    0xBB, 0x07, 0x00,        // mov bx, 0007h (page 0, attribute 7)
    0xCD, 0x10,              // int 10h
    0xEB, 0xF2,              // jmp next
    0x30, 0xE4,              // done: xor ah, ah (wait for a key)
    0xCD, 0x16,              // int 16h
    0xB4, 0x0F,              // mov ah, 0Fh (read the video mode)
    0xCD, 0x10,              // int 10h
    0x30, 0xE4,              // xor ah, ah (set it again: clears the screen)
    0xCD, 0x10,              // int 10h
    0xCD, 0x19,              // int 19h (bootstrap loader)
};
constexpr size_t kBootImageBytes = 500;
constexpr size_t kBootProgramOffset = 42;
constexpr size_t kBootMessageOffset = 92;
constexpr const char* kBootMessage =
    "\r\n    This disc is not a boot disc.\r\n"
    "    Take it out of the drive and press a key.\r\n";

std::string FatSector() {
  std::string fat(kDosSectorBytes, '\0');
  fat[0] = static_cast<char>(0xF9);
  fat[1] = static_cast<char>(0xFF);
  fat[2] = static_cast<char>(0xFF);
  return fat;
}

std::string BootSector512() { return BuildBootSector() + std::string(12, '\0'); }

bool FormatAllTrackSides(uint8_t sizeCode) {
  SectorBuffer& b = Disc().sectorBuffer;
  for (int t = 0; t < kTracks; ++t)
    for (uint8_t h = 0; h < 2; ++h) {
      for (int s = 1; s <= kIdsInBuffer; ++s) {
        size_t at = static_cast<size_t>(s - 1) * 4;
        b.buffer[at] = static_cast<char>(t);
        b.buffer[at + 1] = static_cast<char>(h);
        b.buffer[at + 2] = static_cast<char>(s);
        b.buffer[at + 3] = static_cast<char>(sizeCode);
      }
      bool formatted = false;
      for (int i = 0; i < kFormatAttempts && !formatted; ++i)
        formatted = sector::Controller().FormatTrack32(DriveByte(), b.buffer, b.length, static_cast<uint8_t>(t), h,
                                                       sizeCode) == sector::kSectorDone;
      if (!formatted) return false;
      rt::DoEvents();
    }
  return true;
}

bool WriteStructureSector(uint8_t track, uint8_t head, uint8_t sectorNumber, const std::string& bytes, int attempts) {
  SectorBuffer& b = Disc().sectorBuffer;
  b.track = track;
  b.head = head;
  b.sector = sectorNumber;
  b.buffer.replace(0, bytes.size(), bytes);
  return WriteBufferSector(attempts);
}

bool WriteDosStructures() {
  if (!WriteStructureSector(0, 0, 1, BootSector512(), kStructureAttempts)) return false;
  if (!WriteStructureSector(0, 0, kSecondFatSector, FatSector(), kStructureAttempts)) return false;
  if (!WriteStructureSector(0, 0, kFirstFatSector, FatSector(), kStructureAttempts)) return false;
  std::string zero(kDosSectorBytes, '\0');
  for (uint8_t s : {3, 4, 6, 7, 8, 9}) WriteStructureSector(0, 0, s, zero, 1);
  for (uint8_t s = 1; s <= 6; ++s) WriteStructureSector(0, 1, s, zero, 1);
  return true;
}

std::string ZskLabel() {
  std::string label = "ZSK-DISK  KS";
  label += std::string("\x01\x00\x00\x00\x01\x00\x01", 7);
  label.resize(kMachineSectorBytes, '\0');
  return label;
}

// The chain of an empty disc: 631 free clusters from 9 on, the table in cluster 8.
std::string FreshZskChain() {
  std::string chain(1280, '\0');
  auto set = [&](int word, int value) { SetWordAt(chain, static_cast<size_t>(word) * 2, value); };
  set(0, 631);
  set(1, 9);
  set(2, 639);
  set(3, 1);
  set(4, 8);
  set(5, 8);
  for (int n = 9; n < 639; ++n) set(n, n + 1);
  return chain;
}

bool WriteZskStructures() {
  if (!WriteStructureSector(0, 0, 11, ZskLabel(), kStructureWriteAttempts)) return false;
  std::string chain = FreshZskChain();
  for (uint8_t s = 0; s < 5; ++s)
    if (!WriteStructureSector(0, 0, static_cast<uint8_t>(12 + s), chain.substr(s * kMachineSectorBytes, kMachineSectorBytes),
                              kStructureWriteAttempts))
      return false;
  std::string table = std::string("\x00\x40\x06", 3);
  table.resize(kMachineSectorBytes, '\0');
  return WriteStructureSector(1, 0, 1, table, kStructureWriteAttempts);
}

bool WriteFdrStructures() {
  for (uint8_t s = 1; s <= 16; ++s)
    if (!WriteStructureSector(40, 0, s, std::string(kMachineSectorBytes, '\xFF'), kStructureWriteAttempts)) return false;
  return true;
}

bool WriteFmcStructures() {
  std::string header = std::string(1, '\0') + "FILE    DIR" + std::string(3, '\0') + "\x09\x01";
  header.resize(32, '\0');
  header.resize(kMachineSectorBytes, '\xE5');
  if (!WriteStructureSector(2, 0, 1, header, kStructureWriteAttempts)) return false;
  for (uint8_t s : {1, 4, 7, 10})
    if (!WriteStructureSector(2, 1, s, std::string(kMachineSectorBytes, ' '), kStructureWriteAttempts)) return false;
  return WriteStructureSector(2, 1, 13, std::string(128, ' ') + std::string(128, '\xE5'), kStructureWriteAttempts);
}

bool WriteLayoutStructures(int16_t layout) {
  switch (layout) {
    case kZskLayout: return WriteZskStructures();
    case kFmcLayout: return WriteFmcStructures();
    case kFdrLayout: return WriteFdrStructures();
    default: return WriteDosStructures();
  }
}

bool Dos720WithRetries(int32_t track, int32_t sectorNumber, int32_t head, const std::string& bytes, int attempts) {
  for (int i = 0; i < attempts; ++i)
    if (WriteDiskV(track, sectorNumber, head, bytes.data()) == kHoopdiskDone) return true;
  return false;
}

}  // namespace

std::string BuildBootSector() {
  std::string image(kBootImageBytes, '\0');
  image.replace(0, sizeof kBootStart, reinterpret_cast<const char*>(kBootStart), sizeof kBootStart);
  image.replace(kBootProgramOffset, sizeof kBootProgram, reinterpret_cast<const char*>(kBootProgram),
                sizeof kBootProgram);
  std::string message = kBootMessage;
  image.replace(kBootMessageOffset, message.size(), message);
  return image;
}

int16_t FormatMachineDisc(int16_t layout) {
  ResetSectorBuffer();
  SectorBuffer& b = Disc().sectorBuffer;
  b.track = 0;
  b.head = 0;
  b.sector = 1;
  sector::SectorController& c = sector::Controller();
  c.UseDrive(DriveByte());
  bool machineLayout = layout == kZskLayout || layout == kFmcLayout || layout == kFdrLayout;
  uint8_t sizeCode = machineLayout ? 1 : 2;
  if (OnVectorPlatform()) {
    if (machineLayout) c.SetVector25632();
    else c.SetVector51232();
  }
  b.sizeCode = sizeCode;
  c.SetDiscDSDD32();
  if (!FormatAllTrackSides(sizeCode)) return kDiscFailed;
  if (!WriteLayoutStructures(layout)) return kDiscFailed;
  return SaveDriveChanges() ? kDiscDone : kDiscFailed;
}

bool FormatDos720() {
  bool opened = false;
  for (int i = 0; i < kOpenAttempts && !opened; ++i) opened = OpenDisk(kHoopdiskDriveA) == kHoopdiskDone;
  if (!opened) return false;
  // The geometry is read again after the format: writes of a disc the
  // format left unreadable would move no bytes.
  if (FormatDSDD() == kHoopdiskFailed || GetDriveGeometry() != kHoopdiskDone || HoopdiskBytesPerSector() != static_cast<int32_t>(kDosSectorBytes) ||
      HoopdiskSectorsPerTrack() != kDosSectorsPerTrack) {
    CloseDisk();
    return false;
  }
  bool written = Dos720WithRetries(0, 1, 0, BootSector512(), kDosWriteAttempts) &&
                 Dos720WithRetries(0, kSecondFatSector, 0, FatSector(), kDosWriteAttempts) &&
                 Dos720WithRetries(0, kFirstFatSector, 0, FatSector(), kDosWriteAttempts);
  if (written) {
    std::string zero(kDosSectorBytes, '\0');
    for (int s : {3, 4, 6, 7, 8, 9}) WriteDiskV(0, s, 0, zero.data());
    for (int s = 1; s <= 6; ++s) WriteDiskV(0, s, 1, zero.data());
  }
  CloseDisk();
  return written;
}

}  // namespace engine::disc
