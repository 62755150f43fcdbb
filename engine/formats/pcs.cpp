/*
 * Reads and writes two related formats whose 9-byte records hold absolute positions, while the
 * converter's readers deliver moves. The readers therefore keep the last position and subtract it,
 * and the writer stores the running position after a range check. One class serves both formats
 * through a flag set at construction; they differ in byte order and in whether a colour change
 * names a palette slot or a thread number. The destination header must come first, because writing
 * it also prepares the slots or threads that later colour changes look up. FinishPass then fills
 * in what is known only at the end.
 */
#include "pcs.h"

#include <algorithm>
#include <cmath>

#include "BigEndian.h"
#include "BinaryFile.h"
#include "ByteHelpers.h"
#include "ColourSidecars.h"
#include "DesignColours.h"
#include "FormatSteps.h"
#include "RuntimeError.h"
#include "ThreadTables.h"
#include "vst.h"

namespace engine::formats {

namespace {

constexpr char kPcsMagic[] = "\x32\x03";
constexpr int kDefaultSlots = 15;
constexpr int64_t kPcsSlotCountOffset = 2;
constexpr unsigned char kJumpFlagA = 4;
constexpr unsigned char kJumpFlagB = 5;
constexpr size_t kFlagByte = 8;

// Cuts towards zero, so 2.7 becomes 2 and -2.7 becomes -2.
int32_t Whole(double position) { return static_cast<int32_t>(std::trunc(position)); }

bool Encode(double posX, double posY, PcsCoordinate& x, PcsCoordinate& y) {
  // The limits are tested on the doubles, so a position too large for int32_t is refused before
  // Whole casts it. Y is tested and stored with its sign turned.
  if (posX < -kPcsMaxX || posX > kPcsMaxX || -posY < -kPcsMaxY || -posY > kPcsMaxY) return false;
  return EncodePcsX(Whole(posX), x) && EncodePcsY(Whole(-posY), y);
}

std::string RecordOf(std::initializer_list<int> bytes) {
  std::string r;
  for (int b : bytes) r += static_cast<char>(b);
  return r;
}

uint8_t At(const std::string& r, size_t i) { return static_cast<uint8_t>(r[i]); }

bool AllZero(const std::string& r) { return r.find_first_not_of('\0') == std::string::npos; }

// Coordinates are 16-bit counts of 1/6 mm: the record counts of designs longer
// than that field can say keep their low 16 bits.
std::string Count16(int64_t count) { return Int16ToBytes(static_cast<double>(count & 0xFFFF)); }

}  // namespace

// Each coordinate is stored lowest byte first with a zero byte after it, and the closing 0 is the
// flag of a plain stitch. On a refusal the caller's record is left unchanged.
bool PcsPositionRecord(double posX, double posY, std::string& record) {
  PcsCoordinate x, y;
  if (!Encode(posX, posY, x, y)) return false;
  record = RecordOf({x.frac, x.mid, x.hi, 0, y.frac, y.mid, y.hi, 0, 0});
  return true;
}

bool PcmPositionRecord(double posX, double posY, std::string& record) {
  PcsCoordinate x, y;
  if (!Encode(posX, posY, x, y)) return false;
  // The same parts as in a PCS record, but highest byte first and with the zero byte in front.
  record = RecordOf({0, x.hi, x.mid, x.frac, 0, y.hi, y.mid, y.frac, 0});
  return true;
}

std::string PcsColourChangeRecord(int slot) { return RecordOf({slot, 0, 0, 0, 0, 0, 0, 0, kPcsColourChangeFlag}); }

std::string PcmColourChangeRecord(int threadNumber) {
  return RecordOf({0, 0, 0, threadNumber, 0, 0, 0, 0, kPcsColourChangeFlag});
}

// Equal colours share a slot: red, blue, red gives the block slots 0, 1, 0 and two palette
// entries. Once all slots are taken, a new colour falls back to slot 0, but its block still gets
// an entry, so that entry n - 1 stays the slot of block n. One or two bytes left over at the end
// are ignored.
PcsPalette BuildPcsPalette(const std::string& sourceColours) {
  PcsPalette p;
  std::vector<std::string> collected;
  for (size_t at = 0; at + 3 <= sourceColours.size(); at += 3) {
    std::string rgb = sourceColours.substr(at, 3);
    int16_t slot = 0;
    auto found = std::find(collected.begin(), collected.end(), rgb);
    if (found != collected.end()) {
      slot = static_cast<int16_t>(found - collected.begin());
    } else if (collected.size() < static_cast<size_t>(kPcsSlots)) {
      slot = static_cast<int16_t>(collected.size());
      collected.push_back(rgb);
      p.slotBytes += '\0' + rgb;
    }
    p.blockSlots.push_back(slot);
  }
  return p;
}

// Blocks 1 to 15 get slots 0 to 14 in order; EncodeRecord gives slot 0 to later blocks.
PcsPalette DefaultPcsPalette() {
  PcsPalette p;
  for (int k = 1; k <= kDefaultSlots; ++k) {
    p.blockSlots.push_back(static_cast<int16_t>(k - 1));
    p.slotBytes += '\0' + DefaultColour(k);
  }
  return p;
}

// Reading.

namespace {

// A position record as the move from the last position. Flags 4 and 5 mark a
// jump, in PCM files as in PCS files.
ReadResult TakePosition(uint8_t flag, PcsCoordinate x, PcsCoordinate y, int32_t& lastX, int32_t& lastY, ReadMove& out) {
  if (flag == kJumpFlagA || flag == kJumpFlagB) out.type = kJump;
  int32_t px = DecodePcsX(x), py = DecodePcsY(y);
  out.dx = px - lastX;
  out.dy = py - lastY;
  // Jumps update the last position too, so the next move starts where the jump landed. An X of 100
  // followed by 130 gives a dx of 30.
  lastX = px;
  lastY = py;
  return ReadResult::Record;
}

// A colour-change record holds no position: the record after it is read on
// its own, as the stitch or jump its flag says.
ReadResult ColourChange(ReadMove& out) {
  // The last position is not touched here, so the next position record still gives its full move
  // from the point before the change.
  out.type = kColourChange;
  out.newBlocks = 1;
  return ReadResult::Record;
}

}  // namespace

void ReadPcsHeader(rt::BinaryFile& f, PcsReaderState& s) {
  int64_t length = f.Length();
  std::string count = f.ReadAt(kPcsSlotCountOffset, 2);
  if (count.size() < 2) rt::Raise(rt::kInputPastEnd);
  s.slotCount = BytesToInt16(count);
  // The records follow a palette of 4 bytes per slot and one 2-byte field, so 16 slots put them 66
  // bytes after the palette's start.
  int64_t recordsAt = kPcsPaletteOffset + 4 * static_cast<int64_t>(s.slotCount) + 2;
  if (s.slotCount < 0 || recordsAt > length) rt::Raise(rt::kInputPastEnd);
  f.Seek(recordsAt);
  // The first record is used up here, as it names the slot of the first block. Left for
  // ReadPcsRecord, a colour change there would count as one more block.
  std::string first = f.Read(kPcsRecordSize);
  s.blockSlots.assign(1, 0);
  if (first.size() == kPcsRecordSize && At(first, 0) < s.slotCount) s.blockSlots[0] = At(first, 0);
}

ReadResult ReadPcsRecord(rt::BinaryFile& f, PcsReaderState& s, ReadMove& out) {
  out = ReadMove{};
  std::string r = f.Read(kPcsRecordSize);
  // The record count of the header is not trusted: some programs leave the
  // jumps out of it. The design ends at the closing record of nine zero
  // bytes, or at the end of the file.
  if (r.size() < kPcsRecordSize || AllZero(r)) return ReadResult::End;
  uint8_t flag = At(r, kFlagByte);
  if (flag == kPcsColourChangeFlag) {
    // A slot the palette does not have falls back to slot 0.
    s.blockSlots.push_back(At(r, 0) < s.slotCount ? At(r, 0) : 0);
    return ColourChange(out);
  }
  // The bytes are handed over highest first, which for this format means reading each coordinate
  // backwards.
  return TakePosition(flag, {At(r, 2), At(r, 1), At(r, 0)}, {At(r, 6), At(r, 5), At(r, 4)}, s.lastX, s.lastY, out);
}

// Skips the record at the first offset, where WritePcmHeader puts the first block's colour change,
// so that it does not open a second block.
void ReadPcmHeader(rt::BinaryFile& f, PcmReaderState&) { f.Seek(kPcmFirstRecordOffset + static_cast<int64_t>(kPcsRecordSize)); }

ReadResult ReadPcmRecord(rt::BinaryFile& f, PcmReaderState& s, ReadMove& out) {
  out = ReadMove{};
  std::string r = f.Read(kPcsRecordSize);
  if (r.size() < kPcsRecordSize) return ReadResult::End;
  uint8_t flag = At(r, kFlagByte);
  if (At(r, 1) == 0 && At(r, 2) == 0 && At(r, 3) == 0 && flag == 0) return ReadResult::End;
  if (flag == kPcsColourChangeFlag) return ColourChange(out);
  return TakePosition(flag, {At(r, 1), At(r, 2), At(r, 3)}, {At(r, 5), At(r, 6), At(r, 7)}, s.lastX, s.lastY, out);
}

// Converter steps.

namespace {

struct PcsScratch : FormatScratch {
  PcsPalette palette;
  std::string threadNumbers;  // PCM: of every colour of the source
  // Counts position records only. Colour changes and jumps, which write no position, are left out
  // of the header's count.
  int64_t positionRecords = 0;
  PcsReaderState pcsReader;
  PcmReaderState pcmReader;
};

// Sources whose own header palette is used for a PCS design; the others get the default colours.
bool KeepsPalette(int16_t code) { return code == kQep || code == kVst; }

// Palette reads move the source; it goes back to its records' header.
void RewindSource(Conversion& c) {
  if (c.sourceCode == kQep) c.source.Seek(0);
  if (c.sourceCode == kVst) c.source.Seek(kVstHeaderSize);
}

// Gives 4 bytes per thread, the colour and a zero. The PCS header announces kPcsSlots slots before
// these bytes, so the table must have that many threads or everything after it shifts.
std::string PcmThreadColours() {
  std::string slots;
  for (const auto& t : threads::PcmThreads)
    slots += std::string{static_cast<char>(t.red), static_cast<char>(t.green), static_cast<char>(t.blue), '\0'};
  return slots;
}

void WritePosition(Conversion& c, bool pcm) {
  std::string record;
  // A position out of range refuses the conversion; it is not clipped to the limit.
  if (!(pcm ? PcmPositionRecord(c.posX, c.posY, record) : PcsPositionRecord(c.posX, c.posY, record)))
    RefuseConversion(c, kPcsRangeRefusal);
  c.dest.Write(record);
  c.Scratch<PcsScratch>().positionRecords += 1;
}

class PcsFamilyFormat : public FormatSteps {
 public:
  explicit constexpr PcsFamilyFormat(bool pcm) : pcm_(pcm) {}
  const char* Name() const override { return pcm_ ? "PCM" : "PCS"; }

