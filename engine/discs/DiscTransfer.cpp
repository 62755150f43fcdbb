/*
 * Carries designs between local files and machine discs, and does the directory arithmetic that
 * goes with it. Going out, a source is converted into the engine's temporary file and returned as
 * bytes, which DesignPieces hands out in 256-byte pieces; coming in, records get a text header and
 * pass through the same temporary file to the converter. Directory sectors move through the
 * thread's one sector buffer, so each call overwrites what the last one left there. Listing
 * helpers fill the shared listing that name lookups read.
 */
#include "DiscTransfer.h"

#include "BinaryFile.h"
#include "ByteHelpers.h"
#include "ColourSidecars.h"
#include "Conversion.h"
#include "DesignMembers.h"
#include "DiscResults.h"
#include "DiscState.h"
#include "FileSystem.h"
#include "Hooks.h"
#include "ModuleState.h"
#include "Numbers.h"
#include "RuntimeError.h"
#include "SectorAccess.h"
#include "SectorController.h"
#include "StitchConvert.h"
#include "Strings.h"

#include <utility>

namespace engine::disc {

namespace {

constexpr size_t kPieceBytes = 256;
constexpr int kLaterAttempts = 3;
constexpr size_t kTextHeaderBytes = 512;
constexpr size_t kSmallestRecord = 3;
constexpr size_t kNameWidth = 12;
constexpr size_t kCountWidth = 8;
constexpr size_t kRecordBytes = 32;
constexpr size_t kRecordCount = 128;
constexpr size_t kNameOffset = 1;
constexpr size_t kNameBytes = 11;

void RemoveTempSidecars(const ModuleState& m) {
  for (const char* ext : {"RGB", "COL"}) rt::RemoveIfExists(SidecarPathOf(TempTmpPath(m), ext));
}

// Pads on the left only; text already wider than the field is returned whole, so a caller that
// needs a fixed width must cut it.
std::string Justified(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

// The number as the runtime's Str writes it: a leading blank for a number that is not negative.
std::string StrOf(long long value) { return value < 0 ? std::to_string(value) : " " + std::to_string(value); }

}  // namespace

void SelectMachineTable() {
  sector::SectorController& c = sector::Controller();
  c.SetVector25632();
  c.SetDiscDSDD32();
}

// Joins the first 256 bytes of each sector in the sequence given by order, not by sector number.
// Only the first sector uses firstAttempts; the rest get three tries, and one failure discards the
// whole image.
std::optional<std::string> ReadDirectorySectors(uint8_t track, uint8_t head, const SectorOrder& order,
                                                int firstAttempts) {
  SectorBuffer& b = Disc().sectorBuffer;
  b.track = track;
  b.head = head;
  std::string image;
  for (size_t k = 0; k < order.size(); ++k) {
    b.sector = order[k];
    if (!ReadBufferSector(k == 0 ? firstAttempts : kLaterAttempts)) return std::nullopt;
    image += b.buffer.substr(0, kPieceBytes);
  }
  return image;
}

// The image must hold 256 bytes for each sector in order, in the same sequence the directory was
// read with, or pieces land in the wrong sectors. A failure stops at once, with the earlier
// sectors already written through the controller layer.
bool WriteDirectorySectors(uint8_t track, uint8_t head, const SectorOrder& order, const std::string& image) {
  SectorBuffer& b = Disc().sectorBuffer;
  b.track = track;
  b.head = head;
  for (size_t k = 0; k < order.size(); ++k) {
    b.sector = order[k];
    b.buffer.replace(0, kPieceBytes, image.substr(k * kPieceBytes, kPieceBytes));
    if (!WriteBufferSector(kLaterAttempts)) return false;
    rt::DoEvents();
  }
  return true;
}

// Returns the whole converted file, its 512-byte text header included, so later lengths and
// positions count from the header's start. A converter failure is passed on as its own code. The
// temporary file is still there on return; only its sidecars are removed.
DiscRecordsResult ConvertForDisc(ModuleState& m, const std::string& sourceFile, int16_t destCode) {
  int16_t sourceCode = FormatCodeOfFile(sourceFile);
  if (sourceCode == kNoFormat) return {kNothingToWrite, {}};
  // A leftover from an earlier conversion must not be read back as this one's result.
  rt::RemoveIfExists(TempTmpPath(m));
  StitchConvertRequest request{sourceCode, destCode, sourceFile, TempTmpPath(m)};
  request.sidecarSourcePath = sourceFile;
  request.sidecarDestPath = request.colDestPath = TempTmpPath(m);
  int16_t result = StitchConvert(m, request);
  RemoveTempSidecars(m);
  rt::DoEvents();
  if (result != kDiscDone) return {result, {}};
  std::string file = rt::ReadWholeFile(TempTmpPath(m));
  // A file without a single record is no design a machine can sew.
  if (file.size() < kTextHeaderBytes + kSmallestRecord) return {kNothingToWrite, {}};
  return {kDiscDone, std::move(file)};
}

int16_t ConvertFromDisc(ModuleState& m, const std::string& records, const std::string& textHeader,
                        int16_t sourceCode, const std::string& destName) {
  WriteTemporaryFile(TempTmpPath(m), textHeader + records);
  // The converter is told to look for sidecars beside the temporary file, so old ones there would
  // lend their colours to this design.
  RemoveTempSidecars(m);
  // The design becomes the format its name asks for (the desktop offers VST
  // and QEP); a name of no known format gets the engine's own QEP.
  int16_t destCode = FormatCodeOfFile(destName);
  if (destCode == kNoFormat) destCode = kQep;
  StitchConvertRequest request{sourceCode, destCode, TempTmpPath(m), destName};
  request.sidecarSourcePath = TempTmpPath(m);
  request.sidecarDestPath = request.colDestPath = request.designName = destName;
  int16_t result = StitchConvert(m, request);
  rt::RemoveIfExists(TempTmpPath(m));
  if (result != kDiscDone) rt::RemoveIfExists(destName);
  return result;
}

// Builds the header that ConvertFromDisc puts before the records: fields ended by a carriage
// return, blank-filled to 512 bytes. Stitch and colour counts are written as 0, and extents lose
// their sign because the field label carries it.
std::string DiscTextHeader(const std::string& destName, const std::string& tag, int plusX, int minusX, int plusY,
                           int minusY) {
  auto field = [](long long value, size_t width) { return Justified(std::to_string(value), width); };
  std::string label = destName.substr(0, 8);
  label.resize(8, ' ');
  std::string text = "LA:" + label + " " + tag + "DSC." + "\r";
  text += "ST:" + field(0, 7) + "\r";
  text += "CO:" + field(0, 3) + "\r";
  text += "+X:" + field(std::abs(plusX), 5) + "\r";
  text += "-X:" + field(std::abs(minusX), 5) + "\r";
  text += "+Y:" + field(std::abs(plusY), 5) + "\r";
  text += "-Y:" + field(std::abs(minusY), 5) + "\r";
  text.resize(kTextHeaderBytes, ' ');
  return text;
}

// The offset must lie within the file, since substr throws beyond its end; the five characters are
// the width DiscTextHeader gives an extent.
int TextHeaderValue(const std::string& file, int offset) {
  return static_cast<int>(rt::Val(file.substr(static_cast<size_t>(offset), 5)));
}

std::string MachineListingEntry(const std::string& name, const std::string& sizeText, long long stitches) {
  std::string shown = name.substr(0, kNameWidth);
  shown.resize(kNameWidth, ' ');
  // A negative size text marks an entry without a stitch count: it gets the padded name and the
  // closing NUL only.
  if (rt::LTrim(sizeText).rfind('-', 0) == 0) return shown + '\0';
  // The count is right-aligned in 8 places, so 12345 becomes three blanks and the digits; an
  // 8-digit count loses the leading blank from StrOf.
  return shown + " " + rt::Right(Justified(StrOf(stitches), kCountWidth), kCountWidth) + '\0';
}

std::string ListedNameAt(int32_t position) {
  const DiscListing& l = Disc().listing;
  return position >= 1 && position <= l.entryCount ? l.entries[static_cast<size_t>(position)].name : "";
}

int FirstFreeDesignNumber(const std::array<bool, kMostDesignNumbers + 1>& taken) {
  for (int n = 1; n <= kMostDesignNumbers; ++n)
    if (!taken[static_cast<size_t>(n)]) return n;
  return kNoFreeDesignNumber;
}

// Length includes the text header. The first piece holds firstPieceRecords bytes of records and is
// counted even if nothing follows. With length 1400 and 128 bytes in the first piece, 760 remain,
// which need 3 more pieces, 4 in all.
long long PiecesForDesign(long long length, size_t firstPieceRecords) {
  long long afterFirst = std::max(0LL, length - static_cast<long long>(kTextHeaderBytes + firstPieceRecords));
  return 1 + (afterFirst + static_cast<long long>(kPieceBytes) - 1) / static_cast<long long>(kPieceBytes);
}

// Both divisions round up, as a part-filled block or record is still taken whole. 70 pieces at 4
// to a block need 18 blocks, and at 16 blocks to a record those need 2 records.
bool HasRoomFor(const DiscRoom& room, long long length, long long pieces, int piecesPerBlock, int blocksPerRecord) {
  long long blocks = (pieces + piecesPerBlock - 1) / piecesPerBlock;
  long long records = (blocks + blocksPerRecord - 1) / blocksPerRecord;
  return room.freeBytes >= length && room.freeBlocks >= blocks && room.freeRecords >= records;
}

// Besides returning the room, this stores the free bytes in the shared listing; the published
// free-room text stays as it was.
DiscRoom RoomOfFreeBlocks(int freeBlocks, int blockBytes, size_t freeRecords) {
  Disc().listing.freeBytes = blockBytes * freeBlocks;
  return {Disc().listing.freeBytes, freeBlocks, static_cast<long long>(freeRecords)};
}

// A record's first byte is its status and the next 11 are the name, so record 2 has its name at
// bytes 65 to 75. Blank padding is kept, which leaves the dot at index 8.
std::string ListedNameOfRecord(const std::string& directory, size_t record) {
  std::string raw = directory.substr(record * kRecordBytes + kNameOffset, kNameBytes);
  return raw.substr(0, 8) + "." + raw.substr(8, 3);
}

// Both ends are counted, so last may be at most 255.
int FreeBlocksBetween(const std::array<bool, 256>& inUse, int first, int last) {
  int free = 0;
  for (int b = first; b <= last; ++b) free += inUse[static_cast<size_t>(b)] ? 0 : 1;
  return free;
}

std::vector<size_t> FreeRecordsOf(const std::string& directory, const BarudanDirectory& layout) {
  std::vector<size_t> free;
  for (size_t r = layout.firstRecord; r < kRecordCount; ++r)
    if (!layout.isLive(directory, r)) free.push_back(r);
  return free;
}

// Undoes ListedNameOfRecord by dropping the dot, so the name must still have its padding to 8
// places. Every live record with that name is marked, since a long design spans several. Only the
// image changes; the caller has to write it back.
void DeleteRecordsOf(std::string& directory, const BarudanDirectory& layout, const std::string& listedName) {
  std::string name = listedName.substr(0, 8) + rt::Right(listedName, 3);
  // Only a record's own name field is compared: a byte search could match
  // across two records and free the wrong one.
  for (size_t r = layout.firstRecord; r < kRecordCount; ++r)
    if (layout.isLive(directory, r) && directory.compare(r * kRecordBytes + kNameOffset, kNameBytes, name) == 0)
      directory[r * kRecordBytes] = static_cast<char>(layout.deletedStatus);
}

DesignPieces::DesignPieces(const std::string& file, std::string firstPiece, size_t position, Cut cut)
    : file_(file), firstPiece_(std::move(firstPiece)), position_(position), cut_(cut) {}

// The first call gives the prepared piece untouched; later ones pass through cut_. With 700 bytes
// and a position of 640, the next piece is 60 bytes of data and 196 zeros, and calls after that
// start from zeros alone.
std::string DesignPieces::Next() {
  if (!firstGiven_) {
    firstGiven_ = true;
    return firstPiece_;
  }
  std::string piece = position_ < file_.size() ? file_.substr(position_, kPieceBytes) : std::string();
  piece.resize(kPieceBytes, '\0');
  position_ += kPieceBytes;
  return cut_(std::move(piece));
}

std::string SizeText(long long value) { return Justified(std::to_string(value), 7); }

void StartMachineListing(int16_t discKind) {
  DiscState& d = Disc();
  d.discType = discKind;
  // This also withdraws the listing's freshness, so if the directory read then fails, no delete
  // can work from the old one.
  StartListing();
  ResetSectorBuffer();
  d.listing.blockInUse.fill(false);
  d.listing.entryCount = 0;
  for (ListingEntry& e : d.listing.entries) e = {};
}

void SetFreeRoom(int32_t freeBytes) {
  Disc().listing.freeBytes = freeBytes;
  // One stitch takes three bytes and a part stitch is dropped: 12800 bytes show as "4,266", and
  // fewer than 3 bytes as no text.
  Disc().freeRoomText = FreeRoomText(static_cast<long long>(rt::Fix(freeBytes / 3.0)));
}

// A result other than done removes the destination, whatever the code. With trapErrors a runtime
// error's number becomes the result, or kDiscFailed if it is 0, so an error never looks like
// success. Other exception types pass through without the removal.
int16_t ReadWithoutPartialDestination(const std::string& destName, bool trapErrors,
                                      const std::function<int16_t()>& read) {
  try {
    int16_t result = read();
    if (result != kDiscDone) rt::RemoveIfExists(destName);
    return result;
  } catch (const rt::RuntimeError& error) {
    rt::RemoveIfExists(destName);
    if (!trapErrors) throw;
    return static_cast<int16_t>(error.number() != 0 ? error.number() : kDiscFailed);
  }
}

void WriteTemporaryFile(const std::string& path, const std::string& bytes) {
  rt::BinaryFile file(path, rt::BinaryFile::Mode::Create);
  file.Write(bytes);
  file.Close();
}

TempFileGuard::TempFileGuard(const ModuleState& engine) : engine_(engine) {}
TempFileGuard::~TempFileGuard() {
  try {
    rt::RemoveIfExists(TempTmpPath(engine_));
    RemoveTempSidecars(engine_);
  } catch (...) {
  }
}

}  // namespace engine::disc
