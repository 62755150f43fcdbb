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

bool IsLive(const std::string& directory, size_t record) {
  size_t at = record * kRecordBytes;
  uint8_t status = ByteAt(directory, at), first = ByteAt(directory, at + kNameOffset);
  return status != kUnused && status != kFreed && first != kUnused && first != kFreed;
}

constexpr BarudanDirectory kFdrDirectory{0, IsLive, kFreed};

struct FdrDesign {
  std::string name;    // 8 name bytes, ".", 3 extension bytes
  std::string pairs;   // two bytes a block
  long long bytes = 0; // bytes held by its records: 256 plus the stitch records
};

// The live records merged by name, in directory order.
std::vector<FdrDesign> DesignsOf(const std::string& directory) {
  std::vector<FdrDesign> designs;
  for (size_t r = 0; r < kRecordCount; ++r) {
    if (!IsLive(directory, r)) continue;
    size_t at = r * kRecordBytes;
    int16_t bytes = SignedWordAt(directory, at + kByteCountOffset);
    std::string pairs;
    for (size_t p = 0; p < kPairsPerRecord; ++p) {
      std::string pair = directory.substr(at + kBlocksOffset + 2 * p, 2);
      if (pair == "\xFF\xFF") break;
      pairs += pair;
    }
    FdrDesign& design = DesignNamed(designs, ListedNameOfRecord(directory, r));
    design.pairs += pairs;
    design.bytes += bytes;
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
    for (size_t i = 0; i + 1 < d.pairs.size(); i += 2) inUse[ByteAt(d.pairs, i)] = true;
  return inUse;
}

int FreeBlockCount(const std::array<bool, 256>& inUse) {
  return FreeBlocksBetween(inUse, kFirstDesignBlock, kLastBlock);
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

std::string DesignHeader(const std::string& file) {
  std::string header(128, '0');
  auto put16 = [&](int v) { AppendLittleEndian(header, v, 2); };
  put16(-TextHeaderValue(file, 50));  // smallest X is minus the "-X:" value
  put16(-TextHeaderValue(file, 68));
  put16(TextHeaderValue(file, 41));
  put16(TextHeaderValue(file, 59));
  AppendLittleEndian(header, 0, 4);
  AppendLittleEndian(header, static_cast<long long>(rt::Int((file.size() - kFileHeaderBytes) / 3.0)), 4);
  header.resize(kDesignHeaderBytes, '\0');
  return header;
}

// A sector of records ends two bytes into a run of six zero bytes: the rest
// is filled with E5 as the machine leaves unused bytes.
std::string EndAtZeroRunFillingE5(std::string piece) {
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
  AppendLittleEndian(record, bytes, 3);
  record += static_cast<char>(0xFF);
  return record;
}

// The stitches a design holds: three bytes each after its header sector.
long long StitchesOf(const FdrDesign& design) {
  return static_cast<long long>(rt::Fix((design.bytes - static_cast<long long>(kDesignHeaderBytes)) / 3.0));
}

// The block numbers of a design's pairs, up to the first block 0.
std::vector<int> BlocksOf(const FdrDesign& design) {
  std::vector<int> blocks;
  for (size_t i = 0; i + 1 < design.pairs.size() && ByteAt(design.pairs, i) != 0; i += 2)
    blocks.push_back(ByteAt(design.pairs, i));
  return blocks;
}

// The sectors of a design read in block order: the header sector gives the
// extents, the later ones the records, up to the end record the machine left
// (DSB) or the count the directory gives, where the end record is added.
class DesignRecords {
 public:
  DesignRecords(bool dstRecords, long long count) : dstRecords_(dstRecords), count_(count) {}

  void Take(const std::string& sector) {
    if (firstSector_) {
      extents_ = sector.substr(kExtentsOffset, 8);
      firstSector_ = false;
      return;
    }
    if (!dstRecords_) {
      size_t end = sector.find('\xF8');
      if (end == std::string::npos) end = sector.find('\x98');
      if (end != std::string::npos) {
        records_ += sector.substr(0, end + 3);
        ended_ = true;
        return;
      }
    }
    long long room = std::max(0LL, count_ - static_cast<long long>(records_.size()));
    if (room > static_cast<long long>(kSectorBytes)) {
      records_ += sector;
      return;
    }
    records_ += sector.substr(0, static_cast<size_t>(room));
    records_.append(dstRecords_ ? kDstEnd : kDsbEnd, 3);
    ended_ = true;
  }
  bool Ended() const { return ended_; }
  // Blocks that end before the design does hold no whole design.
  bool Whole() const { return ended_ && extents_.size() >= 8; }
  const std::string& Records() const { return records_; }
  const std::string& Extents() const { return extents_; }

 private:
  bool dstRecords_;
  long long count_;
  std::string records_, extents_;
  bool firstSector_ = true, ended_ = false;
};

// Reads the blocks' track sides, each once for its run of blocks; false when
// one failed.
bool ReadBlocks(const std::vector<int>& blocks, DesignRecords& design) {
  std::optional<BlockPlace> sideRead;
  TrackTexts texts;
  for (int block : blocks) {
    BlockPlace place = PlaceOf(block);
    if (!sideRead || sideRead->track != place.track || sideRead->head != place.head) {
      if (!ReadTrackSectors(place.track, place.head, texts)) return false;
      sideRead = place;
    }
    for (int k = 0; k < kSectorsPerBlock && !design.Ended(); ++k) design.Take(texts[PhysicalSector(place, k)]);
    if (design.Ended()) break;
  }
  return true;
}

// Whether the first sector of a design's first block reads at all.
bool FirstSectorReads(int block) {
  BlockPlace first = PlaceOf(block);
  SectorBuffer& b = Disc().sectorBuffer;
  b.track = first.track;
  b.head = first.head;
  b.sector = PhysicalSector(first, 0);
  return ReadBufferSector(1);
}

int16_t ReadDesign(ModuleState& m, int32_t position, const std::string& destName) {
  ResetSectorBuffer();
  std::string remembered = ListedNameAt(position);
  SelectMachineTable();
  std::optional<std::string> directory = ReadDirectory();
  if (!directory) return kDiscFailed;
  std::vector<FdrDesign> designs = DesignsOf(*directory);
  PublishEntries(designs);
  const FdrDesign* asked = DesignToRead(designs, remembered, position);
  if (!asked) return kNoDesignThere;
  bool dstRecords = asked->name.size() > 9 && asked->name[9] == 'E';
  std::vector<int> blocks = BlocksOf(*asked);
  if (blocks.empty() || !FirstSectorReads(blocks[0])) return kDiscFailed;

  TempFileGuard temp(m);
  DesignRecords design(dstRecords, asked->bytes - static_cast<long long>(kDesignHeaderBytes));
  if (!ReadBlocks(blocks, design) || !design.Whole()) return kDiscFailed;
  const std::string& extents = design.Extents();
  std::string header = DiscTextHeader(destName, "BAR", SignedWordAt(extents, 4), SignedWordAt(extents, 0),
                                      SignedWordAt(extents, 6), SignedWordAt(extents, 2));
  return ConvertFromDisc(m, design.Records(), header, dstRecords ? kDstCode : kDsbCode, destName);
}

// Lays the design file down in the free blocks from the first on, and gives
// the directory records that name its blocks (the last one closed with the
// bytes it holds); nothing when a track side could not be written.
std::optional<std::vector<std::string>> WriteBlocks(const std::string& file, const std::array<bool, 256>& inUse,
                                                    const std::string& destFile, int number) {
  DesignPieces pieces(file, DesignHeader(file), kFileHeaderBytes, EndAtZeroRunFillingE5);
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
        if (!WriteTrackSectors(side->track, side->head, collected)) return std::nullopt;
      }
      side = place;
      collected[PhysicalSector(place, k)] = piece;
      if (pieces.AtEnd()) {
        done = true;
        break;
      }
    }
  }
  if (side && !WriteTrackSectors(side->track, side->head, collected)) return std::nullopt;
  long long length = static_cast<long long>(file.size());
  records.push_back(ClosedRecord(record, length - static_cast<long long>(kFullRecordBytes) *
                                                      static_cast<long long>(records.size()) -
                                             static_cast<long long>(kDesignHeaderBytes)));
  return records;
}

}  // namespace

