#include <optional>
#include <string>
#include <vector>

#include "DiscNames.h"
#include "DiscState.h"
#include "DiscTransfer.h"
#include "Hooks.h"
#include "MachineDiscs.h"
#include "Numbers.h"
#include "RuntimeError.h"
#include "SectorAccess.h"
#include "Strings.h"

// Barudan FDR discs: a 4096-byte directory of 32-byte records on track 40,
// designs in 2048-byte blocks of 8 sectors of 256 bytes, a 256-byte header
// sector and then DSB (or DST) records.
namespace engine::disc {

namespace {

constexpr SectorOrder kFdrSectorOrder = {1, 6, 11, 16, 5, 10, 15, 4, 9, 14, 3, 8, 13, 2, 7, 12};
constexpr uint8_t kDirectoryTrack = 40;
constexpr int kFirstDirectoryAttempts = 4;
constexpr size_t kRecordBytes = 32;
constexpr size_t kRecordCount = 128;
constexpr size_t kNameOffset = 1;
constexpr size_t kNameBytes = 11;
constexpr size_t kBlocksOffset = 12;
constexpr size_t kPairsPerRecord = 8;
constexpr size_t kByteCountOffset = 28;
constexpr uint8_t kUnused = 0xE5;
constexpr uint8_t kFreed = 0xFF;
constexpr int kBlockBytes = 2048;
constexpr int kSectorsPerBlock = 8;
constexpr int kFirstDesignBlock = 2;
constexpr int kLastBlock = 255;
constexpr int kFullRecordBytes = 16384;
constexpr size_t kSectorBytes = 256;
constexpr size_t kDesignHeaderBytes = 256;
constexpr size_t kExtentsOffset = 128;
constexpr size_t kFileHeaderBytes = 512;
constexpr char kDsbEnd[] = {'\xF8', '\x00', '\x00'};
constexpr char kDstEnd[] = {'\x00', '\x00', '\xF3'};
constexpr int16_t kDsbCode = 1;
constexpr int16_t kDstCode = 0;

uint8_t ByteOf(const std::string& s, size_t at) { return static_cast<uint8_t>(s[at]); }

bool IsLive(const std::string& directory, size_t record) {
  size_t at = record * kRecordBytes;
  uint8_t status = ByteOf(directory, at), first = ByteOf(directory, at + kNameOffset);
  return status != kUnused && status != kFreed && first != kUnused && first != kFreed;
}

constexpr BarudanDirectory kFdrDirectory{0, IsLive, kFreed};

struct FdrDesign {
  std::string name;    // 8 name bytes, ".", 3 extension bytes
  std::string pairs;   // two bytes a block
  long long bytes = 0; // bytes held by its records: 256 plus the stitch records
};

std::string ListedName(const std::string& directory, size_t record) {
  std::string raw = directory.substr(record * kRecordBytes + kNameOffset, kNameBytes);
  return raw.substr(0, 8) + "." + raw.substr(8, 3);
}

// The live records merged by name, in directory order.
std::vector<FdrDesign> DesignsOf(const std::string& directory) {
  std::vector<FdrDesign> designs;
  for (size_t r = 0; r < kRecordCount; ++r) {
    if (!IsLive(directory, r)) continue;
    size_t at = r * kRecordBytes;
    std::string name = ListedName(directory, r);
    int16_t bytes = static_cast<int16_t>(ByteOf(directory, at + kByteCountOffset) |
                                         ByteOf(directory, at + kByteCountOffset + 1) << 8);
    std::string pairs;
    for (size_t p = 0; p < kPairsPerRecord; ++p) {
      std::string pair = directory.substr(at + kBlocksOffset + 2 * p, 2);
      if (pair == "\xFF\xFF") break;
      pairs += pair;
    }
    FdrDesign* found = nullptr;
    for (FdrDesign& d : designs)
      if (d.name == name) found = &d;
    if (!found) {
      designs.push_back({name, {}, 0});
      found = &designs.back();
    }
    found->pairs += pairs;
    found->bytes += bytes;
  }
  return designs;
}

void PublishEntries(const std::vector<FdrDesign>& designs) {
  DiscListing& l = Disc().listing;
  for (size_t i = 0; i < designs.size() && i < kListingEntries; ++i) {
    ListingEntry& e = l.entries[i + 1];
    e = {};
    e.name = designs[i].name;
    e.blockList = designs[i].pairs;
    e.sizeText = SizeText(designs[i].bytes);
  }
  l.entryCount = static_cast<int>(std::min<size_t>(designs.size(), kListingEntries));
}

std::array<bool, 256> BlocksInUse(const std::vector<FdrDesign>& designs) {
  std::array<bool, 256> inUse{};
  for (const FdrDesign& d : designs)
    for (size_t i = 0; i + 1 < d.pairs.size(); i += 2) inUse[ByteOf(d.pairs, i)] = true;
  return inUse;
}

int FreeBlockCount(const std::array<bool, 256>& inUse) {
  int free = 0;
  for (int b = kFirstDesignBlock; b <= kLastBlock; ++b) free += inUse[static_cast<size_t>(b)] ? 0 : 1;
  return free;
}

struct BlockPlace {
  uint8_t track;
  uint8_t head;
  int firstLogical;  // 1 or 9
  bool operator==(const BlockPlace&) const = default;
};

// The directory's track 40 sits in the middle of the disc, so the blocks
// after it skip it.
BlockPlace PlaceOf(int block) {
  int track = block < 4 ? kDirectoryTrack : block < 164 ? (block - 4) / 4 : (block - 4) / 4 + 1;
  return {static_cast<uint8_t>(track), static_cast<uint8_t>(block % 4 >= 2 ? 1 : 0), block % 2 == 0 ? 1 : 9};
}

uint8_t PhysicalSector(const BlockPlace& place, int k) {
  return kFdrSectorOrder[static_cast<size_t>(place.firstLogical - 1 + k)];
}

std::optional<std::string> ReadDirectory() {
  return ReadDirectorySectors(kDirectoryTrack, 0, kFdrSectorOrder, kFirstDirectoryAttempts);
}

int16_t Signed16(const std::string& s, size_t at) {
  return static_cast<int16_t>(ByteOf(s, at) | ByteOf(s, at + 1) << 8);
}

void PutLittleEndian(std::string& s, long long value, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) s += static_cast<char>((value >> (8 * i)) & 0xFF);
}

std::string DesignHeader(const std::string& file) {
  std::string header(128, '0');
  auto put16 = [&](int v) { PutLittleEndian(header, v, 2); };
  put16(-TextHeaderValue(file, 50));  // smallest X is minus the "-X:" value
  put16(-TextHeaderValue(file, 68));
  put16(TextHeaderValue(file, 41));
  put16(TextHeaderValue(file, 59));
  PutLittleEndian(header, 0, 4);
  PutLittleEndian(header, static_cast<long long>(rt::Int((file.size() - kFileHeaderBytes) / 3.0)), 4);
  header.resize(kDesignHeaderBytes, '\0');
  return header;
}

// A sector of records ends where a run of six zero bytes begins: the rest
// is filled with E5 as the machine leaves unused bytes.
std::string CutAtZeroRunFillE5(std::string piece) {
  size_t run = piece.find(std::string(6, '\0'));
  if (run != std::string::npos) {
    piece.resize(run + 2);
    piece.resize(kSectorBytes, static_cast<char>(0xE5));
  }
  return piece;
}

std::string RecordPrefix(uint8_t status, const std::string& destFile, int number) {
  std::string name = destFile.substr(0, 8);
  name.resize(8, ' ');
  std::string digits = std::to_string(number);
  if (digits.size() < 2) digits = "0" + digits;
  return std::string(1, static_cast<char>(status)) + name + "U" + digits;
}

std::string ClosedRecord(std::string record, long long bytes) {
  record.resize(kByteCountOffset, static_cast<char>(0xFF));
  PutLittleEndian(record, bytes, 3);
  record += static_cast<char>(0xFF);
  return record;
}

int16_t ReadDesign(int32_t position, const std::string& destName) {
  DiscState& d = Disc();
  ResetSectorBuffer();
  std::string remembered = ListedNameAt(position);
  SelectMachineTable();
  std::optional<std::string> directory = ReadDirectory();
  if (!directory) return 1;
  std::vector<FdrDesign> designs = DesignsOf(*directory);
  PublishEntries(designs);
  const FdrDesign* asked = DesignToRead(designs, remembered, position);
  if (!asked) return 2;
  const FdrDesign& design = *asked;
  bool dstRecords = design.name.size() > 9 && design.name[9] == 'E';
  long long count = design.bytes - static_cast<long long>(kDesignHeaderBytes);
  std::vector<int> blocks;
  for (size_t i = 0; i + 1 < design.pairs.size() && ByteOf(design.pairs, i) != 0; i += 2)
    blocks.push_back(ByteOf(design.pairs, i));
  if (blocks.empty()) return 1;

  BlockPlace first = PlaceOf(blocks[0]);
  SectorBuffer& b = d.sectorBuffer;
  b.track = first.track;
  b.head = first.head;
  b.sector = PhysicalSector(first, 0);
  if (!ReadBufferSector(1)) return 1;

  TempFileGuard temp;
  std::string records, extents;
  bool firstSector = true, ended = false;
  std::optional<BlockPlace> sideRead;
  TrackTexts texts;
  for (int block : blocks) {
    BlockPlace place = PlaceOf(block);
    if (!sideRead || sideRead->track != place.track || sideRead->head != place.head) {
      if (!ReadTrackSectors(place.track, place.head, texts)) return 1;
      sideRead = place;
    }
    for (int k = 0; k < kSectorsPerBlock && !ended; ++k) {
      const std::string& sector = texts[PhysicalSector(place, k)];
      if (firstSector) {
        extents = sector.substr(kExtentsOffset, 8);
        firstSector = false;
        continue;
      }
      if (!dstRecords) {
        size_t end = sector.find('\xF8');
        if (end == std::string::npos) end = sector.find('\x98');
        if (end != std::string::npos) {
          records += sector.substr(0, end + 3);
          ended = true;
          continue;
        }
      }
      long long room = std::max(0LL, count - static_cast<long long>(records.size()));
      if (room > static_cast<long long>(kSectorBytes)) {
        records += sector;
        continue;
      }
      records += sector.substr(0, static_cast<size_t>(room));
      records.append(dstRecords ? kDstEnd : kDsbEnd, 3);
      ended = true;
    }
    if (ended) break;
  }
  // Blocks that end before the design does: what was read is no whole design.
  if (!ended || extents.size() < 8) return 1;
  std::string header = DiscTextHeader(destName, "BAR", Signed16(extents, 4), Signed16(extents, 0),
                                      Signed16(extents, 6), Signed16(extents, 2));
  return ConvertFromDisc(records, header, dstRecords ? kDstCode : kDsbCode, destName);
}

}  // namespace