  void ReadSourceHeader(Conversion& c) const override {
    auto& s = c.Scratch<PcsScratch>();
    if (pcm_) {
      // A fresh state makes each pass measure its first move from the start again and not from
      // where the last pass ended.
      s.pcmReader = PcmReaderState{};
      ReadPcmHeader(c.source, s.pcmReader);
    } else {
      s.pcsReader = PcsReaderState{};
      ReadPcsHeader(c.source, s.pcsReader);
    }
  }

  ReadOutcome ReadRecord(Conversion& c) const override {
    auto& s = c.Scratch<PcsScratch>();
    ReadMove move;
    ReadResult result = pcm_ ? ReadPcmRecord(c.source, s.pcmReader, move) : ReadPcsRecord(c.source, s.pcsReader, move);
    return TakeRead(c, result, move);
  }

  std::optional<std::string> DesignPalette(Conversion& c) const override {
    if (pcm_) return std::nullopt;  // the header's thread entries, read by the colour module
    // The slots are gathered by ReadPcsRecord as it meets colour changes, so only blocks read so
    // far are covered.
    return PcsPaletteColours(c.source, c.Scratch<PcsScratch>().pcsReader.blockSlots);
  }

  void WriteDestinationHeader(Conversion& c) const override { pcm_ ? WritePcmHeader(c) : WritePcsHeader(c); }

