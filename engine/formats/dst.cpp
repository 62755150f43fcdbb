// DST: Tajima's 3-byte records with balanced-ternary moves. Also the record
// coding of T01 and TAP.
#include <array>
#include <cstdlib>

#include "ByteHelpers.h"
#include "ModuleState.h"
#include "RuntimeError.h"
#include "TajimaRecords.h"
#include "TripleSteps.h"

namespace engine {
namespace {

// Where each digit of an axis lives: byte (0..2) and the bits of its + and -.
struct DstDigit {
  int16_t value;
  int16_t lowest;   // smallest |v| that takes this digit while encoding
  int16_t highest;  // largest |v| that this digit and the smaller ones can reach
  int byteIndex;
  uint8_t plusBit;
  uint8_t minusBit;
};

// Largest digit first: the encoder takes the digits in this order.
constexpr DstDigit kDstXDigits[] = {
    {81, 41, 121, 2, 0x04, 0x08}, {27, 14, 40, 1, 0x04, 0x08}, {9, 5, 13, 0, 0x04, 0x08},
    {3, 2, 4, 1, 0x01, 0x02},     {1, 1, 1, 0, 0x01, 0x02},
};
constexpr DstDigit kDstYDigits[] = {
    {81, 41, 121, 2, 0x20, 0x10}, {27, 14, 40, 1, 0x20, 0x10}, {9, 5, 13, 0, 0x20, 0x10},
    {3, 2, 4, 1, 0x80, 0x40},     {1, 1, 1, 0, 0x80, 0x40},
};

constexpr uint8_t kDstTypeMask = 0xC0;
constexpr uint8_t kDstJumpFlag = 0x80;
constexpr uint8_t kDstColourFlag = 0xC0;
constexpr uint8_t kDstClass40Flag = 0x40;
constexpr uint8_t kDstAlwaysSet = 0x03;

constexpr uint8_t& ByteOf(TripleRecord& record, int index) {
  return index == 0 ? record.byte1 : index == 1 ? record.byte2 : record.byte3;
}

template <size_t N>
constexpr void EncodeAxisByDigits(TripleRecord& record, int value, const DstDigit (&digits)[N]) {
  for (const DstDigit& digit : digits) {
    int magnitude = value < 0 ? -value : value;
    if (magnitude < digit.lowest || magnitude > digit.highest) continue;
    if (value > 0) {
      ByteOf(record, digit.byteIndex) |= digit.plusBit;
      value -= digit.value;
    } else {
      ByteOf(record, digit.byteIndex) |= digit.minusBit;
      value += digit.value;
    }
  }
}

// The digits' bits of every move a record can carry, worked out once by the
// digit rule itself; and what each byte adds to an axis when read.
constexpr int kLargestMove = 121;
using AxisCodes = std::array<TripleRecord, 2 * kLargestMove + 1>;
using ByteValues = std::array<std::array<int16_t, 256>, 3>;

template <size_t N>
constexpr AxisCodes AxisCodesOf(const DstDigit (&digits)[N]) {
  AxisCodes codes{};
  for (int v = -kLargestMove; v <= kLargestMove; ++v) EncodeAxisByDigits(codes[v + kLargestMove], v, digits);
  return codes;
}

template <size_t N>
constexpr ByteValues ByteValuesOf(const DstDigit (&digits)[N]) {
  ByteValues values{};
  for (int index = 0; index < 3; ++index)
    for (int byte = 0; byte < 256; ++byte) {
      int sum = 0;
      for (const DstDigit& digit : digits) {
        if (digit.byteIndex != index) continue;
        if (byte & digit.plusBit) sum += digit.value;
        if (byte & digit.minusBit) sum -= digit.value;
      }
      values[index][byte] = static_cast<int16_t>(sum);
    }
  return values;
}

constexpr AxisCodes kDstXCodes = AxisCodesOf(kDstXDigits);
constexpr AxisCodes kDstYCodes = AxisCodesOf(kDstYDigits);
constexpr ByteValues kDstXValues = ByteValuesOf(kDstXDigits);
constexpr ByteValues kDstYValues = ByteValuesOf(kDstYDigits);

template <size_t N>
void EncodeAxis(TripleRecord& record, int value, const AxisCodes& codes, const DstDigit (&digits)[N]) {
  if (value < -kLargestMove || value > kLargestMove) {
    EncodeAxisByDigits(record, value, digits);
    return;
  }
  const TripleRecord& bits = codes[value + kLargestMove];
  record.byte1 |= bits.byte1;
  record.byte2 |= bits.byte2;
  record.byte3 |= bits.byte3;
}

int16_t DecodeAxis(const TripleRecord& record, const ByteValues& values) {
  return static_cast<int16_t>(values[0][record.byte1] + values[1][record.byte2] + values[2][record.byte3]);
}

}  // namespace

TripleRecord TripleRecord::FromBytes(const std::string& three) {
  if (three.size() != 3) rt::Raise(rt::kInvalidArgument);
  return {uint8_t(three[0]), uint8_t(three[1]), uint8_t(three[2])};
}

bool IsColourChangeType(int16_t recordType) { return recordType == 2 || (recordType >= 23 && recordType <= 30); }

TripleRecord EncodeDstRecord(int16_t recordType, int16_t deltaY, int16_t deltaX) {
  TripleRecord record{0, 0, kDstAlwaysSet};
  if (recordType == 3) {
    record.byte3 = kDstClass40Flag | kDstAlwaysSet;
    return record;
  }
  if (recordType == 1) record.byte3 = kDstJumpFlag | kDstAlwaysSet;
  if (IsColourChangeType(recordType)) record.byte3 = kDstColourFlag | kDstAlwaysSet;
  EncodeAxis(record, deltaX, kDstXCodes, kDstXDigits);
  EncodeAxis(record, deltaY, kDstYCodes, kDstYDigits);
  return record;
}

void DecodeDstRecord(const TripleRecord& record, int16_t& deltaY, int16_t& deltaX) {
  deltaX = DecodeAxis(record, kDstXValues);
  deltaY = DecodeAxis(record, kDstYValues);
}

DecodedRecord ReadDstRecord(const TripleRecord& record) {
  DecodedRecord decoded;
  if (record.byte3 == kDstEndRecord.byte3) {
    decoded.end = true;
    return decoded;
  }
  DecodeDstRecord(record, decoded.deltaY, decoded.deltaX);
  switch (record.byte3 & kDstTypeMask) {
    case kDstJumpFlag: decoded.recordType = 1; break;
    case kDstColourFlag:
      decoded.recordType = 2;
      decoded.newColour = true;
      break;
    case kDstClass40Flag: decoded.recordType = 3; break;
    default: break;
  }
  return decoded;
}

}  // namespace engine

