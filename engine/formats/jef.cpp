// JEF designs: a header sized by the source's colour count, then two-byte
// records; jumps are gathered and written only when a record follows them.
#include <algorithm>
#include <cmath>
#include <string_view>

#include "ByteHelpers.h"
#include "DesignColours.h"
#include "FormatSteps.h"
#include "HoopChecks.h"
#include "Numbers.h"
#include "QepFile.h"
#include "TwoByteSource.h"
#include "jef.h"

namespace engine::jef {

namespace {

// These 14 digits go into every header as they stand. No clock is read, so converting one design
// twice gives the same bytes.
constexpr char kDateDigits[] = "20020207223337";
// Eight Int32 values fill offsets 84 to 115 and end right before the thread table at 116. They are
// the same for every hoop code.
constexpr int32_t kHoopBounds[] = {303, 680, 103, 480, 303, 680, 103, 480};

}  // namespace

// Starts from zero bytes and replaces fields in place, so the length stays what HeaderSize gave: 3
// colours make 116 + 24 = 140 bytes, and offset 0 then holds 140. The count must not be negative,
// which the caller ensures.
std::string Header(int sourceColours, int32_t hoopCode) {
  std::string h(static_cast<size_t>(HeaderSize(sourceColours)), '\0');
  auto put = [&](int at, const std::string& bytes) { h.replace(static_cast<size_t>(at), bytes.size(), bytes); };
  put(kFirstRecordOffset, Int32ToBytes(HeaderSize(sourceColours)));
  put(kFlagOffset, Int32ToBytes(10));
  put(kDateOffset, kDateDigits);
  put(kHoopCodeOffset, Int32ToBytes(hoopCode));
  put(kFillOffset, std::string(kFillSize, '\xFF'));
  for (size_t i = 0; i < std::size(kHoopBounds); ++i)
    put(kHoopBoundsOffset + 4 * static_cast<int>(i), Int32ToBytes(kHoopBounds[i]));
  return h;
}

int ThreadNumberOf(const std::string& threadNumbers, int i) {
  // The test for i below 1 is needed on its own, since 0 would pass the size test and then index
  // before the string.
  if (i < 1 || static_cast<size_t>(i) > threadNumbers.size()) return kDefaultThread;
  return static_cast<unsigned char>(threadNumbers[static_cast<size_t>(i) - 1]);
}

}  // namespace engine::jef

namespace engine::formats {

namespace {

// Lives as long as the conversion: the thread numbers found with the header are needed again in
// the trailer, and the encoder carries its state from record to record.
struct JefWriteState : FormatScratch {
  std::string threadNumbers;
  jef::RecordEncoder encoder;
};

// The length is given because the bytes include NULs, at which a plain literal would be cut short.
constexpr std::string_view kJumpToStart{"\x80\x02\x00\x00", 4};
constexpr std::string_view kEndRecord{"\x80\x10", 2};

class JefFormat : public FormatSteps {
 public:
  const char* Name() const override { return "JEF"; }

  void ReadSourceHeader(Conversion& c) const override {
    const std::string first = c.source.ReadAt(jef::kFirstRecordOffset, 2);
    SeekWithin(c, first.size() == 2 ? BytesToInt16(first) : -1);
  }

  ReadOutcome ReadRecord(Conversion& c) const override { return ReadTwoByteRecord(c); }

  std::optional<std::string> DesignPalette(Conversion& c) const override { return JefPaletteColours(c.source); }

  void WriteDestinationHeader(Conversion& c) const override {
    auto& s = c.Scratch<JefWriteState>();
    s.threadNumbers = MapColoursToThreads(c.sourceCode, kJef, c.source);
    ReadHeaderExtents(c);
    // The hoop check comes before the header is written, because the header carries c.hoopCode.
    CheckJefHoop(c);
    c.dest.Write(jef::Header(std::max<int>(c.sourceColours, 0), c.hoopCode));
    c.dest.Write(std::string(kJumpToStart));
  }

  void EncodeRecord(Conversion& c) const override {
    auto& s = c.Scratch<JefWriteState>();
    jef::RecordEncoder::Output out =
        s.encoder.Encode(c.recordType, c.deltaX, c.deltaY, c.sourceCode == kQep, c.trimPending, c.stitchCount);
    // Unless the encoder marks its output as done, the record's own move still has to follow the
    // bytes it returned.
    if (!out.done) out.bytes += jef::MoveBytes(c.deltaX, c.deltaY);
    c.dest.Write(out.bytes);
  }

  void WriteEndRecord(Conversion& c) const override { c.dest.Write(std::string(kEndRecord)); }

  void WriteTrailer(Conversion& c) const override {
    auto& s = c.Scratch<JefWriteState>();
    c.dest.WriteAt(jef::kColourCountOffset, Int32ToBytes(c.colourCount));
    // Adding in double keeps the sum from overflowing an integer type.
    c.dest.WriteAt(jef::kStitchCountOffset, Int32ToBytes(static_cast<double>(c.stitchCount) + 2));
    // The extents go into the low half of their 4-byte fields.
    c.dest.WriteAt(jef::kMinXOffset, Int16ToBytes(std::fabs(c.minPosX)));
    c.dest.WriteAt(jef::kMinYOffset, Int16ToBytes(std::fabs(c.minPosY)));
    c.dest.WriteAt(jef::kMaxXOffset, Int16ToBytes(std::fabs(c.maxPosX)));
    c.dest.WriteAt(jef::kMaxYOffset, Int16ToBytes(std::fabs(c.maxPosY)));
    // The tables have room for the source's colours; later blocks get no entry.
    const int entries = std::max<int>(c.sourceColours, 0);
    std::string threads, types;
    for (int i = 1; i <= entries; ++i) {
      threads += Int32ToBytes(jef::ThreadNumberOf(s.threadNumbers, i));
      types += Int32ToBytes(jef::kThreadTypeValue);
    }
    // Both tables go out in one write: with 2 colours the threads take 116 to 123 and the types
    // 124 to 131, which fills the 132-byte header exactly.
    c.dest.WriteAt(jef::kThreadTableOffset, threads + types);
  }
};

}  // namespace

const FormatSteps& JefSteps() {
  static const JefFormat steps;
  return steps;
}

}  // namespace engine::formats
