#include "vp3.h"

#include <algorithm>
#include <cmath>

#include "BigEndian.h"
#include "BinaryFile.h"
#include "ByteHelpers.h"
#include "FormatSteps.h"
#include "ModuleState.h"
#include "MoveBytes.h"
#include "Numbers.h"
#include "RuntimeError.h"

namespace engine::formats {

namespace {

constexpr char kFileMark[] = "%vsm%";
constexpr int kProducerTextBytes = 56;
constexpr char kProducerText[] = "Produced by     Software Ltd";
// The brand field of every colour block; any text of up to 16 characters serves.
constexpr char kVp3BrandText[] = "DesignFiles";
constexpr char kThreadNumberText[] = "1234";
// Placeholders the finish overwrites.
constexpr long kExtentPlaceholders[] = {46100, 49500, -46200, -49700};
constexpr int kColourCountPlaceholder = 9999;
constexpr int kFixedPointOne = 4096;
// The design-block and settings-block lengths count the bytes after their field.
constexpr int64_t kLengthFieldSize = 4;
constexpr unsigned char kJumpMark = 0x80;
constexpr unsigned char kLongMoveCode = 0x01;
constexpr unsigned char kTrimCode = 0x03;

std::string Be16(long v) { return Int16ToBytesBE(v); }
std::string Be32(double v) { return Int32ToBytesBE(v); }
std::string Zeros(size_t n) { return std::string(n, '\0'); }
std::string Raw(std::initializer_list<int> values) {
  std::string s;
  for (int v : values) s += static_cast<char>(v);
  return s;
}

std::string FixedProducerText(const std::string& text) {
  std::string fixed = text.substr(0, kProducerTextBytes);
  fixed.resize(kProducerTextBytes, '\0');
  return fixed;
}

// A travel: a trim mark, then the long move. Other programs, and our reader,
// lift the needle there and bring it down at the landing, so a jump is
// written together with the stitch that ends it (the format has no way to say
// "move without sewing" and land elsewhere).
std::string TravelData(long x, long y) {
  return Raw({kJumpMark, kTrimCode, kJumpMark, kLongMoveCode}) + Be16(x) + Be16(y) + Raw({kJumpMark, 0x02});
}

// Writes the pending jump, ending at its landing plus (dx, dy).
std::string FlushJumpLandingAfter(Vp3WriterState& s, long dx, long dy) {
  if (!s.jumpPending) return "";
  std::string out = TravelData(s.jumpX + dx, s.jumpY + dy);
  s.blockBytes += static_cast<int64_t>(out.size());
  s.jumpPending = false;
  s.jumpX = s.jumpY = 0;
  return out;
}

}  // namespace

std::string DefaultVp3ProducerText() {
  std::string text;
  for (char ch : std::string(kProducerText)) text += std::string{'\0', ch};
  return text;
}

std::string Vp3LeadingBlocks(const std::string& producerText, int sourceColours) {
  std::string producer = FixedProducerText(producerText);
  std::string out = std::string(kFileMark) + '\0' + Be16(kProducerTextBytes) + producer;
  out += Raw({0x00, 0x02, 0x00}) + Be32(0) + Be16(0);
  for (long placeholder : kExtentPlaceholders) out += Be32(placeholder);
  out += Be32(0) + Be16(sourceColours) + Raw({0x0C}) + Be16(1);
  out += Raw({0x00, 0x03, 0x00}) + Zeros(12) + Zeros(3) + Zeros(24);
  out += Be16(0) + Raw({0x64, 0x64}) + Be32(kFixedPointOne) + Be32(0) + Be32(0) + Be32(kFixedPointOne);
  out += Raw({0x78, 0x78, 0x50, 0x50, 0x01, 0x00}) + Be16(kProducerTextBytes) + producer;
  out += Be16(kColourCountPlaceholder);
  return out;
}

std::string Vp3ColourBlock(int red, int green, int blue, long startX, long startY) {
  std::string brand(kVp3BrandText);
  brand.resize(kVp3BrandFieldSize, '\0');
  std::string out = Raw({0x00, 0x05, 0x00}) + Be32(0) + Be32(startX) + Be32(startY);
  out += Raw({0x01, 0x00, red, green, blue, 0, 0, 0, 0x05, 0x28});
  out += Be16(4) + kThreadNumberText + Be16(0) + Be16(static_cast<long>(kVp3BrandFieldSize)) + brand;
  return out + Zeros(8);
}

std::string Vp3RecordData(int type, long dx, long dy, Vp3WriterState& s) {
  s.lastDx = dx;
  s.lastDy = dy;
  if (type == kJump) {
    s.jumpPending = true;
    s.jumpX += dx;
    s.jumpY -= dy;
    return "";
  }
  if (type != kStitch) {
    // Records that write nothing travel on with a pending jump.
    if (s.jumpPending) {
      s.jumpX += dx;
      s.jumpY -= dy;
    }
    return "";
  }
  if (s.jumpPending) return FlushJumpLandingAfter(s, dx, -dy);
  s.blockBytes += 2;
  return MovePair(dx, -dy);
}

std::string Vp3ColourChangeData(long dx, long dy, Vp3WriterState& s) {
  s.lastDx = dx;
  s.lastDy = dy;
  std::string out;
  if (s.jumpPending) {
    // A travel lands with the needle down: it goes on into the next block and
    // lands on that block's first stitch.
    s.jumpX += dx;
    s.jumpY -= dy;
    dx = dy = 0;
  }
  std::string closing = s.blockBytes == 0 ? Zeros(2) : std::string();
  closing += MovePair(dx, -dy) + '\0';
  if (dx != 0 || dy != 0) closing += Zeros(2);
  s.blockBytes += static_cast<int64_t>(closing.size());
  return out + closing;
}

// Reading.

namespace {

// Bytes of the header that must be there; a file that ends inside them is
// reported rather than read as zeros.
std::string Take(rt::BinaryFile& f, int64_t count, const Vp3ReaderState& s) {
  if (count < 0 || f.Tell() + count > s.fileLength) rt::Raise(rt::kInputPastEnd);
  return f.Read(static_cast<size_t>(count));
}

void SkipText(rt::BinaryFile& f, const Vp3ReaderState& s) {
  int length = static_cast<uint16_t>(BytesToInt16BE(Take(f, 2, s)));
  Take(f, length, s);
}

bool ReadColourAndStitchBlock(rt::BinaryFile& f, Vp3ReaderState& s) {
  if (f.Tell() >= s.fileLength) return false;
  std::string head = Take(f, 3 + 4 + 4 + 4 + 10, s);
  long startX = BytesToInt32BE(head.substr(7, 4));
  long startY = BytesToInt32BE(head.substr(11, 4));
  s.colours += head.substr(17, 3);
  for (int text = 0; text < 3; ++text) SkipText(f, s);
  Take(f, 8, s);
  std::string stitchHead = Take(f, kVp3StitchBlockStartSize, s);
  int64_t length = BytesToInt32BE(stitchHead.substr(kVp3LengthInBlock, 4));
  // The stored length counts two bytes more than the data before the next
  // block; a length beyond the file reads what the file has.
  int64_t dataBytes = std::clamp<int64_t>(length - 2, 0, s.fileLength - f.Tell());
  s.data = f.Read(static_cast<size_t>(dataBytes));
  s.dataAt = 0;
  s.blocksRead += 1;
  s.changeGiven = false;
  s.startX = static_cast<long>(rt::RoundHalfEven(startX / static_cast<double>(kVp3UnitsPerTenth)));
  s.startY = static_cast<long>(rt::RoundHalfEven(startY / static_cast<double>(kVp3UnitsPerTenth)));
  s.startMovePending = true;
  return true;
}

void Advance(Vp3ReaderState& s, ReadMove& out) {
  s.posX += out.dx;
  s.posY += out.dy;
}

}  // namespace

void ReadVp3Header(rt::BinaryFile& f, Vp3ReaderState& s) {
  s.fileLength = f.Length();
  Take(f, 6, s);
  SkipText(f, s);
  Take(f, 3 + 4, s);
  SkipText(f, s);
  Take(f, 5 * 4 + 2 + 1 + 2, s);
  Take(f, 3 + 3 * 4 + 3 + 6 * 4, s);
  SkipText(f, s);
  Take(f, 2 + 4 * 4 + 6, s);
  SkipText(f, s);
  s.settingsColours = BytesToInt16BE(Take(f, 2, s));
}

ReadResult ReadVp3Record(rt::BinaryFile& f, Vp3ReaderState& s, ReadMove& out) {
  out = ReadMove{};
  if (s.landingPending) {
    s.landingPending = false;
    out.type = kStitch;
    return ReadResult::Record;
  }
  while (s.blocksRead == 0 || s.dataAt + 2 > s.data.size()) {
    if (s.blocksRead > 0 && !s.changeGiven) {
      s.changeGiven = true;
      if (s.blocksRead + 1 > s.settingsColours) return ReadResult::End;
      out = ReadMove{kColourChange, 0, 0, 1};
      return ReadResult::Record;
    }
    if (s.blocksRead >= s.settingsColours || !ReadColourAndStitchBlock(f, s)) return ReadResult::End;
  }
  if (s.startMovePending) {
    // Each block starts where its colour block says; from the engine's own
    // files and from contiguous designs this is where the last block ended.
    s.startMovePending = false;
    if (s.startX != s.posX || s.startY != s.posY) {
      out = ReadMove{kJump, static_cast<int32_t>(s.startX - s.posX), static_cast<int32_t>(s.startY - s.posY), 0};
      Advance(s, out);
      return ReadResult::Record;
    }
  }
  auto first = static_cast<unsigned char>(s.data[s.dataAt]);
  auto second = static_cast<unsigned char>(s.data[s.dataAt + 1]);
  // A trim mark is no record of its own: it makes the long move after it a jump.
  bool trimmed = false;
  while (first == kJumpMark && second == kTrimCode && s.dataAt + 4 <= s.data.size()) {
    s.dataAt += 2;
    trimmed = true;
    first = static_cast<unsigned char>(s.data[s.dataAt]);
    second = static_cast<unsigned char>(s.data[s.dataAt + 1]);
  }
  if (first == kJumpMark || second == kJumpMark) {
    // 80 01 with two 16-bit values is a long stitch, as other programs sew
    // it; after a trim mark it is a travel: a jump, and the needle down at
    // its landing (where the same designs' DST files have a stitch).
    if (second == kLongMoveCode && s.dataAt + 6 <= s.data.size()) {
      out.type = trimmed ? kJump : kStitch;
      s.landingPending = trimmed;
      out.dx = BytesToInt16BE(s.data.substr(s.dataAt + 2, 2));
      out.dy = -BytesToInt16BE(s.data.substr(s.dataAt + 4, 2));
      s.dataAt = std::min(s.dataAt + 8, s.data.size());
    } else {
      s.dataAt += 2;
    }
  } else {
    out.dx = SignedOf(s.data[s.dataAt]);
    out.dy = -SignedOf(s.data[s.dataAt + 1]);
    s.dataAt += 2;
  }
  Advance(s, out);
  return ReadResult::Record;
}

// Converter steps.

namespace {

struct Vp3Scratch : FormatScratch {
  Vp3WriterState writer;
  int64_t colourBlockAt = kVp3FirstColourBlockOffset;
  int64_t stitchBlockAt = 0;
  Vp3ReaderState reader;
};

std::string ColourOfBlock(const std::string& palette, int block) {
  return {static_cast<char>(PaletteComponent(palette, 1, block)),
          static_cast<char>(PaletteComponent(palette, 2, block)),
          static_cast<char>(PaletteComponent(palette, 3, block))};
}

void WriteColourAndStitchBlock(Conversion& c, Vp3Scratch& s, int block, double startX, double startY) {
  std::string rgb = ColourOfBlock(c.sourcePalette, block);
  s.colourBlockAt = c.dest.Tell();
  c.dest.Write(Vp3ColourBlock(static_cast<unsigned char>(rgb[0]), static_cast<unsigned char>(rgb[1]),
                              static_cast<unsigned char>(rgb[2]), static_cast<long>(startX * kVp3UnitsPerTenth),
                              static_cast<long>(startY * kVp3UnitsPerTenth)));
  s.stitchBlockAt = c.dest.Tell();
  c.dest.Write(std::string(kVp3StitchBlockStart, kVp3StitchBlockStartSize));
  s.writer.blockBytes = 0;
}

void PatchStitchBlockLength(Conversion& c, const Vp3Scratch& s) {
  c.dest.WriteAt(s.stitchBlockAt + kVp3LengthInBlock, Int32ToBytesBE(static_cast<double>(s.writer.blockBytes)));
}

// A length field holds the count of bytes from after itself to `end`.
void PatchLength(Conversion& c, int64_t fieldAt, int64_t end) {
  c.dest.WriteAt(fieldAt, Int32ToBytesBE(static_cast<double>(end - fieldAt - kLengthFieldSize)));
}

void PatchColourBlockLength(Conversion& c, const Vp3Scratch& s, int64_t end) {
  PatchLength(c, s.colourBlockAt + kVp3LengthInBlock, end);
}

std::string Extents(std::initializer_list<int64_t> tenths) {
  std::string out;
  for (int64_t v : tenths) out += Int32ToBytesBE(static_cast<double>(v) * kVp3UnitsPerTenth);
  return out;
}

class Vp3Format : public FormatSteps {
 public:
  const char* Name() const override { return "VP3"; }

