#pragma once
// What the Barudan and ZSK layouts share: directory sectors read and written
// in a sector order, the conversion of a design into the disc's stitch
// records and of the records read from a disc into a QEP file, and the
// listing's text forms.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
struct ModuleState;
}

namespace engine::disc {

using SectorOrder = std::array<uint8_t, 16>;

// Selects 16 sectors of 256 bytes at double density, as every machine disc has.
void SelectMachineTable();
// The 16 sectors of a track side in `order`, joined into 4096 bytes; the
// first sector has `firstAttempts` tries, each later one 3. Nothing when a
// sector could not be read.
std::optional<std::string> ReadDirectorySectors(uint8_t track, uint8_t head, const SectorOrder& order,
                                                int firstAttempts);
// Writes the 4096 bytes back in `order`, 3 tries a sector; false when one failed.
bool WriteDirectorySectors(uint8_t track, uint8_t head, const SectorOrder& order, const std::string& image);

// The design file converted into the disc's stitch format (DesignFormatCode
// `destCode`): the whole converted file, or the code to give when there is
// nothing to write (2 for an unknown format or a file without a record, the
// converter's result when it failed). Colour sidecars are those of the
// source and of the engine's temporary file only, which is removed again.
struct DiscRecordsResult {
  int16_t code = 0;
  std::string file;  // the 512-byte header and the records
};
DiscRecordsResult ConvertForDisc(ModuleState& engine, const std::string& sourceFile, int16_t destCode);

// The records read from a disc, behind the text header made for them, into
// destName in the format its name gives (QEP for a name of no known format).
// 0, or the converter's failure (destName removed).
int16_t ConvertFromDisc(ModuleState& engine, const std::string& records, const std::string& textHeader,
                        int16_t sourceCode, const std::string& destName);
// The 512-byte text header of a design read from a disc: "LA:" and the first
// 8 characters of destName, the machine tag, zero counts and the extents.
std::string DiscTextHeader(const std::string& destName, const std::string& tag, int plusX, int minusX, int plusY,
                           int minusY);
// The value of a 5-character extent field of a text header.
int TextHeaderValue(const std::string& file, int offset);

// A machine disc's entry of the listing text (name, blank, stitch count).
std::string MachineListingEntry(const std::string& name, const std::string& sizeText, long long stitches);
// A number right-justified in 7 characters, as the listings keep size texts.
std::string SizeText(long long value);
// The listing name at a position of the last listing ("" outside it): the
// readers find the same design again after they read the directory anew.
std::string ListedNameAt(int32_t position);
// The design a read asks for from a directory read anew: the last one named
// `remembered` when there is one, else the one at `position` (from 1);
// nothing when neither is there.
template <typename Design>
const Design* DesignToRead(const std::vector<Design>& designs, const std::string& remembered, int32_t position) {
  for (size_t i = 0; i < designs.size(); ++i)
    if (!remembered.empty() && designs[i].name == remembered) position = static_cast<int32_t>(i + 1);
  if (designs.empty() || position < 1 || position > static_cast<int32_t>(designs.size())) return nullptr;
  return &designs[static_cast<size_t>(position - 1)];
}
// The lowest design number from 1 to 99 that no design of `designs` has
// (`numberOf` reads it from one); kNoFreeDesignNumber when all are taken.
inline constexpr int kMostDesignNumbers = 99;
inline constexpr int kNoFreeDesignNumber = 0;
int FirstFreeDesignNumber(const std::array<bool, kMostDesignNumbers + 1>& taken);
template <typename Designs, typename NumberOf>
int FreeDesignNumber(const Designs& designs, NumberOf numberOf) {
  std::array<bool, kMostDesignNumbers + 1> taken{};
  for (const auto& design : designs) {
    int n = numberOf(design);
    if (n >= 1 && n <= kMostDesignNumbers) taken[static_cast<size_t>(n)] = true;
  }
  return FirstFreeDesignNumber(taken);
}

// The sectors (pieces) a design file of `length` bytes (a 512-byte header,
// then its records) takes on a disc whose first piece holds
// `firstPieceRecords` record bytes: a writer stops after the piece that
// reaches the file's end.
long long PiecesForDesign(long long length, size_t firstPieceRecords);
// Whether a disc has room for a design: its free bytes hold the whole file,
// and the free blocks and directory records hold what the pieces need.
struct DiscRoom {
  int32_t freeBytes;
  long long freeBlocks;
  long long freeRecords;
};
bool HasRoomFor(const DiscRoom& room, long long length, long long pieces, int piecesPerBlock, int blocksPerRecord);
// The room of a disc with `freeBlocks` free blocks of `blockBytes` and
// `freeRecords` free directory records; the listing's free bytes become
// those of the free blocks.
DiscRoom RoomOfFreeBlocks(int freeBlocks, int blockBytes, size_t freeRecords);

// What the FDR and FMC directories share: 128 records of 32 bytes, each a
// status byte and then the design's 8.3 name without its dot. The layouts
// differ in the first record a design may use, in what a used record is and
// in the status a deleted design's records get.
struct BarudanDirectory {
  size_t firstRecord;
  bool (*isLive)(const std::string& directory, size_t record);
  uint8_t deletedStatus;
};
// The design name of a record as the listing shows it: its 8 name bytes, a
// dot and its 3 extension bytes.
std::string ListedNameOfRecord(const std::string& directory, size_t record);
// The design of `designs` named `name`, added at the end when there is none
// yet: a design that needs several records is one design of the listing.
template <typename Design>
Design& DesignNamed(std::vector<Design>& designs, const std::string& name) {
  for (Design& design : designs)
    if (design.name == name) return design;
  designs.push_back(Design{});
  designs.back().name = name;
  return designs.back();
}
// How many of the blocks `first` to `last` are not in use.
int FreeBlocksBetween(const std::array<bool, 256>& inUse, int first, int last);
// The records that hold no design, in directory order.
std::vector<size_t> FreeRecordsOf(const std::string& directory, const BarudanDirectory& layout);
// Gives every live record of the design listed as `listedName` (8.3 with
// its dot) the deleted status.
void DeleteRecordsOf(std::string& directory, const BarudanDirectory& layout, const std::string& listedName);

// The 256-byte pieces a writer lays down for a design file, in order: the
// layout's own first piece, then the records from `position` on, zero-filled
// past the file's end and cut by the layout's `cut`. AtEnd() once a piece
// reached the file's end, where the writer stops.
class DesignPieces {
 public:
  using Cut = std::string (*)(std::string piece);
  DesignPieces(const std::string& file, std::string firstPiece, size_t position, Cut cut);
  std::string Next();
  bool AtEnd() const { return position_ >= file_.size(); }

 private:
  const std::string& file_;
  std::string firstPiece_;
  size_t position_;
  Cut cut_;
  bool firstGiven_ = false;
};

// The listing state every machine listing starts from.
void StartMachineListing(int16_t discKind);
// Free room of `freeBytes` as the listing's text.
void SetFreeRoom(int32_t freeBytes);

// Runs a design read; one that fails leaves no partial destination behind.
// With `trapErrors` a runtime error gives its number as the result (never 0),
// else it rises to the caller after the clean-up.
int16_t ReadWithoutPartialDestination(const std::string& destName, bool trapErrors,
                                      const std::function<int16_t()>& read);

// Writes one of the engine's own temporary files: nothing else reads it
// half-written, so it needs no replacing rename.
void WriteTemporaryFile(const std::string& path, const std::string& bytes);

// The temporary file of a transfer, gone on every way out.
class TempFileGuard {
 public:
  explicit TempFileGuard(const ModuleState& engine);
  ~TempFileGuard();
  TempFileGuard(const TempFileGuard&) = delete;
  TempFileGuard& operator=(const TempFileGuard&) = delete;

 private:
  const ModuleState& engine_;
};

}  // namespace engine::disc
