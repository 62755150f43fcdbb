#include <optional>
#include <set>
#include <string>
#include <vector>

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

uint8_t ByteOf(const std::string& s, size_t at) { return static_cast<uint8_t>(s[at]); }
int WordOf(const std::string& s, size_t at) { return ByteOf(s, at) | ByteOf(s, at + 1) << 8; }
void SetWord(std::string& s, size_t at, int value) {
  s[at] = static_cast<char>(value & 0xFF);
  s[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}
std::string Word(int value) {
  std::string w(2, '\0');
  SetWord(w, 0, value);
  return w;
}

int ChainWord(const std::string& chain, int n) { return WordOf(chain, static_cast<size_t>(n) * 2); }
void SetChainWord(std::string& chain, int n, int value) { SetWord(chain, static_cast<size_t>(n) * 2, value); }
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
    int pointer = WordOf(table, at);
    if (pointer == 0 || pointer > static_cast<int>(kTableBytes)) break;
    size_t record = static_cast<size_t>(pointer) + 2;
    if (record + 8 > kTableBytes) break;
    ZskRecord r{WordOf(table, record), WordOf(table, record + 2), WordOf(table, record + 4), WordOf(table, record + 6)};
    if (r.number == 0) break;
    records.push_back(r);
  }
  return records;
}

std::string BuildTable(const std::string& old, const std::vector<ZskRecord>& records) {
  size_t n = records.size();
  std::string table = old.substr(0, 2);
  table += Word(static_cast<int>(6 + 22 * n));
  for (size_t i = 0; i < n; ++i) table += Word(static_cast<int>(6 + 2 * n + 20 * i));
  table += std::string(4, '\0');
  for (const ZskRecord& r : records) {
    table += Word(r.number) + Word(r.clusters) + Word(r.first) + Word(r.last);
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
    e.firstCluster = Word(records[i].first);
    e.lastCluster = Word(records[i].last);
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

// A piece of records ends where a run of six zero bytes begins, with the end
// record 00 00 F1 unless the piece already holds an F1 or a 90.
std::string CutAtZeroRunEndF1(std::string piece) {
  size_t run = piece.find(std::string(6, '\0'));
  if (run == std::string::npos) return piece;
  piece.resize(run);
  if (piece.find('\xF1') == std::string::npos && piece.find('\x90') == std::string::npos)
    piece += std::string("\0\0\xF1", 3);
  piece.resize(kPieceBytes, '\0');
  return piece;
}

int16_t ReadDesign(int32_t position, const std::string& destName) {
  DiscState& d = Disc();
  ResetSectorBuffer();
  std::string remembered = ListedNameAt(position);
  SelectMachineTable();
  std::string chain = ReadChain();
  if (chain.empty() || TableCluster(chain) < 0) return 1;
  std::string table = ReadCluster(TableCluster(chain));
  if (table.empty()) return 1;
  std::vector<ZskRecord> records = RecordsOf(table);
  PublishEntries(records);
  std::optional<ZskRecord> design;
  for (size_t i = 0; i < records.size() && !design; ++i)
    if ((!remembered.empty() && NameOf(records[i]) == remembered) || static_cast<int32_t>(i + 1) == position)
      design = records[i];
  if (!design) return 2;
  int cluster = design->first;
  if (!IsDesignCluster(cluster)) return 1;
  SectorBuffer& b = d.sectorBuffer;
  b.track = TrackOf(cluster);
  b.head = HeadOf(cluster);
  b.sector = FirstSectorOf(cluster);
  if (!ReadBufferSector(1)) return 1;

  TempFileGuard temp;
  std::string bytes;
  std::set<int> seen;
  std::optional<std::pair<uint8_t, uint8_t>> sideRead;
  TrackTexts texts;
  bool firstPiece = true;
  // The chain is outside input: a word outside the design clusters or a
  // cluster met before ends the walk as a damaged design.
  while (IsDesignCluster(cluster) && seen.insert(cluster).second) {
    std::pair<uint8_t, uint8_t> side{TrackOf(cluster), HeadOf(cluster)};
    if (sideRead != side) {
      if (!ReadTrackSectors(side.first, side.second, texts)) return 1;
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
        std::string header = DiscTextHeader(destName, "ZSK", 0, 0, 0, 0);
        return ConvertFromDisc(bytes, header, kDszCode, destName);
      }
      bytes += piece;
    }
    cluster = ChainWord(chain, cluster);
  }
  return 1;
}

}  // namespace

