#include <optional>
#include <set>
#include <string>
#include <vector>

#include "DiscBytes.h"
#include "DiscResults.h"
#include "DiscState.h"
#include "DiscTransfer.h"
#include "Hooks.h"
#include "MachineDiscs.h"
#include "Numbers.h"
#include "RuntimeError.h"
#include "SectorAccess.h"
#include "Strings.h"

// ZSK discs: 640 clusters of 1024 bytes linked through a cluster chain on
// track 0, a design table in the cluster the chain names, DSZ records.
namespace engine::disc {

namespace {

constexpr uint8_t kLabelSector = 11;
constexpr uint8_t kFirstChainSector = 12;
constexpr int kChainSectors = 5;
constexpr int kChainFailures = 3;
constexpr int kClusterReadAttempts = 4;
constexpr int kClusterWriteAttempts = 3;
constexpr int kLabelAttempts = 3;
constexpr size_t kPieceBytes = 256;
constexpr size_t kClusterBytes = 1024;
constexpr int kSectorsPerCluster = 4;
constexpr int kFirstDesignCluster = 9;
constexpr int kLastCluster = 639;
constexpr size_t kFreeCountWord = 0;
constexpr size_t kFirstFreeWord = 1;
constexpr size_t kTableClusterWord = 4;
constexpr size_t kTableBytes = 1024;
constexpr size_t kPointersOffset = 4;
constexpr size_t kRecordBytes = 20;
constexpr size_t kMostDesigns = 46;
constexpr size_t kFileHeaderBytes = 512;
constexpr size_t kFirstPieceRecords = kPieceBytes - 2;
constexpr int16_t kDszCode = 2;
constexpr long long kStitchesPerCluster = 333;

int ChainWord(const std::string& chain, int n) { return UnsignedWordAt(chain, static_cast<size_t>(n) * 2); }
void SetChainWord(std::string& chain, int n, int value) { SetWordAt(chain, static_cast<size_t>(n) * 2, value); }
bool IsDesignCluster(int n) { return n >= kFirstDesignCluster && n <= kLastCluster; }

uint8_t TrackOf(int cluster) { return static_cast<uint8_t>(cluster / 8); }
uint8_t HeadOf(int cluster) { return static_cast<uint8_t>((cluster / 4) % 2); }
uint8_t FirstSectorOf(int cluster) { return static_cast<uint8_t>((cluster % 4) * 4 + 1); }

std::string ReadChain() {
  SectorBuffer& b = Disc().sectorBuffer;
  b.track = 0;
  b.head = 0;
  std::string chain;
  int failures = 0;
  for (int s = 0; s < kChainSectors;) {
    b.sector = static_cast<uint8_t>(kFirstChainSector + s);
    if (ReadBufferSector(1)) {
      chain += b.buffer.substr(0, kPieceBytes);
      ++s;
    } else if (++failures == kChainFailures) {
      return {};
    }
  }
  return chain;
}

bool WriteChain(const std::string& chain) {
  SectorBuffer& b = Disc().sectorBuffer;
  b.track = 0;
  b.head = 0;
  int failures = 0;
  for (int s = 0; s < kChainSectors;) {
    b.sector = static_cast<uint8_t>(kFirstChainSector + s);
    b.buffer.replace(0, kPieceBytes, chain.substr(static_cast<size_t>(s) * kPieceBytes, kPieceBytes));
    if (WriteBufferSector(1)) ++s;
    else if (++failures == kChainFailures) return false;
  }
  return true;
}

// A cluster's sectors, started again from its first after a failure.
std::string ReadCluster(int cluster) {
  if (cluster < 0 || cluster > kLastCluster) return {};
  SectorBuffer& b = Disc().sectorBuffer;
  b.track = TrackOf(cluster);
  b.head = HeadOf(cluster);
  for (int attempt = 0; attempt < kClusterReadAttempts; ++attempt) {
    std::string bytes;
    for (int s = 0; s < kSectorsPerCluster; ++s) {
      b.sector = static_cast<uint8_t>(FirstSectorOf(cluster) + s);
      if (!ReadBufferSector(1)) break;
      bytes += b.buffer.substr(0, kPieceBytes);
    }
    if (bytes.size() == kClusterBytes) return bytes;
  }
  return {};
}

bool WriteCluster(const std::string& text, int cluster) {
  if (cluster < 0 || cluster > kLastCluster) return false;
  SectorBuffer& b = Disc().sectorBuffer;
  b.track = TrackOf(cluster);
  b.head = HeadOf(cluster);
  for (int attempt = 0; attempt < kClusterWriteAttempts; ++attempt) {
    bool written = true;
    for (int s = 0; s < kSectorsPerCluster && written; ++s) {
      b.sector = static_cast<uint8_t>(FirstSectorOf(cluster) + s);
      b.buffer.replace(0, kPieceBytes, text.substr(static_cast<size_t>(s) * kPieceBytes, kPieceBytes));
      written = WriteBufferSector(1);
    }
    if (written) return true;
  }
  return false;
}

struct ZskRecord {
  int number = 0;
  int clusters = 0;
  int first = 0;
  int last = 0;
};

// The designs of the table in pointer order; the walk stops at a pointer of
// 0, one past the table, or a design number of 0.
std::vector<ZskRecord> RecordsOf(const std::string& table) {
  std::vector<ZskRecord> records;
  for (size_t at = kPointersOffset; at + 2 <= kTableBytes; at += 2) {
    int pointer = UnsignedWordAt(table, at);
    if (pointer == 0 || pointer > static_cast<int>(kTableBytes)) break;
    size_t record = static_cast<size_t>(pointer) + 2;
    if (record + 8 > kTableBytes) break;
    ZskRecord r{UnsignedWordAt(table, record), UnsignedWordAt(table, record + 2), UnsignedWordAt(table, record + 4),
                UnsignedWordAt(table, record + 6)};
    if (r.number == 0) break;
    records.push_back(r);
  }
  return records;
}

std::string BuildTable(const std::string& old, const std::vector<ZskRecord>& records) {
  size_t n = records.size();
  std::string table = old.substr(0, 2);
  table += WordBytes(static_cast<int>(6 + 22 * n));
  for (size_t i = 0; i < n; ++i) table += WordBytes(static_cast<int>(6 + 2 * n + 20 * i));
  table += std::string(4, '\0');
  for (const ZskRecord& r : records) {
    table += WordBytes(r.number) + WordBytes(r.clusters) + WordBytes(r.first) + WordBytes(r.last);
    table += std::string(12, '\0');
  }
  table.resize(kTableBytes, '\0');
  return table;
}

std::string NameOf(const ZskRecord& r) {
  std::string name = std::to_string(r.number);
  name.resize(12, ' ');
  return name;
}

void PublishEntries(const std::vector<ZskRecord>& records) {
  DiscListing& l = Disc().listing;
  for (size_t i = 0; i < records.size(); ++i) {
    ListingEntry& e = l.entries[i + 1];
    e = {};
    e.name = NameOf(records[i]);
    e.sizeText = " " + std::to_string(records[i].clusters);
    e.clusterCount = static_cast<int16_t>(records[i].clusters);
    e.firstCluster = WordBytes(records[i].first);
    e.lastCluster = WordBytes(records[i].last);
  }
  l.entryCount = static_cast<int>(records.size());
}

// The table's cluster, or -1 when the chain names none a disc has.
int TableCluster(const std::string& chain) {
  int cluster = ChainWord(chain, kTableClusterWord);
  return cluster <= kLastCluster ? cluster : -1;
}

// Where a piece of records ends: the bytes to keep and whether to add the end
// byte 90; nothing when the records go on.
struct PieceEnd {
  size_t keep;
  bool addEnd;
};
std::optional<PieceEnd> EndOf(const std::string& piece) {
  bool holds91 = piece.find('\x91') != std::string::npos;
  if (size_t at = piece.find('\x90'); at != std::string::npos) return PieceEnd{at + 1, false};
  if (holds91) return PieceEnd{piece.find('\x91'), true};
  if (size_t at = piece.find(std::string(3, '\0')); at != std::string::npos) return PieceEnd{at, false};
  if (size_t at = piece.find('\xF1'); at != std::string::npos) return PieceEnd{at + 1, false};
  return std::nullopt;
}

// A piece of records ends where a run of six zero bytes begins, with the
// DSZ end (00 00 F1) unless an end byte F1 or 90 is already there.
std::string EndAtZeroRunWithDszEnd(std::string piece) {
  size_t run = piece.find(std::string(6, '\0'));
  if (run == std::string::npos) return piece;
  piece.resize(run);
  if (piece.find('\xF1') == std::string::npos && piece.find('\x90') == std::string::npos)
    piece += std::string("\0\0\xF1", 3);
  piece.resize(kPieceBytes, '\0');
  return piece;
}

// The chain and the design table a listing, read or write starts from.
struct ZskDirectory {
  std::string chain;
  int tableCluster = -1;
  std::string table;
};
// Nothing when the chain does not read, names no table cluster a disc has,
// or the table does not read.
std::optional<ZskDirectory> ReadDirectory() {
  ZskDirectory directory;
  directory.chain = ReadChain();
  if (directory.chain.empty() || TableCluster(directory.chain) < 0) return std::nullopt;
  directory.tableCluster = TableCluster(directory.chain);
  directory.table = ReadCluster(directory.tableCluster);
  if (directory.table.empty()) return std::nullopt;
  return directory;
}

// The first design that is the one listed as `remembered` or stands at
// `position` (from 1).
std::optional<ZskRecord> DesignAsked(const std::vector<ZskRecord>& records, const std::string& remembered,
                                     int32_t position) {
  for (size_t i = 0; i < records.size(); ++i)
    if ((!remembered.empty() && NameOf(records[i]) == remembered) || static_cast<int32_t>(i + 1) == position)
      return records[i];
  return std::nullopt;
}

// Whether the first sector of a cluster reads at all.
bool FirstSectorReads(int cluster) {
  SectorBuffer& b = Disc().sectorBuffer;
  b.track = TrackOf(cluster);
  b.head = HeadOf(cluster);
  b.sector = FirstSectorOf(cluster);
  return ReadBufferSector(1);
}

// The records of the design from cluster `first` on along the chain, up to
// and with its end byte 90; nothing when a track side failed or the chain
// ends first.
std::optional<std::string> ReadRecords(const std::string& chain, int first) {
  std::string bytes;
  std::set<int> seen;
  std::optional<std::pair<uint8_t, uint8_t>> sideRead;
  TrackTexts texts;
  bool firstPiece = true;
  // The chain is outside input: a word outside the design clusters or a
  // cluster met before ends the walk as a damaged design.
  for (int cluster = first; IsDesignCluster(cluster) && seen.insert(cluster).second;
       cluster = ChainWord(chain, cluster)) {
    std::pair<uint8_t, uint8_t> side{TrackOf(cluster), HeadOf(cluster)};
    if (sideRead != side) {
      if (!ReadTrackSectors(side.first, side.second, texts)) return std::nullopt;
      sideRead = side;
    }
    for (int s = 0; s < kSectorsPerCluster; ++s) {
      std::string piece = texts[static_cast<size_t>(FirstSectorOf(cluster) + s)];
      if (firstPiece) {
        piece = piece.substr(2);
        firstPiece = false;
      }
      if (std::optional<PieceEnd> end = EndOf(piece)) {
        bytes += piece.substr(0, end->keep);
        if (end->addEnd) bytes += '\x90';
        return bytes;
      }
      bytes += piece;
    }
  }
  return std::nullopt;
}

int16_t ReadDesign(ModuleState& m, int32_t position, const std::string& destName) {
  ResetSectorBuffer();
  std::string remembered = ListedNameAt(position);
  SelectMachineTable();
  std::optional<ZskDirectory> directory = ReadDirectory();
  if (!directory) return kDiscFailed;
  std::vector<ZskRecord> records = RecordsOf(directory->table);
  PublishEntries(records);
  std::optional<ZskRecord> design = DesignAsked(records, remembered, position);
  if (!design) return kNoDesignThere;
  if (!IsDesignCluster(design->first) || !FirstSectorReads(design->first)) return kDiscFailed;

  TempFileGuard temp(m);
  std::optional<std::string> bytes = ReadRecords(directory->chain, design->first);
  if (!bytes) return kDiscFailed;
  return ConvertFromDisc(m, *bytes, DiscTextHeader(destName, "ZSK", 0, 0, 0, 0), kDszCode, destName);
}

// Whether track 0 carries the ZSK label a write needs.
bool HoldsZskLabel() {
  SectorBuffer& b = Disc().sectorBuffer;
  b.track = 0;
  b.head = 0;
  b.sector = kLabelSector;
  return ReadBufferSector(kLabelAttempts) && b.buffer.compare(0, 3, "ZSK") == 0;
}

// The free clusters a design file of `length` bytes takes, in chain order;
// nothing when the free room or the free chain is too short. The free chain
// must hold every cluster the design needs before one is written.
std::optional<std::vector<int>> FreeClustersFor(const std::string& chain, long long length) {
  if (static_cast<long long>(ChainWord(chain, kFreeCountWord)) * 1024 < length) return std::nullopt;
  long long piecesNeeded = PiecesForDesign(length, kFirstPieceRecords);
  long long clustersNeeded = (piecesNeeded + kSectorsPerCluster - 1) / kSectorsPerCluster;
  std::vector<int> clusters;
  std::set<int> seen;
  for (int c = ChainWord(chain, kFirstFreeWord);
       static_cast<long long>(clusters.size()) < clustersNeeded && IsDesignCluster(c) && seen.insert(c).second;
       c = ChainWord(chain, c))
    clusters.push_back(c);
  if (static_cast<long long>(clusters.size()) < clustersNeeded) return std::nullopt;
  return clusters;
}

// Lays the design file down in `clusters`; the number of clusters it used,
// or nothing when a track side could not be written.
std::optional<size_t> WriteClusters(const std::string& file, const std::vector<int>& clusters) {
  // The first piece starts with two zero bytes before its records.
  std::string firstPiece = std::string(2, '\0') + file.substr(kFileHeaderBytes, kFirstPieceRecords);
  firstPiece.resize(kPieceBytes, '\0');
  DesignPieces pieces(file, EndAtZeroRunWithDszEnd(firstPiece), kFileHeaderBytes + kFirstPieceRecords,
                      EndAtZeroRunWithDszEnd);
  std::optional<std::pair<uint8_t, uint8_t>> side;
  TrackTexts collected;
  bool done = false;
  size_t used = 0;
  for (int cluster : clusters) {
    ++used;
    for (int s = 0; s < kSectorsPerCluster; ++s) {
      std::string piece = pieces.Next();
      std::pair<uint8_t, uint8_t> here{TrackOf(cluster), HeadOf(cluster)};
      if (side && *side != here && !WriteTrackSectors(side->first, side->second, collected)) return std::nullopt;
      side = here;
      collected[static_cast<size_t>(FirstSectorOf(cluster) + s)] = piece;
      if (pieces.AtEnd()) {
        done = true;
        break;
      }
    }
    if (done) break;
  }
  if (side && !WriteTrackSectors(side->first, side->second, collected)) return std::nullopt;
  return used;
}

// Takes the first `used` free clusters out of the free chain: the last of
// them ends the design's own chain.
void TakeFreeClusters(std::string& chain, int last, size_t used) {
  int next = ChainWord(chain, last);
  SetChainWord(chain, last, 0);
  SetChainWord(chain, kFreeCountWord, ChainWord(chain, kFreeCountWord) - static_cast<int>(used));
  SetChainWord(chain, kFirstFreeWord, next);
}

}  // namespace

int16_t ReadZskDirectory() {
  StartMachineListing(kZskDisc);
  DiscState& d = Disc();
  std::optional<ZskDirectory> directory = ReadDirectory();
  if (!directory) return kDiscFailed;
  const std::string& chain = directory->chain;
  const std::string& table = directory->table;
  d.listing.zskChain = chain;
  d.listing.zskTable = table;
  d.listing.zskTableCluster = static_cast<int16_t>(directory->tableCluster);
  d.listing.zskFirstFreeCluster = static_cast<int16_t>(ChainWord(chain, kFirstFreeWord));
  std::vector<ZskRecord> records = RecordsOf(table);
  PublishEntries(records);
  // An empty disc shows its free room too: a fresh disc is all free room.
  SetFreeRoom(ChainWord(chain, kFreeCountWord) * static_cast<int32_t>(kClusterBytes));
  if (records.empty()) return kNoDesignListed;
  d.format = "ZSK (Zangs)";
  for (size_t i = 0; i < records.size(); ++i)
    d.files += MachineListingEntry(d.listing.entries[i + 1].name, d.listing.entries[i + 1].sizeText,
                                   records[i].clusters * kStitchesPerCluster);
  d.listingFreshFor = kZskDisc;
  return kDiscDone;
}

int16_t ReadZskDesign(ModuleState& m, int32_t fileNumber, const std::string& destName) {
  return ReadWithoutPartialDestination(destName, false, [&] { return ReadDesign(m, fileNumber, destName); });
}

int16_t WriteZskDesign(ModuleState& m, const std::string& sourceFile, const std::string&) {
  ResetSectorBuffer();
  if (sourceFile.empty()) return kNothingToWrite;
  SelectMachineTable();
  if (!HoldsZskLabel()) return kDiscFailed;
  std::optional<ZskDirectory> directory = ReadDirectory();
  if (!directory) return kDiscFailed;
  std::vector<ZskRecord> records = RecordsOf(directory->table);
  int number = FreeDesignNumber(records, [](const ZskRecord& r) { return r.number; });
  // The table holds 46 designs: a 47th would not fit its cluster.
  if (number == kNoFreeDesignNumber || records.size() >= kMostDesigns) return kNoDesignNumber;

  TempFileGuard temp(m);
  DiscRecordsResult converted = ConvertForDisc(m, sourceFile, kDszCode);
  if (converted.code != kDiscDone) return converted.code;
  const std::string& file = converted.file;
  std::optional<std::vector<int>> clusters = FreeClustersFor(directory->chain, static_cast<long long>(file.size()));
  if (!clusters) return kNoRoomOnDisc;

  SelectMachineTable();
  std::optional<size_t> used = WriteClusters(file, *clusters);
  if (!used) return kDiscFailed;
  int last = (*clusters)[*used - 1];
  std::string& chain = directory->chain;
  TakeFreeClusters(chain, last, *used);
  records.push_back({number, static_cast<int>(*used), clusters->front(), last});
  std::string table = BuildTable(directory->table, records);
  if (!WriteChain(chain)) return kDiscFailed;
  if (!WriteCluster(table, directory->tableCluster)) return kDiscFailed;
  return kDiscDone;
}

bool ZskListingMatchesDisc() {
  SelectMachineTable();
  const DiscListing& l = Disc().listing;
  std::string chain = ReadChain();
  if (chain.empty() || chain != l.zskChain || TableCluster(chain) != l.zskTableCluster) return false;
  return ReadCluster(l.zskTableCluster) == l.zskTable;
}

int16_t DeleteZskDesign(int32_t position) {
  rt::DoEvents();
  DiscState& d = Disc();
  ListingEntry& entry = d.listing.entries[static_cast<size_t>(position)];
  std::string& chain = d.listing.zskChain;
  int first = UnsignedWordAt(entry.firstCluster, 0), last = UnsignedWordAt(entry.lastCluster, 0);
  if (!IsDesignCluster(first) || !IsDesignCluster(last)) return kDiscFailed;
  SetChainWord(chain, kFreeCountWord, ChainWord(chain, kFreeCountWord) + entry.clusterCount);
  SetChainWord(chain, last, ChainWord(chain, kFirstFreeWord));
  SetChainWord(chain, kFirstFreeWord, first);
  SetFreeRoom(d.listing.freeBytes + entry.clusterCount * static_cast<int32_t>(kClusterBytes));
  int number = static_cast<int>(rt::Val(entry.name.substr(0, 3)));
  std::vector<ZskRecord> records = RecordsOf(d.listing.zskTable);
  for (size_t i = 0; i < records.size(); ++i)
    if (records[i].number == number) {
      records.erase(records.begin() + static_cast<long>(i));
      break;
    }
  d.listing.zskTable = BuildTable(d.listing.zskTable, records);
  entry.name = kDeletedName;
  if (!WriteCluster(d.listing.zskTable, d.listing.zskTableCluster) || !WriteChain(chain)) {
    d.listingFreshFor = kNoDisc;
    return kDiscFailed;
  }
  return kDiscDone;
}

}  // namespace engine::disc
