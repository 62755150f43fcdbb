#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "DiscBytes.h"
#include "DiscNames.h"
#include "DiscResults.h"
#include "DiscState.h"
#include "DiscTransfer.h"
#include "Hooks.h"
#include "MachineDiscs.h"
#include "Numbers.h"
#include "RuntimeError.h"
#include "SectorAccess.h"
#include "Strings.h"

// Barudan FMC discs: whole track sides of 4096 bytes as blocks, the
// directory in block 0 (track 2, head 0), an allocation area on track 2
// head 1, DSB records behind a 126-byte header in a design's first block.
namespace engine::disc {

namespace {

constexpr uint8_t kDirectoryTrack = 2;
constexpr uint8_t kAllocationHead = 1;
constexpr int kFirstDirectoryAttempts = 4;
constexpr int kSectorAttempts = 3;
constexpr size_t kRecordBytes = 32;
constexpr size_t kRecordCount = 128;
constexpr size_t kNameOffset = 1;
constexpr size_t kExtentOffset = 12;
constexpr size_t kRecordCountOffset = 15;
constexpr size_t kBlocksOffset = 16;
constexpr size_t kBlocksPerRecord = 16;
constexpr uint8_t kUnused = 0xE5;
constexpr uint8_t kFullExtent = 3;
constexpr uint8_t kFullRecordCount = 128;
constexpr int kBlockBytes = 4096;
constexpr int kPiecesPerBlock = 16;
constexpr int kFirstDesignBlock = 2;
// Blocks 156 to 159 would lie on tracks 80 and 81, which no disc has.
constexpr int kLastDesignBlock = 155;
constexpr size_t kPieceBytes = 256;
constexpr size_t kDesignHeaderBytes = 126;
constexpr size_t kFileHeaderBytes = 512;
constexpr size_t kFirstPieceRecords = kPieceBytes - kDesignHeaderBytes;
constexpr size_t kAllocationBytes = 1152;
constexpr size_t kAllocationSlots = 36;
constexpr uint8_t kAllocationSectors[] = {1, 4, 7, 10, 13};
constexpr int16_t kDsbCode = 1;
constexpr const char* kDirectoryMark = "FILE    DIR";

bool IsLive(const std::string& directory, size_t record) {
  size_t at = record * kRecordBytes;
  return ByteAt(directory, at) != kUnused && ByteAt(directory, at + kNameOffset) != kUnused;
}

// Record 0 holds the directory's own mark, never a design.
constexpr BarudanDirectory kFmcDirectory{1, IsLive, kUnused};

struct FmcDesign {
  std::string name;
  std::string blocks;  // one byte a block
};

std::vector<FmcDesign> DesignsOf(const std::string& directory) {
  std::vector<FmcDesign> designs;
  for (size_t r = 1; r < kRecordCount; ++r) {
    if (!IsLive(directory, r)) continue;
    std::string blocks;
    for (size_t b = 0; b < kBlocksPerRecord; ++b) {
      uint8_t block = ByteAt(directory, r * kRecordBytes + kBlocksOffset + b);
      if (block == 0 || block == 0xFF) break;
      blocks += static_cast<char>(block);
    }
    DesignNamed(designs, ListedNameOfRecord(directory, r)).blocks += blocks;
  }
  return designs;
}

void PublishEntries(const std::vector<FmcDesign>& designs) {
  DiscListing& l = Disc().listing;
  for (size_t i = 0; i < designs.size(); ++i) {
    l.entries[i + 1] = {};
    l.entries[i + 1].name = designs[i].name;
    l.entries[i + 1].blockList = designs[i].blocks;
  }
  l.entryCount = static_cast<int>(designs.size());
}

std::array<bool, 256> BlocksInUse(const std::vector<FmcDesign>& designs) {
  std::array<bool, 256> inUse{};
  for (const FmcDesign& d : designs)
    for (char b : d.blocks) inUse[static_cast<uint8_t>(b)] = true;
  return inUse;
}

int FreeBlockCount(const std::array<bool, 256>& inUse) {
  return FreeBlocksBetween(inUse, kFirstDesignBlock, kLastDesignBlock);
}

uint8_t TrackOf(int block) { return static_cast<uint8_t>(block / 2 + 2); }
uint8_t HeadOf(int block) { return static_cast<uint8_t>(block % 2); }

std::string ReadFmcAllocation() {
  SectorBuffer& b = Disc().sectorBuffer;
  b.track = kDirectoryTrack;
  b.head = kAllocationHead;
  std::string area;
  for (uint8_t s : kAllocationSectors) {
    b.sector = s;
    if (!ReadBufferSector(kSectorAttempts)) return {};
    area += b.buffer.substr(0, s == 13 ? kPieceBytes / 2 : kPieceBytes);
  }
  return area;
}

bool WriteFmcAllocation(const std::string& area) {
  SectorBuffer& b = Disc().sectorBuffer;
  b.track = kDirectoryTrack;
  b.head = kAllocationHead;
  for (size_t i = 0; i < 5; ++i) {
    std::string piece = area.substr(i * kPieceBytes, i == 4 ? kPieceBytes / 2 : kPieceBytes);
    if (i == 4) piece += std::string(kPieceBytes / 2, static_cast<char>(0xE5));
    b.sector = kAllocationSectors[i];
    b.buffer.replace(0, kPieceBytes, piece);
    if (!WriteBufferSector(kSectorAttempts)) return false;
  }
  return true;
}

// The directory, or kDiscFailed when a sector failed, kDiscUnreadable when
// it is no FMC directory.
int16_t ReadDirectory(std::string& directory) {
  std::optional<std::string> image =
      ReadDirectorySectors(kDirectoryTrack, 0, kTrackSectorOrder, kFirstDirectoryAttempts);
  if (!image) return kDiscFailed;
  if (image->compare(1, 11, kDirectoryMark) != 0) return kDiscUnreadable;
  directory = *image;
  return kDiscDone;
}

// The stitch count kept in packed decimal: the hexadecimal digits of bytes
// 6, 5 and 4 read as a decimal number of byte 7's digits.
long long StitchCountOf(const std::string& header) {
  char digits[7];
  std::snprintf(digits, sizeof digits, "%02X%02X%02X", ByteAt(header, 6), ByteAt(header, 5), ByteAt(header, 4));
  size_t used = std::min<size_t>(ByteAt(header, 7), 6);
  return static_cast<long long>(rt::Val(std::string(digits, used)));
}

std::string TwoDigits(int number) { return number < 10 ? "0" + std::to_string(number) : std::to_string(number); }

std::string DesignHeader(const std::string& file, int number) {
  long long stitches = static_cast<long long>(rt::Int((file.size() - kFileHeaderBytes) / 3.0));
  std::string digits = std::to_string(stitches);
  std::string six = digits.substr(0, 6);
  six.resize(6, '0');
  auto packed = [&](size_t at) { return static_cast<char>((six[at] - '0') << 4 | (six[at + 1] - '0')); };
  std::string header(4, '\0');
  header += packed(4);
  header += packed(2);
  header += packed(0);
  header += static_cast<char>(digits.size());
  AppendLittleEndian(header, TextHeaderValue(file, 50), 2);
  AppendLittleEndian(header, -TextHeaderValue(file, 41), 2);
  AppendLittleEndian(header, TextHeaderValue(file, 68), 2);
  AppendLittleEndian(header, -TextHeaderValue(file, 59), 2);
  header += std::string(16, '\0');
  header += "FMC " + TwoDigits(number) + std::string(18, ' ');
  header.resize(kDesignHeaderBytes, '\0');
  return header;
}

// A piece of records ends where a run of six zero bytes begins, with the
// DSB end record (F8 00 00) unless an F8 is already there, zero-filled.
std::string EndAtZeroRunWithDsbEnd(std::string piece) {
  size_t run = piece.find(std::string(6, '\0'));
  if (run == std::string::npos) return piece;
  piece.resize(run);
  piece += piece.find('\xF8') != std::string::npos ? std::string(2, '\0') : std::string("\xF8\0\0", 3);
  piece.resize(kPieceBytes, '\0');
  return piece;
}

std::string NewRecord(int number) {
  return std::string(1, '\0') + "A" + TwoDigits(number) + "     DAT" + std::string(4, '\0');
}

// Reads the first piece of a design's first block into the sector buffer;
// false when it does not read.
bool ReadFirstPieceOf(uint8_t block) {
  SectorBuffer& b = Disc().sectorBuffer;
  b.track = TrackOf(block);
  b.head = HeadOf(block);
  b.sector = kTrackSectorOrder[0];
  return ReadBufferSector(1);
}

struct FmcRecords {
  std::string header;   // the first 16 bytes of the design header
  std::string records;  // three bytes a stitch, as many as the header counts
};

// The design's blocks read whole, up to the stitch count of the header in
// its first piece; nothing when a track side failed or the blocks end before
// the count is reached.
std::optional<FmcRecords> ReadRecords(const std::string& blocks) {
  FmcRecords design;
  std::string& records = design.records;
  long long wanted = -1;
  TrackTexts texts;
  for (char block : blocks) {
    if (!ReadTrackSectors(TrackOf(static_cast<uint8_t>(block)), HeadOf(static_cast<uint8_t>(block)), texts))
      return std::nullopt;
    for (int k = 0; k < kPiecesPerBlock && static_cast<long long>(records.size()) != wanted; ++k) {
      const std::string& piece = texts[kTrackSectorOrder[static_cast<size_t>(k)]];
      std::string bytes = piece;
      if (wanted < 0) {
        design.header = piece.substr(0, 16);
        wanted = 3 * StitchCountOf(piece);
        bytes = piece.substr(kDesignHeaderBytes);
      }
      records += bytes.substr(0, static_cast<size_t>(std::max(0LL, wanted - static_cast<long long>(records.size()))));
    }
    if (static_cast<long long>(records.size()) == wanted) break;
  }
  if (static_cast<long long>(records.size()) != wanted) return std::nullopt;
  return design;
}

int16_t ReadDesign(ModuleState& m, int32_t position, const std::string& destName) {
  ResetSectorBuffer();
  std::string remembered = ListedNameAt(position);
  SelectMachineTable();
  std::string directory;
  if (ReadDirectory(directory) != kDiscDone) return kDiscFailed;
  std::vector<FmcDesign> designs = DesignsOf(directory);
  PublishEntries(designs);
  const FmcDesign* design = DesignToRead(designs, remembered, position);
  if (!design) return kNoDesignThere;
  const std::string& blocks = design->blocks;
  if (blocks.empty() || !ReadFirstPieceOf(ByteAt(blocks, 0))) return kDiscFailed;

  TempFileGuard temp(m);
  std::optional<FmcRecords> read = ReadRecords(blocks);
  if (!read) return kDiscFailed;
  const std::string& header = read->header;
  std::string text = DiscTextHeader(destName, "BAR", SignedWordAt(header, 10), SignedWordAt(header, 8),
                                    SignedWordAt(header, 14), SignedWordAt(header, 12));
  return ConvertFromDisc(m, read->records, text, kDsbCode, destName);
}

// The stitch count of a design, from the header in its first piece (0 for
// a design without a block); nothing when that piece does not read.
std::optional<long long> ListedStitchCount(const FmcDesign& design) {
  if (design.blocks.empty()) return 0;
  if (!ReadFirstPieceOf(ByteAt(design.blocks, 0))) return std::nullopt;
  return StitchCountOf(Disc().sectorBuffer.buffer);
}

// The last record, when not full, tells how much of it the design uses:
// its count of 128-byte units past the full records, with the extents
// beyond the first 256 units.
void CloseLastRecord(std::string& record, size_t blocksInRecord, long long length, size_t fullRecords) {
  if (blocksInRecord < kBlocksPerRecord) {
    double r = (static_cast<double>(length) - 65536.0 * static_cast<double>(fullRecords) - 352.0) / 128.0;
    double extent = 0;
    if (r > 255) {
      r -= 256;
      extent = rt::RoundHalfEven(1 + r / 255);
    }
    record.resize(kRecordBytes, '\0');
    record[kRecordCountOffset] = static_cast<char>(std::clamp(rt::RoundHalfEven(r), 0.0, 255.0));
    record[kExtentOffset] = static_cast<char>(extent);
  }
  record.resize(kRecordBytes, '\0');
}

// Lays the design file down in the free blocks from the first on, a whole
// track side a block, and gives the directory records that name its blocks;
// nothing when a track side could not be written.
std::optional<std::vector<std::string>> WriteBlocks(const std::string& file, const std::array<bool, 256>& inUse,
                                                    int number) {
  std::string firstPiece = DesignHeader(file, number) + file.substr(kFileHeaderBytes, kFirstPieceRecords);
  firstPiece.resize(kPieceBytes, '\0');
  DesignPieces pieces(file, firstPiece, kFileHeaderBytes + kFirstPieceRecords, EndAtZeroRunWithDsbEnd);
  std::vector<std::string> records;
  std::string record = NewRecord(number);
  size_t blocksInRecord = 0;
  bool done = false;
  SelectMachineTable();
  for (int block = kFirstDesignBlock; block <= kLastDesignBlock && !done; ++block) {
    if (inUse[static_cast<size_t>(block)]) continue;
    // The next record opens only when a block needs it.
    if (blocksInRecord == kBlocksPerRecord) {
      records.push_back(record);
      record = NewRecord(number);
      blocksInRecord = 0;
    }
    record += static_cast<char>(block);
    if (++blocksInRecord == kBlocksPerRecord) {
      record[kRecordCountOffset] = static_cast<char>(kFullRecordCount);
      record[kExtentOffset] = static_cast<char>(kFullExtent);
    }
    TrackTexts collected;
    for (int k = 0; k < kPiecesPerBlock; ++k) {
      collected[kTrackSectorOrder[static_cast<size_t>(k)]] = pieces.Next();
      if (pieces.AtEnd()) {
        done = true;
        break;
      }
    }
    if (!WriteTrackSectors(TrackOf(block), HeadOf(block), collected)) return std::nullopt;
  }
  CloseLastRecord(record, blocksInRecord, static_cast<long long>(file.size()), records.size());
  records.push_back(record);
  return records;
}

// The allocation entry of design `number` in the last free slot.
void AddAllocationEntry(std::string& area, int number) {
  for (size_t slot = kAllocationSlots; slot-- > 0;)
    if (area[slot * kRecordBytes] == ' ') {
      std::string entry = "A" + TwoDigits(number) + "     FMC " + TwoDigits(number);
      entry.resize(kRecordBytes, ' ');
      area.replace(slot * kRecordBytes, kRecordBytes, entry);
      return;
    }
}

}  // namespace

int16_t ReadFmcDirectory() {
  StartMachineListing(kFmcDisc);
  DiscState& d = Disc();
  std::string area = ReadFmcAllocation();
  if (area.empty()) return kDiscUnreadable;
  std::string directory;
  if (int16_t failed = ReadDirectory(directory)) return failed;
  d.listing.fmcAllocation = area;
  d.listing.fmcDirectory = directory;
  std::vector<FmcDesign> designs = DesignsOf(directory);
  PublishEntries(designs);
  d.listing.blockInUse = BlocksInUse(designs);
  std::vector<long long> stitches;
  for (size_t i = 0; i < designs.size(); ++i) {
    std::optional<long long> count = ListedStitchCount(designs[i]);
    if (!count) return kDiscFailed;
    d.listing.entries[i + 1].sizeText = SizeText(*count);
    stitches.push_back(*count);
  }
  // An empty disc shows its free room too: a fresh disc is all free room.
  SetFreeRoom(kBlockBytes * FreeBlockCount(d.listing.blockInUse));
  if (designs.empty()) return kNoDesignListed;
  d.format = "Barudan FMC";
  for (size_t i = 0; i < designs.size(); ++i)
    d.files += MachineListingEntry(ShownName(designs[i].name), d.listing.entries[i + 1].sizeText, stitches[i]);
  d.listingFreshFor = kFmcDisc;
  return kDiscDone;
}

int16_t ReadFmcDesign(ModuleState& m, int32_t fileNumber, const std::string& destName) {
  return ReadWithoutPartialDestination(destName, false, [&] { return ReadDesign(m, fileNumber, destName); });
}

int16_t WriteFmcDesign(ModuleState& m, const std::string& sourceFile, const std::string&) {
  ResetSectorBuffer();
  if (sourceFile.empty()) return kNothingToWrite;
  SelectMachineTable();
  std::string area = ReadFmcAllocation();
  if (area.empty()) return kDiscFailed;
  std::string directory;
  if (ReadDirectory(directory) != kDiscDone) return kDiscFailed;
  std::vector<FmcDesign> designs = DesignsOf(directory);
  int number =
      FreeDesignNumber(designs, [](const FmcDesign& d) { return static_cast<int>(rt::Val(d.name.substr(1, 2))); });
  if (number == kNoFreeDesignNumber) return kNoDesignNumber;
  std::array<bool, 256> inUse = BlocksInUse(designs);

  TempFileGuard temp(m);
  DiscRecordsResult converted = ConvertForDisc(m, sourceFile, kDsbCode);
  if (converted.code != kDiscDone) return converted.code;
  const std::string& file = converted.file;
  long long length = static_cast<long long>(file.size());

  std::vector<size_t> freeRecords = FreeRecordsOf(directory, kFmcDirectory);
  DiscRoom room = RoomOfFreeBlocks(FreeBlockCount(inUse), kBlockBytes, freeRecords.size());
  if (!HasRoomFor(room, length, PiecesForDesign(length, kFirstPieceRecords), kPiecesPerBlock,
                  static_cast<int>(kBlocksPerRecord)))
    return kNoRoomOnDisc;

  std::optional<std::vector<std::string>> records = WriteBlocks(file, inUse, number);
  if (!records) return kDiscFailed;
  for (size_t i = 0; i < records->size(); ++i)
    directory.replace(freeRecords[i] * kRecordBytes, kRecordBytes, (*records)[i]);
  AddAllocationEntry(area, number);
  if (!WriteFmcAllocation(area)) return kDiscFailed;
  if (!WriteDirectorySectors(kDirectoryTrack, 0, kTrackSectorOrder, directory)) return kDiscFailed;
  return kDiscDone;
}

bool FmcListingMatchesDisc() {
  SelectMachineTable();
  const DiscListing& l = Disc().listing;
  std::string directory;
  return ReadFmcAllocation() == l.fmcAllocation && ReadDirectory(directory) == kDiscDone && directory == l.fmcDirectory;
}

int16_t DeleteFmcDesign(int32_t position) {
  rt::DoEvents();
  DiscState& d = Disc();
  ListingEntry& entry = d.listing.entries[static_cast<size_t>(position)];
  int32_t freeBytes = d.listing.freeBytes;
  for (char block : entry.blockList) {
    d.listing.blockInUse[static_cast<uint8_t>(block)] = false;
    if (block != 0) freeBytes += kBlockBytes;
  }
  SetFreeRoom(freeBytes);
  // Names are compared at the slots' and records' own name fields only.
  std::string& area = d.listing.fmcAllocation;
  for (size_t slot = 0; slot < kAllocationSlots; ++slot)
    if (area.compare(slot * kRecordBytes, 3, entry.name, 0, 3) == 0) {
      area.replace(slot * kRecordBytes, kRecordBytes, std::string(kRecordBytes, ' '));
      break;
    }
  std::string& directory = d.listing.fmcDirectory;
  DeleteRecordsOf(directory, kFmcDirectory, entry.name);
  entry.name = kDeletedName;
  if (!WriteFmcAllocation(area) || !WriteDirectorySectors(kDirectoryTrack, 0, kTrackSectorOrder, directory)) {
    d.listingFreshFor = kNoDisc;
    return kDiscFailed;
  }
  return kDiscDone;
}

}  // namespace engine::disc