  void EncodeRecord(Conversion& c) const override {
    auto& s = c.Scratch<PcsScratch>();
    if (c.recordType == kJump) {
      c.stitchCount -= 1;  // its move lands in the next position record
      return;
    }
    // A colour change writes no position. Since positions are absolute, a move it carries shows up
    // in the next position record.
    if (c.recordType == kColourChange) {
      size_t block = static_cast<size_t>(c.colourCount);
      if (pcm_) {
        // Beyond the header's 16 entries the full mapping still knows the thread.
        int thread = block >= 1 && block <= s.threadNumbers.size() ? static_cast<uint8_t>(s.threadNumbers[block - 1]) : 0;
        c.dest.Write(PcmColourChangeRecord(thread));
      } else {
        // Blocks count from 1, so block 3 takes blockSlots[2]; a block without an entry takes slot
        // 0.
        int slot = block >= 1 && block <= s.palette.blockSlots.size() ? s.palette.blockSlots[block - 1] : 0;
        c.dest.Write(PcsColourChangeRecord(slot));
      }
      return;
    }
    WritePosition(c, pcm_);
  }

  bool FinishPass(Conversion& c) const override {
    auto& s = c.Scratch<PcsScratch>();
    int64_t end = c.dest.Tell();
    c.dest.Write(std::string(kPcsRecordSize, '\0'));
    if (pcm_) {
      std::string count = Count16(s.positionRecords);
      // PCM wants the high byte first: a count of 300 comes from Count16 as 2C 01 and is written
      // as 01 2C.
      c.dest.WriteAt(kPcmRecordCountOffset, std::string{count[1], count[0]});
    } else {
      c.dest.WriteAt(kPcsRecordCountOffset, Count16(s.positionRecords));
      // Replaces the thread colours that WritePcsHeader put in as a start. Slots beyond the
      // design's palette keep those colours.
      c.dest.WriteAt(kPcsPaletteStringOffset, s.palette.slotBytes);
    }
    // Puts the position back behind the closing record after the writes into the header.
    c.dest.Seek(end + static_cast<int64_t>(kPcsRecordSize));
    return false;
  }