int16_t ReadZskDirectory() {
  StartMachineListing(kZskDisc);
  DiscState& d = Disc();
  std::string chain = ReadChain();
  if (chain.empty() || TableCluster(chain) < 0) return 1;
  std::string table = ReadCluster(TableCluster(chain));
  if (table.empty()) return 1;
  d.listing.zskChain = chain;
  d.listing.zskTable = table;
  d.listing.zskTableCluster = static_cast<int16_t>(TableCluster(chain));
  d.listing.zskFirstFreeCluster = static_cast<int16_t>(ChainWord(chain, kFirstFreeWord));
  std::vector<ZskRecord> records = RecordsOf(table);
  PublishEntries(records);
  // An empty disc shows its free room too: a fresh disc is all free room.
  SetFreeRoom(ChainWord(chain, kFreeCountWord) * static_cast<int32_t>(kClusterBytes));
  if (records.empty()) return 2;
  d.format = "ZSK (Zangs)";
  for (size_t i = 0; i < records.size(); ++i)
    d.files += MachineListingEntry(d.listing.entries[i + 1].name, d.listing.entries[i + 1].sizeText,
                                   records[i].clusters * kStitchesPerCluster);
  d.listingFreshFor = kZskDisc;
  return 0;
}

int16_t ReadZskDesign(int32_t fileNumber, const std::string& destName) {
  return ReadWithoutPartialDestination(destName, false, [&] { return ReadDesign(fileNumber, destName); });
}

int16_t WriteZskDesign(const std::string& sourceFile, const std::string&) {
  ResetSectorBuffer();
  if (sourceFile.empty()) return 2;
  SelectMachineTable();
  SectorBuffer& b = Disc().sectorBuffer;
  b.track = 0;
  b.head = 0;
  b.sector = kLabelSector;
  if (!ReadBufferSector(kLabelAttempts) || b.buffer.compare(0, 3, "ZSK") != 0) return 1;
  std::string chain = ReadChain();
  if (chain.empty() || TableCluster(chain) < 0) return 1;
  int tableCluster = TableCluster(chain);
  std::string table = ReadCluster(tableCluster);
  if (table.empty()) return 1;
  std::vector<ZskRecord> records = RecordsOf(table);
  int number = FreeDesignNumber(records, [](const ZskRecord& r) { return r.number; });
  // The table holds 46 designs: a 47th would not fit its cluster.
  if (number == 0 || records.size() >= kMostDesigns) return 4;

  TempFileGuard temp;
  DiscRecordsResult converted = ConvertForDisc(sourceFile, kDszCode);
  if (converted.code != 0) return converted.code;
  const std::string& file = converted.file;
  long long length = static_cast<long long>(file.size());
  if (static_cast<long long>(ChainWord(chain, kFreeCountWord)) * 1024 < length) return 5;

  // The free chain must hold every cluster the design needs before one is written.
  long long piecesNeeded = PiecesForDesign(length, kFirstPieceRecords);
  long long clustersNeeded = (piecesNeeded + kSectorsPerCluster - 1) / kSectorsPerCluster;
  std::vector<int> clusters;
  std::set<int> seen;
  for (int c = ChainWord(chain, kFirstFreeWord);
       static_cast<long long>(clusters.size()) < clustersNeeded && IsDesignCluster(c) && seen.insert(c).second;
       c = ChainWord(chain, c))
    clusters.push_back(c);
  if (static_cast<long long>(clusters.size()) < clustersNeeded) return 5;

  SelectMachineTable();
  // The first piece starts with two zero bytes before its records.
  std::string firstPiece = std::string(2, '\0') + file.substr(kFileHeaderBytes, kFirstPieceRecords);
  firstPiece.resize(kPieceBytes, '\0');
  DesignPieces pieces(file, CutAtZeroRunEndF1(firstPiece), kFileHeaderBytes + kFirstPieceRecords, CutAtZeroRunEndF1);
  std::optional<std::pair<uint8_t, uint8_t>> side;
  TrackTexts collected;
  bool done = false;
  size_t used = 0;
  for (int cluster : clusters) {
    ++used;
    for (int s = 0; s < kSectorsPerCluster; ++s) {
      std::string piece = pieces.Next();
      std::pair<uint8_t, uint8_t> here{TrackOf(cluster), HeadOf(cluster)};
      if (side && *side != here && !WriteTrackSectors(side->first, side->second, collected)) return 1;
      side = here;
      collected[static_cast<size_t>(FirstSectorOf(cluster) + s)] = piece;
      if (pieces.AtEnd()) {
        done = true;
        break;
      }
    }
    if (done) break;
  }
  if (side && !WriteTrackSectors(side->first, side->second, collected)) return 1;
  int last = clusters[used - 1];
  int next = ChainWord(chain, last);
  SetChainWord(chain, last, 0);
  SetChainWord(chain, kFreeCountWord, ChainWord(chain, kFreeCountWord) - static_cast<int>(used));
  SetChainWord(chain, kFirstFreeWord, next);
  records.push_back({number, static_cast<int>(used), clusters[0], last});
  table = BuildTable(table, records);
  if (!WriteChain(chain)) return 1;
  if (!WriteCluster(table, tableCluster)) return 1;
  return 0;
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
  int first = WordOf(entry.firstCluster, 0), last = WordOf(entry.lastCluster, 0);
  if (!IsDesignCluster(first) || !IsDesignCluster(last)) return 1;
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
    return 1;
  }
  return 0;
}

}  // namespace engine::disc