namespace engine::formats {
namespace {

// A run of this many jumps in a row, after the design has begun, is where the
// machine trimmed: QEP and VST output mark it with a trim record in front of
// the run.
constexpr int kTrimJumpRun = 5;
constexpr int kRecordsBeforeTrim = kTrimJumpRun - 1;
constexpr int kQepRecordBytes = 5;
constexpr int kVstRecordBytes = 3;
constexpr int64_t kQepFirstRecordEnd = 512 + kQepRecordBytes;
constexpr int64_t kVstFirstRecordOffset = 1024;
constexpr uint8_t kQepMachineFunctionType = 31;
constexpr int kQepTrimFunction = 9;
const TripleRecord kVstTrimRecord{0x00, 0x00, 0x14};

// The figure a DST machine takes for a trim: the needle moved up and down
// three times without sewing.
constexpr int16_t kTrimFigure[] = {3, -3, 3, -3, 3, -3};

struct DstReadState : FormatScratch {
  int jumpRun = 0;
  bool begun = false;
  int pass = 0;          // the pass the count below belongs to
  int recordsTaken = 0;  // records read so far in this pass
};

// Our writer puts the start record 00 00 83 before the design (T01 output
// two): read back, it is no record of the design, or every pass through DST
// would add one more.
bool IsOwnStartRecord(Conversion& c, const DecodedRecord& decoded) {
  DstReadState& s = c.Scratch<DstReadState>();
  if (s.pass != c.pass) {
    s.pass = c.pass;
    s.recordsTaken = 0;
  }
  int startRecords = c.originalSourceCode == kT01 ? 2 : 1;
  bool start = s.recordsTaken < startRecords && !decoded.end && decoded.recordType == kJump && decoded.deltaX == 0 &&
               decoded.deltaY == 0;
  s.recordsTaken += 1;
  return start;
}

std::string TrimRecordFor(const Conversion& c) {
  if (c.destCode == kQep)
    return std::string(1, char(kQepMachineFunctionType)) + Int16ToBytes(kQepTrimFunction) + Int16ToBytes(0);
  return kVstTrimRecord.Bytes();
}

// Steps back over the four records already written, writes the trim record
// and the four again after it.
void InsertTrimBeforeLastRecords(Conversion& c) {
  bool qep = c.destCode == kQep;
  int recordBytes = qep ? kQepRecordBytes : kVstRecordBytes;
  int64_t firstRecordEnd = qep ? kQepFirstRecordEnd : kVstFirstRecordOffset;
  int64_t back = int64_t(recordBytes) * kRecordsBeforeTrim;
  int64_t end = c.dest.Tell();
  if (end - back < firstRecordEnd) return;
  std::string lastRecords = c.dest.ReadAt(end - back, size_t(back));
  c.dest.WriteAt(end - back, TrimRecordFor(c) + lastRecords);
}

bool IsJumpOf(const std::string_view bytes, int16_t deltaY) {
  if (bytes.size() < 3) return false;
  DecodedRecord d = ReadDstRecord(TripleRecord{uint8_t(bytes[0]), uint8_t(bytes[1]), uint8_t(bytes[2])});
  return !d.end && d.recordType == kJump && d.deltaX == 0 && d.deltaY == deltaY;
}

// Our own writer's trim figure (the six jumps, then the trim itself as a jump
// of no move) read back is that one trim again, not a run of jumps to mark:
// so a design read from DST, written to DST and read again keeps its records.
// `first` has just been read; on a match the figure is consumed.
bool TakeOwnTrimFigure(Conversion& c, const DecodedRecord& first) {
  if (first.end || first.recordType != kJump || first.deltaX != 0 || first.deltaY != kTrimFigure[0]) return false;
  const int64_t at = c.source.Tell();
  for (size_t i = 1; i < std::size(kTrimFigure); ++i)
    if (!IsJumpOf(c.source.ReadView(3), kTrimFigure[i])) {
      c.source.Seek(at);
      return false;
    }
  const int64_t afterFigure = c.source.Tell();
  if (!IsJumpOf(c.source.ReadView(3), 0)) c.source.Seek(afterFigure);
  return true;
}

bool MarksTrims(const Conversion& c) { return c.destCode == kQep || c.destCode == kVst; }

void MarkTrims(Conversion& c) {
  if (!MarksTrims(c)) return;
  DstReadState& s = c.Scratch<DstReadState>();
  if (c.recordType != kJump) {
    s.jumpRun = 0;
    s.begun = true;
    return;
  }
  if (++s.jumpRun == kTrimJumpRun && s.begun) InsertTrimBeforeLastRecords(c);
}

class DstFormat : public FormatSteps {
 public:
  const char* Name() const override { return "DST"; }
  bool GetsColourOverrideFile() const override { return true; }
  bool HasTextHeader() const override { return true; }
  std::string_view StartRecord() const override { return std::string_view("\x00\x00\x83", 3); }

