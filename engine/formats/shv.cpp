/*
 * Converts between SHV bytes and the engine's moves in both directions, negating Y on the way.
 * Writing puts out the header and a zeroed colour table first, then sends each record through one
 * writer state that holds back jumps and counts units per block; the finish step patches in the
 * lengths and the table once they are known. Reading must start with the header, because its block
 * lengths tell the record reader where colour changes fall. Both states live in the conversion's
 * scratch object.
 */
#include "shv.h"

#include <algorithm>

#include "BigEndian.h"
#include "BinaryFile.h"
#include "ByteHelpers.h"
#include "FormatSteps.h"
#include "ModuleState.h"
#include "MoveBytes.h"
#include "RuntimeError.h"
#include "ThreadTables.h"

namespace engine::formats {

namespace {
constexpr char kLongMoveEndPair[] = "\x80\x02";
}  // namespace

namespace {

// The creator text of every file written; any text of up to 86 characters serves.
constexpr char kShvCreatorText[] = "File created by design conversion engine";
constexpr int kBitmapSide = 10;
// Two pixels to a byte: 10 * 10 / 2. It must agree with what BitmapBytes works out from the side,
// or the reader looks for the colour count in the wrong place.
constexpr int kBitmapBytes = 50;
constexpr char kBitmapByte = '\x01';
constexpr char kLayoutMarks[] = "\xC4\x28\x00\x30\x00\x00";
// The marks contain NUL bytes, so their length has to be passed along explicitly.
constexpr size_t kLayoutMarksSize = 6;
constexpr size_t kBitmapDescriptionSize = 7;
constexpr int64_t kBitmapStartInDescription = 6;
constexpr int64_t kLargeBitmapExtraBytes = 116;
constexpr int64_t kBytesBeforeStitchLength = 14;
constexpr int kFirstGreyThread = 45;
constexpr int kGrey = 128;
constexpr unsigned char kJumpMark = 0x80;
constexpr unsigned char kJumpStart = 0x01;
constexpr unsigned char kJumpEnd = 0x02;
// A jump takes 8 bytes, which count as four 2-byte units.
constexpr int64_t kJumpUnits = 4;

std::string JumpData(long x, long y) {
  return std::string("\x80\x01", 2) + Int16ToBytesBE(x) + Int16ToBytesBE(y) + std::string("\x80\x02", 2);
}

std::string Fitted(std::string text, size_t size) {
  text.resize(size, ' ');
  return text;
}

}  // namespace

// A file name of four characters or fewer gives an empty name.
std::string ShvNameOfPath(const std::string& path) {
  std::string name = FileNameOfPath(path);
  return name.substr(0, name.size() > 4 ? name.size() - 4 : 0);
}

// The fields add up to 86 + 1 + 12 + 6 + 50 + 1 + 14 + 4 = 174 bytes, the offset of the colour
// table; changing the size of one moves the table away from where FinishPass patches it.
std::string ShvHeader(const std::string& creatorText, const std::string& name, int colourCount) {
  std::string out = Fitted(creatorText.substr(0, kShvCreatorTextSize), kShvCreatorTextSize);
  out += static_cast<char>(kShvNameSize);
  out += Fitted(name.substr(0, kShvNameSize), kShvNameSize);
  out += std::string{static_cast<char>(kBitmapSide), static_cast<char>(kBitmapSide)} + std::string(4, '\0');
  out += std::string(kBitmapBytes, kBitmapByte);
  out += static_cast<char>(colourCount);
  out += std::string(kLayoutMarks, kLayoutMarksSize) + std::string(8, '\0');
  return out + std::string(4, ' ');
}

std::string ShvColourEntry(int64_t units, int threadIndex) {
  return Int32ToBytesBE(static_cast<double>(units)) + static_cast<char>(threadIndex) + std::string(9, '\0');
}

// Returns the bytes for one record, or nothing for a jump, which is only added to the pending one.
// Jumps of (10, 5) and (20, 0) before a stitch of (3, -2) become one jump of (30, -5) and the pair
// (3, 2), 5 units in all.
std::string ShvRecordData(int type, long dx, long dy, ShvWriterState& s) {
  dy = -dy;  // the file counts Y downwards
  if (type == kJump) {
    s.jumpPending = true;
    s.jumpX += dx;
    s.jumpY += dy;
    return "";
  }
  std::string out;
  if (type == kColourChange && s.jumpPending) {
    // A jump before a colour change goes on into the next block: the change's
    // stitch stays where the last one was, not at the jump's landing.
    s.jumpX += dx;
    s.jumpY += dy;
    // The pending jump has taken over this move, so a 0, 0 pair closes the block and the jump's 4
    // units count in the next one.
    dx = dy = 0;
  } else if (s.jumpPending) {
    out = JumpData(s.jumpX, s.jumpY);
    s.units += kJumpUnits;
    s.total += kJumpUnits;
    s.jumpPending = false;
    s.jumpX = s.jumpY = 0;
  }
  out += MovePair(dx, dy);
  s.total += 1;
  if (type == kColourChange) {
    // The change's own pair is the last unit of the block it closes: five stitches and a change
    // give 6.
    s.blockUnits.push_back(s.units + 1);
    s.units = 0;
  } else {
    s.units += 1;
  }
  return out;
}

std::string ShvColourToRgb(int threadNumber) {
  const threads::ThreadColour* t =
      threadNumber < kFirstGreyThread ? threads::FindThread(threads::ShvThreads, threadNumber) : nullptr;
  if (!t) return std::string(3, static_cast<char>(kGrey));
  return {static_cast<char>(t->red), static_cast<char>(t->green), static_cast<char>(t->blue)};
}

// Reading.

namespace {

// Raises instead of returning a short string, so callers can index the result without checking its
// size.
std::string Take(rt::BinaryFile& f, int64_t count, int64_t fileLength) {
  if (count < 0 || f.Tell() + count > fileLength) rt::Raise(rt::kInputPastEnd);
  return f.Read(static_cast<size_t>(count));
}

// A small bitmap has one-byte sides, with an odd height rounded up: 10 by 5 takes 10 * 6 / 2 = 30
// bytes. After FF FF 01 the sides are unsigned 16-bit values: 200 by 100 takes 10000 + 116 bytes.
int64_t BitmapBytes(const std::string& description) {
  auto byte = [&description](size_t i) { return static_cast<unsigned char>(description[i]); };
  if (byte(0) == 0xFF && byte(1) == 0xFF && byte(2) == 0x01) {
    int64_t width = static_cast<uint16_t>(BytesToInt16BE(description.substr(3, 2)));
    int64_t height = static_cast<uint16_t>(BytesToInt16BE(description.substr(5, 2)));
    return width * height / 2 + kLargeBitmapExtraBytes;
  }
  int64_t width = byte(0), height = byte(1);
  return width * (height + height % 2) / 2;
}

}  // namespace

// Appends to the block and thread lists, so the state must be fresh.
void ReadShvHeader(rt::BinaryFile& f, ShvReaderState& s) {
  int64_t length = f.Length();
  f.Seek(kShvNameLengthOffset);
  int nameLength = static_cast<unsigned char>(Take(f, 1, length)[0]);
  s.name = Take(f, nameLength, length);
  std::string description = Take(f, kBitmapDescriptionSize, length);
  // The seventh description byte already belongs to the bitmap, so the position goes back by one
  // before the bitmap is skipped.
  f.Seek(f.Tell() - static_cast<int64_t>(kBitmapDescriptionSize) + kBitmapStartInDescription);
  Take(f, BitmapBytes(description), length);
  s.colourCount = static_cast<unsigned char>(Take(f, 1, length)[0]);
  // The extra 4 bytes are the stitch length, which is passed over: blocks end by their own counts
  // in the table.
  Take(f, kBytesBeforeStitchLength + 4, length);
  for (int i = 0; i < s.colourCount; ++i) {
    std::string entry = Take(f, kShvColourEntrySize, length);
    s.blockUnits.push_back(BytesToInt32BE(entry.substr(0, 4)));
    s.threadNumbers.push_back(static_cast<unsigned char>(entry[4]) + 1);
  }
}

// Gives one record per call. With block lengths 3 and 2, the record that reaches 3 units is
// returned first, the next call returns the colour change, and after 2 more units the design ends
// even if bytes remain.
ReadResult ReadShvRecord(rt::BinaryFile& f, ShvReaderState& s, ReadMove& out) {
  out = ReadMove{};
  if (s.ended) return ReadResult::End;
  if (s.changeFollows) {
    s.changeFollows = false;
    out = ReadMove{kColourChange, 0, 0, 1};
    return ReadResult::Record;
  }
  for (;;) {
    std::string pair = f.Read(2);
    if (pair.size() < 2) return ReadResult::End;
    if (static_cast<unsigned char>(pair[0]) != kJumpMark) {
      out.dx = SignedOf(pair[0]);
      out.dy = -SignedOf(pair[1]);
      s.units += 1;
      break;
    }
    auto code = static_cast<unsigned char>(pair[1]);
    if (code == kJumpStart) {
      std::string values = f.Read(4);
      if (values.size() < 4) return ReadResult::End;
      // Drops the pair that closes the jump; its unit is among the four added below.
      f.Read(2);
      out.type = kJump;
      out.dx = BytesToInt16BE(values.substr(0, 2));
      out.dy = -BytesToInt16BE(values.substr(2, 2));
      s.units += kJumpUnits;
      break;
    }
    // An 80 02 pair met outside a jump adds no unit; other unknown codes count as one and are
    // reported as skipped.
    if (code != kJumpEnd) {
      s.units += 1;
      s.skippedPairs += 1;
    }
  }
  // A design without a colour table reads to the end of its file. The record
  // that fills a block's count is the block's last stitch (other programs
  // count stitches only): a colour change without move follows it.
  if (s.block < s.blockUnits.size() && s.units >= s.blockUnits[s.block]) {
    s.units = 0;
    if (s.block + 1 >= s.blockUnits.size()) {
      s.ended = true;
    } else {
      s.block += 1;
      s.changeFollows = true;
    }
  }
  return ReadResult::Record;
}

// Converter steps.

namespace {

struct ShvScratch : FormatScratch {
  ShvWriterState writer;
  // Kept from the header to the finish, so that the patched table has exactly the size reserved
  // for it.
  int colours = 0;
  ShvReaderState reader;
};

class ShvFormat : public FormatSteps {
 public:
  const char* Name() const override { return "SHV"; }