  void ReadSourceHeader(Conversion& c) const override {
    auto& s = c.Scratch<Vp3Scratch>();
    s.reader = Vp3ReaderState{};
    ReadVp3Header(c.source, s.reader);
  }

  ReadOutcome ReadRecord(Conversion& c) const override {
    ReadMove move;
    return TakeRead(c, ReadVp3Record(c.source, c.Scratch<Vp3Scratch>().reader, move), move);
  }

  std::optional<std::string> DesignPalette(Conversion& c) const override {
    return c.Scratch<Vp3Scratch>().reader.colours;
  }

  void WriteDestinationHeader(Conversion& c) const override {
    auto& s = c.Scratch<Vp3Scratch>();
    std::string producer = c.module->vp3ProducerText.empty() ? DefaultVp3ProducerText() : c.module->vp3ProducerText;
    c.dest.Write(Vp3LeadingBlocks(producer, c.sourceColours));
    WriteColourAndStitchBlock(c, s, 1, 0, 0);
  }

  void EncodeRecord(Conversion& c) const override {
    auto& s = c.Scratch<Vp3Scratch>();
    if (c.recordType != kColourChange) {
      c.dest.Write(Vp3RecordData(c.recordType, c.deltaX, c.deltaY, s.writer));
      return;
    }
    c.dest.Write(Vp3ColourChangeData(c.deltaX, c.deltaY, s.writer));
    // The next colour block starts over the last two bytes of this one.
    int64_t nextBlockAt = c.dest.Tell() - 2;
    PatchStitchBlockLength(c, s);
    PatchColourBlockLength(c, s, nextBlockAt);
    c.dest.Seek(nextBlockAt);
    // The block starts where the needle is: a travel still pending is the
    // next block's, and lands on its first stitch.
    const double pendingX = s.writer.jumpPending ? s.writer.jumpX : 0;
    const double pendingY = s.writer.jumpPending ? s.writer.jumpY : 0;
    WriteColourAndStitchBlock(c, s, c.colourCount, c.posX - pendingX, -c.posY + pendingY);
  }