 private:
  static void WritePcsHeader(Conversion& c) {
    // The header ends with a colour change to slot 0, which suits both kinds of palette, as the
    // first colour always gets slot 0.
    c.dest.Write(std::string(kPcsMagic, 2) + Int16ToBytes(kPcsSlots) + PcmThreadColours() + std::string(2, '\0') +
                 PcsColourChangeRecord(0));
    auto& s = c.Scratch<PcsScratch>();
    s.palette = KeepsPalette(c.sourceCode) ? BuildPcsPalette(ReadHeaderPalette(c.sourceCode, c.source)) : DefaultPcsPalette();
    RewindSource(c);
  }

  static void WritePcmHeader(Conversion& c) {
    auto& s = c.Scratch<PcsScratch>();
    s.threadNumbers = MapColoursToThreads(c.sourceCode, kPcm, c.source);
    RewindSource(c);
    // Only the header's copy is cut to kPcsSlots or padded with zeros; the full list stays in the
    // scratch for later blocks. The padding also means header[0] exists when the source has no
    // colours.
    std::string header = s.threadNumbers.substr(0, kPcsSlots);
    header.resize(kPcsSlots, '\0');
    std::string out = std::string(kPcsMagic, 2) + Int16ToBytesBE(kPcsSlots);
    for (char thread : header) out += std::string{'\0', thread};
    c.dest.Write(out + std::string(2, '\0') + PcmColourChangeRecord(static_cast<uint8_t>(header[0])));
  }

  bool pcm_;
};

}  // namespace

const FormatSteps& PcsSteps() {
  static const PcsFamilyFormat steps(false);
  return steps;
}

const FormatSteps& PcmSteps() {
  static const PcsFamilyFormat steps(true);
  return steps;
}

}  // namespace engine::formats