  void ReadSourceHeader(Conversion& c) const override {
    auto& s = c.Scratch<ShvScratch>();
    s.reader = ShvReaderState{};
    ReadShvHeader(c.source, s.reader);
  }

  ReadOutcome ReadRecord(Conversion& c) const override {
    auto& s = c.Scratch<ShvScratch>();
    ReadMove move;
    ReadResult result = ReadShvRecord(c.source, s.reader, move);
    // Skipped pairs still count as stitches; clearing the number keeps the next call from adding
    // them again.
    c.stitchCount += s.reader.skippedPairs;
    s.reader.skippedPairs = 0;
    return TakeRead(c, result, move);
  }

  std::optional<std::string> DesignPalette(Conversion& c) const override {
    std::string colours;
    for (int number : c.Scratch<ShvScratch>().reader.threadNumbers) colours += ShvColourToRgb(number);
    return colours;
  }

  void WriteDestinationHeader(Conversion& c) const override {
    auto& s = c.Scratch<ShvScratch>();
    s.colours = std::clamp<int>(c.sourceColours, 0, kShvMaxColours);
    c.dest.Write(ShvHeader(kShvCreatorText, ShvNameOfPath(c.designName), s.colours));
    // Reserves the table so that the stitches land behind it; the lengths are not known yet.
    c.dest.Write(std::string(static_cast<size_t>(kShvColourEntrySize * s.colours), '\0'));
  }

