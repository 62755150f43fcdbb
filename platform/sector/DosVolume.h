#pragma once
// The DOS file system of a floppy medium (FAT12, root folder only), as the
// system's own floppy driver would give it: list the root folder, read,
// write and delete files in it. Machines read only the root of their discs,
// so folders are neither listed nor entered.
//
// Failures raise the runtime's errors: 71 no disc or no DOS file system on
// it, 53 no such file, 52 a name that is no plain 8.3 name of the root, 61
// disc full, 70 write-protected, 57 a sector that could not be read or
// written.
#include <cstdint>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "DiscMedium.h"

namespace sector {

struct DosFileEntry {
  std::string name;  // "NAME.EXT", or "NAME" without an extension, as stored (bytes kept)
  uint32_t size = 0;
  uint8_t attributes = 0;
  bool IsNormalFile() const;  // no folder, volume label, hidden or system file
};

class DosVolume {
 public:
  explicit DosVolume(DiscMedium& medium);  // reads the boot sector, the FAT and the root folder

  const std::vector<DosFileEntry>& RootEntries() const { return entries_; }
  std::optional<DosFileEntry> Find(const std::string& name) const;  // without regard to case
  // The file's bytes, or only its first `maxBytes`.
  std::string ReadFile(const std::string& name, size_t maxBytes = SIZE_MAX);
  // Creates or replaces the file; a disc without room for it is left as it was.
  void WriteFile(const std::string& name, const std::string& bytes);
  void DeleteFile(const std::string& name);
  uint32_t FreeBytes() const;

 private:
  void ReadLayout();
  std::string ReadLogical(uint32_t sector);
  void WriteLogical(uint32_t sector, const std::string& bytes);
  uint16_t FatEntry(uint16_t cluster) const;
  void SetFatEntry(uint16_t cluster, uint16_t value);
  std::vector<uint16_t> ChainOf(uint16_t first) const;
  int SlotOf(const std::string& name) const;
  // Up to `needed` free clusters, lowest first.
  std::vector<uint16_t> FreeClusters(size_t needed) const;
  // The first root slot that is free or deleted; -1 when the root is full.
  int FreeSlot() const;
  // Writes `bytes` into the clusters and chains them in order.
  void WriteChain(const std::vector<uint16_t>& clusters, const std::string& bytes);
  void WriteTables();
  void LoadEntries();

  DiscMedium& medium_;
  Density density_ = Density::Double;
  uint32_t bytesPerSector_ = 512, sectorsPerCluster_ = 1, reservedSectors_ = 1, fatCount_ = 2;
  uint32_t rootEntries_ = 112, sectorsPerFat_ = 3, sectorsPerTrack_ = 9, heads_ = 2, totalSectors_ = 1440;
  uint32_t clusterCount_ = 0;
  std::string fat_;
  std::string root_;
  std::vector<DosFileEntry> entries_;
  std::vector<int> entrySlots_;
};

// "A:\NAME.EXT" (or with "/"): the drive number (0 = A:) and the name; nothing
// for a path that does not begin with a drive letter and a colon.
struct DrivePath {
  uint8_t drive = 0;
  std::string name;
};
std::optional<DrivePath> ParseDrivePath(const std::string& path);
// A plain 8.3 name of the root folder: no folder, no "..", no wildcard.
bool IsPlainDosName(const std::string& name);

}  // namespace sector