int16_t ReadFdrDirectory() {
  StartMachineListing(kFdrDisc);
  std::optional<std::string> directory = ReadDirectory();
  if (!directory) return 1;
  DiscState& d = Disc();
  d.listing.fdrDirectory = *directory;
  std::vector<FdrDesign> designs = DesignsOf(*directory);
  PublishEntries(designs);
  d.listing.blockInUse = BlocksInUse(designs);
  // An empty disc shows its free room too: a fresh disc is all free room.
  SetFreeRoom(kBlockBytes * FreeBlockCount(d.listing.blockInUse));
  if (designs.empty()) return 2;
  d.format = "Barudan FDR";
  for (const FdrDesign& design : designs)
    d.files += MachineListingEntry(ShownName(design.name), SizeText(design.bytes),
                                   static_cast<long long>(rt::Fix((design.bytes - 256) / 3.0)));
  d.listingFreshFor = kFdrDisc;
  return 0;
}

int16_t ReadFdrDesign(int32_t fileNumber, const std::string& destName) {
  return ReadWithoutPartialDestination(destName, true, [&] { return ReadDesign(fileNumber, destName); });
}

int16_t WriteFdrDesign(const std::string& sourceFile, const std::string& destFile) {
  ResetSectorBuffer();
  if (sourceFile.empty()) return 2;
  SelectMachineTable();
  std::optional<std::string> directory = ReadDirectory();
  if (!directory) return 1;
  std::vector<FdrDesign> designs = DesignsOf(*directory);
  int number =
      FreeDesignNumber(designs, [](const FdrDesign& d) { return static_cast<int>(rt::Val(rt::Right(d.name, 2))); });
  if (number == 0) return 4;
  std::array<bool, 256> inUse = BlocksInUse(designs);

  TempFileGuard temp;
  DiscRecordsResult converted = ConvertForDisc(sourceFile, kDsbCode);
  if (converted.code != 0) return converted.code;
  const std::string& file = converted.file;
  long long length = static_cast<long long>(file.size());

  // Everything the design needs is counted before anything is written, so a
  // full disc or directory is left exactly as it was.
  std::vector<size_t> freeRecords = FreeRecordsOf(*directory, kFdrDirectory);
  DiscRoom room = RoomOfFreeBlocks(FreeBlockCount(inUse), kBlockBytes, freeRecords.size());
  if (!HasRoomFor(room, length, PiecesForDesign(length, 0), kSectorsPerBlock, kPairsPerRecord)) return 5;

  DesignPieces pieces(file, DesignHeader(file), kFileHeaderBytes, CutAtZeroRunFillE5);
  std::vector<std::string> records;
  std::string record = RecordPrefix(0, destFile, number);
  size_t pairs = 0;
  bool done = false;
  std::optional<BlockPlace> side;
  TrackTexts collected;
  SelectMachineTable();
  for (int block = kFirstDesignBlock; block <= kLastBlock && !done; ++block) {
    if (inUse[static_cast<size_t>(block)]) continue;
    // The next record opens only when a block needs it: a design that fills
    // its records exactly leaves no empty one behind.
    if (pairs == kPairsPerRecord) {
      records.push_back(ClosedRecord(record, kFullRecordBytes));
      record = RecordPrefix(static_cast<uint8_t>(records.size()), destFile, number);
      pairs = 0;
    }
    record += static_cast<char>(block);
    record += '\0';
    ++pairs;
    BlockPlace place = PlaceOf(block);
    for (int k = 0; k < kSectorsPerBlock; ++k) {
      std::string piece = pieces.Next();
      if (side && !(side->track == place.track && side->head == place.head)) {
        if (!WriteTrackSectors(side->track, side->head, collected)) return 1;
      }
      side = place;
      collected[PhysicalSector(place, k)] = piece;
      if (pieces.AtEnd()) {
        done = true;
        break;
      }
    }
  }
  if (side && !WriteTrackSectors(side->track, side->head, collected)) return 1;
  records.push_back(ClosedRecord(
      record, length - static_cast<long long>(kFullRecordBytes) * static_cast<long long>(records.size()) - 256));
  for (size_t i = 0; i < records.size(); ++i)
    directory->replace(freeRecords[i] * kRecordBytes, kRecordBytes, records[i]);
  if (!WriteDirectorySectors(kDirectoryTrack, 0, kFdrSectorOrder, *directory)) return 1;
  return 0;
}

bool FdrListingMatchesDisc() {
  SelectMachineTable();
  std::optional<std::string> directory = ReadDirectory();
  return directory && *directory == Disc().listing.fdrDirectory;
}

int16_t DeleteFdrDesign(int32_t position) {
  rt::DoEvents();
  DiscState& d = Disc();
  ListingEntry& entry = d.listing.entries[static_cast<size_t>(position)];
  int32_t freeBytes = d.listing.freeBytes;
  for (size_t i = 0; i + 1 < entry.blockList.size(); i += 2) {
    d.listing.blockInUse[ByteOf(entry.blockList, i)] = false;
    freeBytes += kBlockBytes;
  }
  SetFreeRoom(freeBytes);
  std::string& directory = d.listing.fdrDirectory;
  DeleteRecordsOf(directory, kFdrDirectory, entry.name);
  entry.name = kDeletedName;
  if (!WriteDirectorySectors(kDirectoryTrack, 0, kFdrSectorOrder, directory)) {
    d.listingFreshFor = kNoDisc;
    return 1;
  }
  return 0;
}

}  // namespace engine::disc