  void EncodeRecord(Conversion& c) const override {
    c.dest.Write(ShvRecordData(c.recordType, c.deltaX, c.deltaY, c.Scratch<ShvScratch>().writer));
  }

  bool FinishPass(Conversion& c) const override {
    auto& s = c.Scratch<ShvScratch>();
    int64_t end = c.dest.Tell();
    // No colour change closes the last block, so its units are added here, before the table is
    // built.
    s.writer.blockUnits.push_back(s.writer.units);
    c.dest.WriteAt(kShvStitchLengthOffset, Int32ToBytesBE(static_cast<double>(s.writer.total + 1)));
    std::string table;
    for (int i = 1; i <= s.colours; ++i) {
      const std::string& palette = c.sourcePalette;
      int16_t r = PaletteComponent(palette, 1, i), g = PaletteComponent(palette, 2, i);
      int16_t b = PaletteComponent(palette, 3, i);
      // A colour without a block of its own gets a length of 0.
      int64_t units = static_cast<size_t>(i) <= s.writer.blockUnits.size() ? s.writer.blockUnits[i - 1] : 0;
      table += ShvColourEntry(units, threads::NearestShvThread(r, g, b));
    }
    // Other programs start reading the stitches two bytes before the end of
    // the table: there they find the pair that ends a long move, not an empty
    // move they would sew at the origin.
    if (table.size() >= 2) table.replace(table.size() - 2, 2, kLongMoveEndPair);
    c.dest.WriteAt(kShvColourTableOffset, table);
    c.dest.Seek(end);
    return false;
  }
};

}  // namespace

// One instance serves every conversion, since the steps keep nothing in themselves.
const FormatSteps& ShvSteps() {
  static const ShvFormat steps;
  return steps;
}

}  // namespace engine::formats
