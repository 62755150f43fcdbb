#include "emd.h"

#include <cmath>

#include "BinaryFile.h"
#include "ByteHelpers.h"
#include "ColourSidecars.h"
#include "FormatSteps.h"
#include "ConversionColours.h"
#include "MoveBytes.h"

namespace engine::formats {

namespace {

constexpr unsigned char kControl = 0x80;
constexpr unsigned char kStartCode = 0x7D;
constexpr unsigned char kJumpCode = 0x80;
constexpr unsigned char kColourChangeCode = 0x2A;
constexpr unsigned char kEndCode = 0xFD;

}  // namespace

std::string EmdHeaderStart() {
  std::string h(static_cast<size_t>(kEmdHeaderSize), '\0');
  h.replace(0, 6, std::string("JEMD0\0", 6));
  h.replace(static_cast<size_t>(kEmdMarkOffset), 2, "\xE8\xFF");
  return h;
}

std::string EncodeEmdRecord(int type, long dx, long dy) {
  const std::string jump{static_cast<char>(kControl), static_cast<char>(kJumpCode)};
  // The colour change is a record of its own, as other programs write it: a
  // move pair after it would be sewn. Its own move goes before it, as a jump.
  if (type == kColourChange) {
    std::string out = dx != 0 || dy != 0 ? jump + MovePair(dx, dy) : std::string();
    return out + std::string{static_cast<char>(kControl), static_cast<char>(kColourChangeCode)};
  }
  return (type == kJump ? jump : std::string()) + MovePair(dx, dy);
}

ReadResult ReadEmdRecord(rt::BinaryFile& source, ReadMove& out) {
  out = ReadMove{};
  for (;;) {
    std::string pair = source.Read(2);
    if (pair.size() < 2) return ReadResult::End;
    if (static_cast<unsigned char>(pair[0]) != kControl) {
      out.dx = SignedOf(pair[0]);
      out.dy = SignedOf(pair[1]);
      return ReadResult::Record;
    }
    switch (static_cast<unsigned char>(pair[1])) {
      case kStartCode:
        // The start mark opens the design and is no record. Our files of
        // before wrote an empty move after it, which is no record either.
        {
          const int64_t after = source.Tell();
          if (source.Read(2) != std::string(2, '\0')) source.Seek(after);
        }
        break;
      case kJumpCode: out.type = kJump; break;
      case kColourChangeCode:
        out = ReadMove{kColourChange, 0, 0, 1};
        return ReadResult::Record;
      case kEndCode: return ReadResult::End;
      default: break;
    }
  }
}

namespace {

bool KeepsPalette(int16_t sourceCode) { return sourceCode == kQep || sourceCode == kVst; }

class EmdFormat : public FormatSteps {
 public:
  const char* Name() const override { return "EMD"; }

  void ReadSourceHeader(Conversion& c) const override {
    std::string header = c.source.Read(kEmdHeaderSize);
    if (header.size() < static_cast<size_t>(kEmdHeaderSize)) return;  // no records either: an empty design
    c.headerWidth = BytesToInt16(header.substr(kEmdWidthOffset, 2));
    c.headerHeight = BytesToInt16(header.substr(kEmdHeightOffset, 2));
  }

  ReadOutcome ReadRecord(Conversion& c) const override {
    ReadMove move;
    return TakeRead(c, ReadEmdRecord(c.source, move), move);
  }

  void WriteDestinationHeader(Conversion& c) const override { c.dest.Write(EmdHeaderStart() + kEmdStartRecord); }

  // From the engine's own designs the design stays where it is: no centring
  // jump, and nothing before the design's first record (an empty move after
  // the start mark would be sewn by other programs as a stitch).
  void BeforeRecordLoop(Conversion& c) const override {
    if (KeepsPalette(c.sourceCode)) c.centreFlag = false;
  }

  void EncodeRecord(Conversion& c) const override { c.dest.Write(EncodeEmdRecord(c.recordType, c.deltaX, c.deltaY)); }

  void WriteEndRecord(Conversion& c) const override { c.dest.Write(kEmdEndRecord); }

  void WriteTrailer(Conversion& c) const override {
    c.dest.WriteAt(kEmdWidthOffset, Int16ToBytes(std::fabs(c.minPosX) + std::fabs(c.maxPosX)));
    c.dest.WriteAt(kEmdHeightOffset, Int16ToBytes(std::fabs(c.minPosY) + std::fabs(c.maxPosY)));
    c.dest.WriteAt(kEmdColourCountOffset, Int16ToBytes(c.colourCount));
    c.dest.WriteAt(kEmdStitchCountOffset, Int32ToBytes(c.stitchCount));
    WriteColFile(c);
  }
};

}  // namespace

const FormatSteps& EmdSteps() {
  static const EmdFormat steps;
  return steps;
}

}  // namespace engine::formats
