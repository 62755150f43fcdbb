// U?? (U01, U02, ...): Barudan's DSB records behind a 256-byte head whose
// fields are patched when the design is done.
#include <algorithm>
#include <cstdlib>

#include "ByteHelpers.h"
#include "TajimaRecords.h"
#include "TripleSteps.h"
#include "UxxHeader.h"

namespace engine::formats {
namespace {

constexpr int kUxxHeadFillLength = 128;
constexpr int64_t kRecordsStartForWrapper = 256;
constexpr int kUxxHeaderHalf = 128;
constexpr char kUxxHeadFill = '0';
constexpr int64_t kUxxMinXOffset = 128;  // Int16 |MinPosX|
constexpr int64_t kUxxMinYOffset = 130;  // Int16 |MinPosY|
constexpr int64_t kUxxMaxXOffset = 132;  // Int16 MaxPosX
constexpr int64_t kUxxMaxYOffset = 134;  // Int16 MaxPosY
constexpr int64_t kUxxStitchCountOffset = 140;  // Int32
constexpr int64_t kUxxSignatureOffset = 148;
// The length is given because the signature contains a NUL, which would otherwise end it early.
constexpr std::string_view kUxxSignature("\xCA\x07\x01\x00\x01", 5);

class UxxFormat : public FormatSteps {
 public:
  const char* Name() const override { return "U??"; }
  bool GetsColourOverrideFile() const override { return true; }
  std::string BareNameExtension() const override { return ".DSB"; }
  // A wrapper destination takes the records from here.
  int64_t RecordsStartForWrapperOutput() const override { return kRecordsStartForWrapper; }
  // Under a wrapper source's records: half a header of '0' and half of NUL.
  void WriteHeaderForWrappedSource(Conversion& c) const override {
    c.dest.Write(std::string(kUxxHeaderHalf, '0') + std::string(kUxxHeaderHalf, '\0'));
  }

  // The extents are measured from the records, not taken from the head's fields. The scan also
  // leaves the source at the first record, where ReadRecord goes on.
  void ReadSourceHeader(Conversion& c) const override {
    UxxExtents e = GetUxxExtents(c.source);
    c.headerWidth = e.width;
    c.headerHeight = e.height;
    c.plusX = e.plusX;
    c.minusX = e.minusX;
    c.plusY = e.plusY;
    c.minusY = e.minusY;
  }
  ReadOutcome ReadRecord(Conversion& c) const override { return ReadDsbLayoutRecord(c); }

  void WriteDestinationHeader(Conversion& c) const override { c.dest.Write(UxxHead()); }
  void EncodeRecord(Conversion& c) const override { EncodeDsbLayoutRecord(c); }
  void WriteEndRecord(Conversion& c) const override { WriteTriple(c, kDsbEndRecord); }

  // Needs the complete head in the file and the final extents and stitch count. The minima are
  // stored without sign, so -120 becomes 120. All the fields lie in the NUL half of the head and
  // leave the '0' fill untouched.
  void WriteTrailer(Conversion& c) const override {
    c.dest.WriteAt(kUxxMinXOffset, Int16ToBytes(std::abs(c.minPosX)));
    c.dest.WriteAt(kUxxMinYOffset, Int16ToBytes(std::abs(c.minPosY)));
    c.dest.WriteAt(kUxxMaxXOffset, Int16ToBytes(c.maxPosX));
    c.dest.WriteAt(kUxxMaxYOffset, Int16ToBytes(c.maxPosY));
    c.dest.WriteAt(kUxxStitchCountOffset, Int32ToBytes(c.stitchCount));
    c.dest.WriteAt(kUxxSignatureOffset, kUxxSignature);
  }
};

}  // namespace

std::string UxxHead() {
  return std::string(kUxxHeadFillLength, kUxxHeadFill) + std::string(kUxxHeadLength - kUxxHeadFillLength, '\0');
}

// Adds up the moves of all records up to the end record or the end of the file and keeps the
// extremes. These start at 0, so the origin always counts: positions 50 and then -30 give plusX
// 50, minusX 30 and width 80.
UxxExtents GetUxxExtents(rt::BinaryFile& source) {
  int32_t x = 0, y = 0, maxX = 0, minX = 0, maxY = 0, minY = 0;
  source.Seek(kUxxHeadLength);
  while (true) {
    std::string bytes = source.Read(kTripleRecordSize);
    // A partial record at the end of the file is ignored; without any full record all extents are
    // 0.
    if (bytes.size() < size_t(kTripleRecordSize)) break;
    TripleRecord r = TripleRecord::FromBytes(bytes);
    // The low seven bits hold the distance, 0 to 127, and the sign comes from byte1: with 0x20
    // set, a byte3 of 10 moves x by -10.
    int dx = r.byte3 & 0x7F, dy = r.byte2 & 0x7F;
    x += (r.byte1 & 0x20) ? -dx : dx;
    y += (r.byte1 & 0x40) ? -dy : dy;
    maxX = std::max(maxX, x);
    minX = std::min(minX, x);
    maxY = std::max(maxY, y);
    minY = std::min(minY, y);
    // Only byte1 is compared, and only after the record's own move has been counted.
    if (r.byte1 == kDsbEndRecord.byte1) break;
  }
  source.Seek(kUxxHeadLength);
  // Limits instead of wrapping: a width of 20000 + 20000 is stored as 32767, not as a negative
  // number.
  auto to16 = [](int32_t v) { return int16_t(std::clamp<int32_t>(v, -32768, 32767)); };
  UxxExtents e;
  e.plusX = to16(std::abs(maxX));
  e.minusX = to16(std::abs(minX));
  e.plusY = to16(std::abs(maxY));
  e.minusY = to16(std::abs(minY));
  e.width = to16(std::abs(maxX) + std::abs(minX));
  e.height = to16(std::abs(maxY) + std::abs(minY));
  return e;
}

const FormatSteps& UxxSteps() {
  static const UxxFormat steps;
  return steps;
}

}  // namespace engine::formats
