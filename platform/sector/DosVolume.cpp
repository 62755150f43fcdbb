/*
 * Reads and writes files in the root folder of a FAT12 floppy through a DiscMedium. ReadLayout
 * checks the boot sector and loads the first FAT copy and the root folder into memory; lookups,
 * free-space counts and allocation then work on those copies. File data goes straight to the
 * medium through WriteLogical, while changes to the tables stay in memory until WriteTables writes
 * them all and flushes. Sectors are numbered from 0 across the disc and turned into cylinder, head
 * and sector only at the medium. Failures raise runtime errors.
 */
#include "DosVolume.h"

#include <algorithm>
#include <ctime>

#include "RuntimeError.h"
#include "Strings.h"

namespace sector {

namespace {

constexpr size_t kBytesPerSectorOffset = 11;
constexpr size_t kSectorsPerClusterOffset = 13;
constexpr size_t kReservedSectorsOffset = 14;
constexpr size_t kFatCountOffset = 16;
constexpr size_t kRootEntriesOffset = 17;
constexpr size_t kTotalSectorsOffset = 19;
constexpr size_t kSectorsPerFatOffset = 22;
constexpr size_t kSectorsPerTrackOffset = 24;
constexpr size_t kHeadsOffset = 26;
constexpr uint32_t kSectorBytes = 512;
constexpr uint8_t kSectorSizeCode = 2;

constexpr size_t kEntryBytes = 32;
constexpr size_t kNameBytes = 11;
constexpr size_t kAttributeOffset = 11;
constexpr size_t kTimeOffset = 22;
constexpr size_t kDateOffset = 24;
constexpr size_t kFirstClusterOffset = 26;
constexpr size_t kSizeOffset = 28;
constexpr uint8_t kEndOfFolder = 0x00;
constexpr uint8_t kDeletedEntry = 0xE5;
constexpr uint8_t kStandsForE5 = 0x05;
constexpr uint8_t kHidden = 0x02, kSystem = 0x04, kVolumeLabel = 0x08, kFolder = 0x10, kArchive = 0x20;
constexpr uint8_t kLongNamePiece = 0x0F;
constexpr uint16_t kFirstDataCluster = 2;
constexpr uint16_t kEndOfChain = 0xFFF;

// Numbers on the disc are little-endian. Going through uint8_t keeps a byte above 0x7F from being
// sign-extended into the upper bits.
uint32_t Word(const std::string& s, size_t at) {
  return static_cast<uint8_t>(s[at]) | static_cast<uint32_t>(static_cast<uint8_t>(s[at + 1])) << 8;
}
uint32_t DoubleWord(const std::string& s, size_t at) { return Word(s, at) | Word(s, at + 2) << 16; }
void PutWord(std::string& s, size_t at, uint32_t v) {
  s[at] = static_cast<char>(v & 0xFF);
  s[at + 1] = static_cast<char>((v >> 8) & 0xFF);
}
void PutDoubleWord(std::string& s, size_t at, uint32_t v) {
  PutWord(s, at, v & 0xFFFF);
  PutWord(s, at + 2, v >> 16);
}

[[noreturn]] void NotDos() { rt::Raise(rt::kDiskNotReady); }

std::string TrimBlanksRight(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The 11 bytes of a directory name for a plain name ("NAME.EXT").
std::string StoredName(const std::string& name) {
  // "read.me" is stored as "READ", four blanks, "ME" and one blank. The dot is not stored. resize
  // would also cut longer parts, so names are checked with RequirePlainName first.
  std::string upper = rt::UCase(name);
  size_t dot = upper.find('.');
  std::string base = upper.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : upper.substr(dot + 1);
  base.resize(8, ' ');
  ext.resize(3, ' ');
  return base + ext;
}

std::string ListedName(const std::string& stored) {
  std::string base = TrimBlanksRight(stored.substr(0, 8));
  std::string ext = TrimBlanksRight(stored.substr(8, 3));
  // A first byte of 0xE5 marks a deleted entry, so a name that really begins with that character
  // is kept on the disc with 0x05 in its place.
  if (!base.empty() && static_cast<uint8_t>(base[0]) == kStandsForE5) base[0] = static_cast<char>(kDeletedEntry);
  return ext.empty() ? base : base + "." + ext;
}

// A root entry for a file written now: an archive with the time of day.
std::string NewEntry(const std::string& name, uint16_t firstCluster, uint32_t size) {
  std::string entry(kEntryBytes, '\0');
  entry.replace(0, kNameBytes, StoredName(name));
  entry[kAttributeOffset] = static_cast<char>(kArchive);
  std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  // Hours, minutes and seconds share 16 bits, which leaves five for the seconds; they are halved,
  // so 31 is stored as 15 and reads back as 30.
  PutWord(entry, kTimeOffset, static_cast<uint32_t>(t.tm_hour << 11 | t.tm_min << 5 | t.tm_sec / 2));
  // The stored year counts from 1980 and tm_year from 1900, so a tm_year of 100 is stored as 20.
  // tm_mon starts at 0, the stored month at 1.
  PutWord(entry, kDateOffset, static_cast<uint32_t>((t.tm_year - 80) << 9 | (t.tm_mon + 1) << 5 | t.tm_mday));
  PutWord(entry, kFirstClusterOffset, firstCluster);
  PutDoubleWord(entry, kSizeOffset, size);
  return entry;
}

void RequirePlainName(const std::string& name) {
  if (!IsPlainDosName(name)) rt::Raise(rt::kBadFileNameOrNumber);
}

}  // namespace

// False for a hidden or system file too, although Find and ReadFile do accept those.
bool DosFileEntry::IsNormalFile() const {
  return (attributes & (kHidden | kSystem | kVolumeLabel | kFolder)) == 0;
}

bool IsPlainDosName(const std::string& name) {
  static const std::string kForbidden = "\"*+,/:;<=>?[\\]|";
  size_t dot = name.find('.');
  std::string base = name.substr(0, dot);
  std::string ext = dot == std::string::npos ? "" : name.substr(dot + 1);
  // The split is at the first dot, so a second dot ends up in the extension and is refused.
  // "NAME." passes with an empty extension, ".EXT" fails for want of a base.
  if (base.empty() || base.size() > 8 || ext.size() > 3 || ext.find('.') != std::string::npos) return false;
  for (char c : base + ext)
    if (static_cast<uint8_t>(c) <= 0x20 || kForbidden.find(c) != std::string::npos) return false;
  return true;
}

// "a:\X.TXT" gives drive 0 and "X.TXT"; "A:" alone gives an empty rest. One leading separator is
// dropped and the rest is not checked here; a folder path fails later, in RequirePlainName.
std::optional<DrivePath> ParseDrivePath(const std::string& path) {
  if (path.size() < 2 || path[1] != ':') return std::nullopt;
  char letter = static_cast<char>(rt::UCase(path.substr(0, 1))[0]);
  if (letter < 'A' || letter > 'Z') return std::nullopt;
  std::string rest = path.substr(2);
  if (!rest.empty() && (rest[0] == '\\' || rest[0] == '/')) rest.erase(0, 1);
  return DrivePath{static_cast<uint8_t>(letter - 'A'), rest};
}

DosVolume::DosVolume(DiscMedium& medium) : medium_(medium) { ReadLayout(); }

void DosVolume::ReadLayout() {
  std::optional<TrackLayout> first = medium_.LayoutOf(0, 0);
  if (!first || first->sizeCode != kSectorSizeCode) NotDos();
  // The density found on the first track is used for every later sector request on this volume.
  density_ = first->density;
  std::string boot;
  if (medium_.ReadSector({0, 0, 1, kSectorSizeCode, density_}, boot) != MediumStatus::Done) NotDos();
  bytesPerSector_ = Word(boot, kBytesPerSectorOffset);
  sectorsPerCluster_ = static_cast<uint8_t>(boot[kSectorsPerClusterOffset]);
  reservedSectors_ = Word(boot, kReservedSectorsOffset);
  fatCount_ = static_cast<uint8_t>(boot[kFatCountOffset]);
  rootEntries_ = Word(boot, kRootEntriesOffset);
  totalSectors_ = Word(boot, kTotalSectorsOffset);
  sectorsPerFat_ = Word(boot, kSectorsPerFatOffset);
  sectorsPerTrack_ = Word(boot, kSectorsPerTrackOffset);
  heads_ = Word(boot, kHeadsOffset);
  // These limits protect the arithmetic that follows: the sector counts are divisors, and 16 root
  // entries of 32 bytes fill exactly one sector. At most 84 cylinders also means that cylinder,
  // head and sector numbers fit the one-byte fields of a request.
  bool sane = bytesPerSector_ == kSectorBytes && sectorsPerCluster_ >= 1 && sectorsPerCluster_ <= 64 &&
              reservedSectors_ >= 1 && fatCount_ >= 1 && fatCount_ <= 2 && rootEntries_ >= 16 &&
              rootEntries_ % 16 == 0 && rootEntries_ <= 1024 && sectorsPerFat_ >= 1 && sectorsPerFat_ <= 12 &&
              sectorsPerTrack_ >= 1 && sectorsPerTrack_ <= 36 && heads_ >= 1 && heads_ <= 2 &&
              totalSectors_ <= 84 * heads_ * sectorsPerTrack_;
  // For a disc of 2880 sectors with 1 reserved, 2 FATs of 9 sectors and 224 root entries, the root
  // takes 14 sectors, the data starts at 1 + 18 + 14 = 33, and clusters of one sector number 2847.
  uint32_t rootSectors = rootEntries_ * kEntryBytes / kSectorBytes;
  uint32_t dataStart = reservedSectors_ + fatCount_ * sectorsPerFat_ + rootSectors;
  // The subtraction below is unsigned, so a total that does not reach past the tables must be
  // refused before it.
  if (!sane || totalSectors_ <= dataStart) NotDos();
  clusterCount_ = (totalSectors_ - dataStart) / sectorsPerCluster_;
  // FAT12 holds 1.5 bytes a cluster; a table too small for its clusters is no FAT12.
  if (clusterCount_ == 0 || clusterCount_ >= 4085 || (clusterCount_ + 2) * 3 / 2 > sectorsPerFat_ * kSectorBytes)
    NotDos();
  fat_.clear();
  for (uint32_t s = 0; s < sectorsPerFat_; ++s) fat_ += ReadLogical(reservedSectors_ + s);
  root_.clear();
  for (uint32_t s = 0; s < rootSectors; ++s) root_ += ReadLogical(reservedSectors_ + fatCount_ * sectorsPerFat_ + s);
  LoadEntries();
}

void DosVolume::LoadEntries() {
  entries_.clear();
  entrySlots_.clear();
  for (size_t slot = 0; slot < rootEntries_; ++slot) {
    size_t at = slot * kEntryBytes;
    uint8_t first = static_cast<uint8_t>(root_[at]);
    // The end mark closes the list: whatever stands in later slots is not looked at.
    if (first == kEndOfFolder) break;
    uint8_t attributes = static_cast<uint8_t>(root_[at + kAttributeOffset]);
    // A long-name piece has the label bit set too, so it is recognised by the whole attribute
    // value, not by one bit. Folders, labels and hidden files stay in the list with their
    // attributes.
    if (first == kDeletedEntry || attributes == kLongNamePiece) continue;
    DosFileEntry entry{ListedName(root_.substr(at, kNameBytes)), DoubleWord(root_, at + kSizeOffset), attributes};
    entries_.push_back(entry);
    // entrySlots_ runs parallel to entries_: skipped slots make the positions differ, and writes
    // need the slot in root_.
    entrySlots_.push_back(static_cast<int>(slot));
  }
}

std::string DosVolume::ReadLogical(uint32_t sector) {
  // With 18 sectors a track and 2 heads, sector 33 is on side 1, so cylinder 0, head 1, and 33 %
  // 18 + 1 = sector 16. Sector IDs count from 1.
  uint32_t side = sector / sectorsPerTrack_;
  SectorRequest r{static_cast<uint8_t>(side / heads_), static_cast<uint8_t>(side % heads_),
                  static_cast<uint8_t>(sector % sectorsPerTrack_ + 1), kSectorSizeCode, density_};
  std::string bytes;
  MediumStatus status = medium_.ReadSector(r, bytes);
  if (status == MediumStatus::NotReady) rt::Raise(rt::kDiskNotReady);
  if (status != MediumStatus::Done) rt::Raise(rt::kDeviceIoError);
  return bytes;
}

void DosVolume::WriteLogical(uint32_t sector, const std::string& bytes) {
  uint32_t side = sector / sectorsPerTrack_;
  SectorRequest r{static_cast<uint8_t>(side / heads_), static_cast<uint8_t>(side % heads_),
                  static_cast<uint8_t>(sector % sectorsPerTrack_ + 1), kSectorSizeCode, density_};
  MediumStatus status = medium_.WriteSector(r, bytes);
  if (status == MediumStatus::WriteProtected) rt::Raise(rt::kPermissionDenied);
  if (status == MediumStatus::NotReady) rt::Raise(rt::kDiskNotReady);
  if (status != MediumStatus::Done) rt::Raise(rt::kDeviceIoError);
}

// Two entries share three bytes. With 03 40 00 at offset 3, cluster 2 reads 0x4003 and keeps the
// low 12 bits, 0x003; cluster 3 reads 0x0040 from offset 4 and shifts it to 0x004.
uint16_t DosVolume::FatEntry(uint16_t cluster) const {
  size_t at = cluster * 3u / 2u;
  uint32_t pair = Word(fat_, at);
  return static_cast<uint16_t>(cluster % 2 ? pair >> 4 : pair & 0xFFF);
}

void DosVolume::SetFatEntry(uint16_t cluster, uint16_t value) {
  size_t at = cluster * 3u / 2u;
  uint32_t pair = Word(fat_, at);
  // The other four bits of the pair belong to the neighbouring cluster's entry and must be kept.
  pair = cluster % 2 ? (pair & 0x000F) | (value << 4) : (pair & 0xF000) | (value & 0xFFF);
  PutWord(fat_, at, pair);
}

// The clusters of a file; a chain that leaves the disc or loops is cut there.
std::vector<uint16_t> DosVolume::ChainOf(uint16_t first) const {
  std::vector<uint16_t> chain;
  std::vector<bool> seen(clusterCount_ + kFirstDataCluster, false);
  // Clusters are numbered from 2, and clusterCount_ is below 4085, so the end marks from 0xFF8 up
  // lie outside the range and stop the walk. So does 0, which an empty file has as its first
  // cluster.
  for (uint16_t c = first; c >= kFirstDataCluster && c < clusterCount_ + kFirstDataCluster && !seen[c];
       c = FatEntry(c)) {
    seen[c] = true;
    chain.push_back(c);
  }
  return chain;
}

// Gives the slot in root_, not the index in entries_; -1 when no file has the name. Folders and
// volume labels are passed over.
int DosVolume::SlotOf(const std::string& name) const {
  for (size_t i = 0; i < entries_.size(); ++i)
    if (rt::EqualsNoCase(entries_[i].name, name) && !(entries_[i].attributes & (kFolder | kVolumeLabel)))
      return entrySlots_[i];
  return -1;
}

std::optional<DosFileEntry> DosVolume::Find(const std::string& name) const {
  for (const DosFileEntry& e : entries_)
    if (rt::EqualsNoCase(e.name, name) && !(e.attributes & (kFolder | kVolumeLabel))) return e;
  return std::nullopt;
}

std::string DosVolume::ReadFile(const std::string& name, size_t maxBytes) {
  RequirePlainName(name);
  int slot = SlotOf(name);
  if (slot < 0) rt::Raise(rt::kFileNotFound);
  size_t at = static_cast<size_t>(slot) * kEntryBytes;
  // The limit cuts the result without an error, and the loop stops once enough is read, so later
  // clusters of a large file are not touched.
  size_t size = std::min<size_t>(DoubleWord(root_, at + kSizeOffset), maxBytes);
  uint32_t dataStart = reservedSectors_ + fatCount_ * sectorsPerFat_ + rootEntries_ * kEntryBytes / kSectorBytes;
  std::string bytes;
  for (uint16_t cluster : ChainOf(static_cast<uint16_t>(Word(root_, at + kFirstClusterOffset)))) {
    if (bytes.size() >= size) break;
    for (uint32_t s = 0; s < sectorsPerCluster_; ++s)
      bytes += ReadLogical(dataStart + (cluster - kFirstDataCluster) * sectorsPerCluster_ + s);
  }
  // A chain shorter than the size the entry gives: the file is damaged.
  if (bytes.size() < size) rt::Raise(rt::kDeviceIoError);
  // Data comes in whole clusters; the tail beyond the file's size is dropped.
  bytes.resize(size);
  return bytes;
}

uint32_t DosVolume::FreeBytes() const {
  uint32_t free = 0;
  // A FAT entry of 0 means a free cluster. Clusters marked bad or in use have other values and are
  // not counted.
  for (uint16_t c = kFirstDataCluster; c < clusterCount_ + kFirstDataCluster; ++c)
    if (FatEntry(c) == 0) ++free;
  return free * sectorsPerCluster_ * kSectorBytes;
}

void DosVolume::WriteTables() {
  // Each FAT copy gets the same contents, since only the first was read.
  for (uint32_t copy = 0; copy < fatCount_; ++copy)
    for (uint32_t s = 0; s < sectorsPerFat_; ++s)
      WriteLogical(reservedSectors_ + copy * sectorsPerFat_ + s, fat_.substr(s * kSectorBytes, kSectorBytes));
  uint32_t rootStart = reservedSectors_ + fatCount_ * sectorsPerFat_;
  for (uint32_t s = 0; s < rootEntries_ * kEntryBytes / kSectorBytes; ++s)
    WriteLogical(rootStart + s, root_.substr(s * kSectorBytes, kSectorBytes));
  if (medium_.Flush() != MediumStatus::Done) rt::Raise(rt::kDeviceIoError, "Disc not saved: " + medium_.FailureText());
  // Reached only after a successful flush. It brings entries_ and entrySlots_ back in line with
  // the changed root_.
  LoadEntries();
}

// Takes the lowest free clusters and may return fewer than asked for, so the caller has to compare
// the count. Nothing is marked as used until WriteChain links them.
std::vector<uint16_t> DosVolume::FreeClusters(size_t needed) const {
  std::vector<uint16_t> free;
  for (uint16_t c = kFirstDataCluster; c < clusterCount_ + kFirstDataCluster && free.size() < needed; ++c)
    if (FatEntry(c) == 0) free.push_back(c);
  return free;
}

// Takes the first slot that is deleted or past the end mark. The root folder has a fixed size, so
// -1 is possible while clusters are still free.
int DosVolume::FreeSlot() const {
  for (size_t s = 0; s < rootEntries_; ++s) {
    uint8_t first = static_cast<uint8_t>(root_[s * kEntryBytes]);
    if (first == kEndOfFolder || first == kDeletedEntry) return static_cast<int>(s);
  }
  return -1;
}

// Writes the data and links the clusters in the FAT in memory; the caller must still call
// WriteTables. 1300 bytes in clusters of one sector take three, the last holding 276 bytes and 236
// zeros. No clusters means nothing is written.
void DosVolume::WriteChain(const std::vector<uint16_t>& clusters, const std::string& bytes) {
  uint32_t clusterBytes = sectorsPerCluster_ * kSectorBytes;
  uint32_t dataStart = reservedSectors_ + fatCount_ * sectorsPerFat_ + rootEntries_ * kEntryBytes / kSectorBytes;
  for (size_t i = 0; i < clusters.size(); ++i) {
    for (uint32_t s = 0; s < sectorsPerCluster_; ++s) {
      size_t from = i * clusterBytes + s * kSectorBytes;
      std::string sector = from < bytes.size() ? bytes.substr(from, kSectorBytes) : std::string();
      sector.resize(kSectorBytes, '\0');
      WriteLogical(dataStart + (clusters[i] - kFirstDataCluster) * sectorsPerCluster_ + s, sector);
    }
    SetFatEntry(clusters[i], i + 1 < clusters.size() ? clusters[i + 1] : kEndOfChain);
  }
}

void DosVolume::WriteFile(const std::string& name, const std::string& bytes) {
  RequirePlainName(name);
  uint32_t clusterBytes = sectorsPerCluster_ * kSectorBytes;
  // Rounds up: 0 bytes need no cluster, 512 need one and 513 need two when a cluster is one
  // sector.
  size_t needed = (bytes.size() + clusterBytes - 1) / clusterBytes;
  int slot = SlotOf(name);
  std::vector<uint16_t> old;
  if (slot >= 0)
    old = ChainOf(static_cast<uint16_t>(Word(root_, static_cast<size_t>(slot) * kEntryBytes + kFirstClusterOffset)));
  std::vector<uint16_t> free = FreeClusters(needed);
  // The old copy stays until the new one is written, unless only its room makes the new one fit.
  if (free.size() < needed) {
    // Raised before anything has changed, in memory or on the disc.
    if (free.size() + old.size() < needed) rt::Raise(rt::kDiskFull);
    for (uint16_t c : old) SetFatEntry(c, 0);
    // Without this, the loop after WriteChain would free the old clusters a second time, although
    // the new file may now occupy them.
    old.clear();
    free = FreeClusters(needed);
  }
  if (slot < 0) slot = FreeSlot();
  // Without a slot there was no old file either, so no cluster has been freed or written when this
  // raises.
  if (slot < 0) rt::Raise(rt::kDiskFull);
  WriteChain(free, bytes);
  // Freed only after the new chain was written, so the new data did not land on the old copy's
  // clusters.
  for (uint16_t c : old) SetFatEntry(c, 0);
  // The whole entry is replaced, so a file that was hidden or read-only becomes a plain archive
  // file. An empty file gets first cluster 0.
  root_.replace(static_cast<size_t>(slot) * kEntryBytes, kEntryBytes,
                NewEntry(name, free.empty() ? 0 : free[0], static_cast<uint32_t>(bytes.size())));
  WriteTables();
}

void DosVolume::DeleteFile(const std::string& name) {
  RequirePlainName(name);
  int slot = SlotOf(name);
  if (slot < 0) rt::Raise(rt::kFileNotFound);
  size_t at = static_cast<size_t>(slot) * kEntryBytes;
  // ChainOf collects the whole chain before the first entry is cleared; clearing while walking
  // would lose the link to the next cluster.
  for (uint16_t c : ChainOf(static_cast<uint16_t>(Word(root_, at + kFirstClusterOffset)))) SetFatEntry(c, 0);
  // Only the first byte of the name changes. The slot becomes free for FreeSlot, and the file's
  // data sectors are not overwritten.
  root_[at] = static_cast<char>(kDeletedEntry);
  WriteTables();
}

}  // namespace sector