int16_t ReadFdrDirectory() {
  StartMachineListing(kFdrDisc);
  std::optional<std::string> directory = ReadDirectory();
  if (!directory) return kDiscFailed;
  DiscState& d = Disc();
  d.listing.fdrDirectory = *directory;
  std::vector<FdrDesign> designs = DesignsOf(*directory);
  PublishEntries(designs);
  d.listing.blockInUse = BlocksInUse(designs);
  // An empty disc shows its free room too: a fresh disc is all free room.
  SetFreeRoom(kBlockBytes * FreeBlockCount(d.listing.blockInUse));
  if (designs.empty()) return kNoDesignListed;
  d.format = "Barudan FDR";
  for (const FdrDesign& design : designs)
    d.files += MachineListingEntry(ShownName(design.name), SizeText(design.bytes), StitchesOf(design));
  d.listingFreshFor = kFdrDisc;
  return kDiscDone;
}

int16_t ReadFdrDesign(ModuleState& m, int32_t fileNumber, const std::string& destName) {
  return ReadWithoutPartialDestination(destName, true, [&] { return ReadDesign(m, fileNumber, destName); });
}

int16_t WriteFdrDesign(ModuleState& m, const std::string& sourceFile, const std::string& destFile) {
  ResetSectorBuffer();
  if (sourceFile.empty()) return kNothingToWrite;
  SelectMachineTable();
  std::optional<std::string> directory = ReadDirectory();
  if (!directory) return kDiscFailed;
  std::vector<FdrDesign> designs = DesignsOf(*directory);
  int number =
      FreeDesignNumber(designs, [](const FdrDesign& d) { return static_cast<int>(rt::Val(rt::Right(d.name, 2))); });
  if (number == kNoFreeDesignNumber) return kNoDesignNumber;
  std::array<bool, 256> inUse = BlocksInUse(designs);

  TempFileGuard temp(m);
  DiscRecordsResult converted = ConvertForDisc(m, sourceFile, kDsbCode);
  if (converted.code != kDiscDone) return converted.code;
  const std::string& file = converted.file;
  long long length = static_cast<long long>(file.size());

  // Everything the design needs is counted before anything is written, so a
  // full disc or directory is left exactly as it was.
  std::vector<size_t> freeRecords = FreeRecordsOf(*directory, kFdrDirectory);
  DiscRoom room = RoomOfFreeBlocks(FreeBlockCount(inUse), kBlockBytes, freeRecords.size());
  if (!HasRoomFor(room, length, PiecesForDesign(length, 0), kSectorsPerBlock, kPairsPerRecord)) return kNoRoomOnDisc;

  std::optional<std::vector<std::string>> records = WriteBlocks(file, inUse, destFile, number);
  if (!records) return kDiscFailed;
  for (size_t i = 0; i < records->size(); ++i)
    directory->replace(freeRecords[i] * kRecordBytes, kRecordBytes, (*records)[i]);
  if (!WriteDirectorySectors(kDirectoryTrack, 0, kFdrSectorOrder, *directory)) return kDiscFailed;
  return kDiscDone;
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
    d.listing.blockInUse[ByteAt(entry.blockList, i)] = false;
    freeBytes += kBlockBytes;
  }
  SetFreeRoom(freeBytes);
  std::string& directory = d.listing.fdrDirectory;
  DeleteRecordsOf(directory, kFdrDirectory, entry.name);
  entry.name = kDeletedName;
  if (!WriteDirectorySectors(kDirectoryTrack, 0, kFdrSectorOrder, directory)) {
    d.listingFreshFor = kNoDisc;
    return kDiscFailed;
  }
  return kDiscDone;
}

}  // namespace engine::disc