  ReadOutcome ReadRecord(Conversion& c) const override {
    for (;;) {
      std::optional<TripleRecord> record = ReadTriple(c);
      if (!record) return ReadOutcome::End;
      DecodedRecord decoded = ReadDstRecord(*record);
      if (IsOwnStartRecord(c, decoded)) return ReadOutcome::Dropped;
      if (MarksTrims(c) && TakeOwnTrimFigure(c, decoded)) {
        c.dest.Write(TrimRecordFor(c));
        // The jumps after the figure belong to the run it already marked.
        c.Scratch<DstReadState>().jumpRun = kTrimJumpRun;
        continue;
      }
      ReadOutcome outcome = TakeDecoded(c, decoded);
      if (outcome == ReadOutcome::Record) MarkTrims(c);
      return outcome;
    }
  }

  void EncodeRecord(Conversion& c) const override {
    int16_t type = EncodedType(c);
    if (c.trimPending) {
      for (int16_t dy : kTrimFigure) WriteTriple(c, EncodeDstRecord(kJump, dy, 0));
      c.trimPending = false;
      type = kJump;
    }
    WriteTriple(c, EncodeDstRecord(type, c.deltaY, c.deltaX));
  }

  void WriteEndRecord(Conversion& c) const override { WriteTriple(c, kDstEndRecord); }

  void WriteTrailer(Conversion& c) const override {
    if (c.wrapperOutput) PadWrapper(c);
  }
};

}  // namespace

const FormatSteps& DstSteps() {
  static const DstFormat steps;
  return steps;
}

}  // namespace engine::formats