  bool FinishPass(Conversion& c) const override {
    auto& s = c.Scratch<Vp3Scratch>();
    if (s.writer.blockBytes != 0) {
      c.dest.Write(MovePair(s.writer.lastDx, -s.writer.lastDy) + '\0');
      s.writer.blockBytes += 3;
    } else {
      c.colourCount = static_cast<int16_t>(c.colourCount - 1);  // the empty last colour is dropped
    }
    int64_t end = c.dest.Tell();
    PatchStitchBlockLength(c, s);
    PatchColourBlockLength(c, s, end);
    PatchLength(c, kVp3DesignLengthOffset, end);
    PatchLength(c, kVp3SettingsLengthOffset, end);
    c.dest.WriteAt(kVp3ColourCountOffset, Int16ToBytesBE(c.colourCount));
    c.dest.WriteAt(kVp3DesignExtentsOffset, Extents({c.maxPosX, -c.minPosY, c.minPosX, -c.maxPosY}));
    c.dest.WriteAt(kVp3SettingsExtentsOffset,
                   Extents({c.minPosX, c.maxPosX, -c.maxPosY, -c.minPosY, std::abs(c.minPosX) + std::abs(c.maxPosX),
                            std::abs(c.minPosY) + std::abs(c.maxPosY)}));
    c.dest.Seek(end);
    return false;
  }
};

}  // namespace

const FormatSteps& Vp3Steps() {
  static const Vp3Format steps;
  return steps;
}

}  // namespace engine::formats
