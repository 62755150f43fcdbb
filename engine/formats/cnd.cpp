/*
 * Converts between 5-byte CND records and the engine's positions, types and function parameters.
 * Reading splits on the low three bits of byte 0: 0 to 6 are positions, 7 sends the record to
 * DecodeFunction. Writing splits on the type and may put a jump mode record in front, so the
 * writer state has to follow the records in order. The converter steps at the end keep that state
 * in the conversion's scratch and exchange QEP records in their stored form where a function's
 * parameter would otherwise be lost.
 */
#include "cnd.h"

#include <cmath>
#include <cstdlib>

#include "ByteHelpers.h"
#include "FormatSteps.h"
#include "Numbers.h"
#include "QepFile.h"

namespace engine::formats {

namespace {

constexpr unsigned char kOutputFlag = 0x80;
constexpr unsigned char kXNegative = 0x40;
constexpr unsigned char kYNegative = 0x20;
constexpr unsigned char kXBit14 = 0x10;
constexpr unsigned char kYBit14 = 0x08;
constexpr unsigned char kKindMask = 0x07;
constexpr unsigned char kFunctionRecord = 0x87;
constexpr int32_t kBit14 = 0x4000;
constexpr int32_t kHighBits = 0x3F80;
constexpr int32_t kLowBits = 0x7F;
constexpr int kPositionTypeBase = 6;  // kinds 0..6 are record types 6..12
constexpr int kFirstFunctionType = 11;
constexpr char kEnterJumpModeRecord[] = "\x87\x09\x00\x00\x00";
constexpr char kLeaveJumpModeRecord[] = "\x87\x0A\x00\x00\x00";

// Function codes (byte 1 of a function record) and the record types they read as.
enum FunctionCode : unsigned char {
  kCodeSeven = 7, kCodeNine = 9, kCodeTen = 10, kCodeEleven = 11, kCodeTwelve = 12, kCodeThirteen = 13,
  kCodeNineteen = 19, kCodeTwenty = 20, kCodeTwentyOne = 21, kCodeTwentySix = 26, kCodeThirtyTwo = 32,
  kCodeFortyFive = 45,
};

// Halves round away from zero, so a value and its negative give mirrored results: 344 units become
// 57, 3 become 1 and -3 become -1.
int32_t TenthsOf(int32_t units) { return static_cast<int32_t>(rt::RoundHalfAway(units / static_cast<double>(kCndUnitsPerTenth))); }

std::string Bytes5(unsigned char b0, int b1, int b2, int b3, int b4) {
  return {static_cast<char>(b0), static_cast<char>(b1 & 0xFF), static_cast<char>(b2 & 0xFF),
          static_cast<char>(b3 & 0xFF), static_cast<char>(b4 & 0xFF)};
}

// A function parameter V in bytes 3 and 4, as a Y magnitude is stored.
std::string FunctionRecord(int code, int byte2, int32_t v) {
  // The value is split into two 7-bit halves: v = 500 gives 3 in byte 3 and 116 in byte 4, as 3 *
  // 128 + 116 = 500.
  return Bytes5(kFunctionRecord, code, byte2, (v & kHighBits) / 128, v & kLowBits);
}

// Sets the type and, where the code has one, the parameter, which is v in tenths with its sign
// turned: v = 25 reads as -2.5. A trim counts down from 100 instead, so v = 500 reads as 50. An
// unknown code gives type -1, which the reader drops.
void DecodeFunction(unsigned char code, unsigned char byte2, unsigned char byte4, int32_t v, CndRecord& r) {
  switch (code) {
    case kCodeThirtyTwo: r.type = kTrim; r.parameter = 100 - v / 10.0; break;
    case kCodeTwentySix: r.type = byte4 == 1 ? 11 : byte4 == 0 ? 12 : kStitch; break;
    case kCodeEleven: r.type = 13; break;
    case kCodeTen: r.type = 14; break;
    case kCodeNineteen: r.type = 15; r.parameter = -v / 10.0; break;
    case kCodeTwenty: r.type = 16; r.parameter = -v / 10.0; break;
    case kCodeSeven:
      r.type = 17;
      r.parameter = -v / 10.0;
      // Only the low five bits are kept, so X is 0 to 31 and cannot be mistaken for the -1 of
      // other records.
      r.functionSevenX = byte2 & 0x1F;
      break;
    case kCodeNine: r.type = 18; break;
    case kCodeFortyFive:
    case kCodeThirteen:
      r.type = 19;
      r.colourChange = true;
      break;
    // Two codes share this type, and posX tells them apart; EncodeFunction turns 1 and 2 back into
    // the same codes.
    case kCodeTwentyOne: r.type = kMachineFunction; r.posX = 1; break;
    case kCodeTwelve: r.type = kMachineFunction; r.posX = 2; break;
    default: r.type = -1; break;
  }
}

// The reverse of DecodeFunction for a stored QEP record, whose y is the parameter times 100. For
// type 15, y = -250 gives v = 25, which reads back as -2.5. A type without a case yields a
// function record with code 0.
std::string EncodeFunction(int type, int x, int y) {
  auto rounded = [](double v) { return static_cast<int32_t>(rt::RoundHalfEven(v)); };
  switch (type) {
    case kMachineFunction: return Bytes5(kFunctionRecord, x == 1 ? kCodeTwentyOne : x == 2 ? kCodeTwelve : 0, 0, 0, 0);
    case kTrim: return FunctionRecord(kCodeThirtyTwo, 0, rounded((100 - y / 100.0) * 10));
    case 11: return Bytes5(kFunctionRecord, kCodeTwentySix, 0, 0, 1);
    case 12: return Bytes5(kFunctionRecord, kCodeTwentySix, 0, 0, 0);
    case 13: return Bytes5(kFunctionRecord, kCodeEleven, 0, 0, 0);
    case 14: return Bytes5(kFunctionRecord, kCodeTen, 0, 0, 0);
    case 15: return FunctionRecord(kCodeNineteen, 0, rounded(-(y / 100.0) * 10));
    case 16: return FunctionRecord(kCodeTwenty, 0, rounded(-(y / 100.0) * 10));
    case 17: return FunctionRecord(kCodeSeven, x, rounded(-(y / 100.0) * 10));
    case 18: return Bytes5(kFunctionRecord, kCodeNine, 0, 0, 0);
    case 19:
    case kColourChange: return Bytes5(kFunctionRecord, kCodeFortyFive, 0, 0, 0);
    default: return Bytes5(kFunctionRecord, 0, 0, 0, 0);
  }
}

}  // namespace

int32_t CndMagnitude(unsigned char high, unsigned char low, bool bit14) {
  // The mask drops the top bit of the high byte, leaving 14 bits: high 4 and low 88 give 600. The
  // fifteenth bit comes from byte 0 and adds 16384.
  return (((high * 128) & 0x3FFF) | (low & kLowBits)) + (bit14 ? kBit14 : 0);
}

CndRecord DecodeCndRecord(const std::string& five) {
  auto b = [&five](size_t i) { return static_cast<unsigned char>(five[i]); };
  int32_t x = CndMagnitude(b(1), b(2), b(0) & kXBit14);
  int32_t y = CndMagnitude(b(3), b(4), b(0) & kYBit14);
  if (b(0) & kXNegative) x = -x;
  if (b(0) & kYNegative) y = -y;
  CndRecord r;
  r.posX = TenthsOf(x);
  r.posY = -TenthsOf(y);
  int kind = b(0) & kKindMask;
  if (kind < 7) {
    r.type = static_cast<int16_t>(kind + kPositionTypeBase);
  } else {
    // Function records have no bit 14 flag for their value, hence the fixed false.
    DecodeFunction(b(1), b(2), b(4), CndMagnitude(b(3), b(4), false), r);
  }
  return r;
}

std::string EncodeCndRecord(int type, int x, int y, CndWriterState& state) {
  // Functions return before the jump mode check, so they neither enter nor leave that mode.
  if (type >= kFirstFunctionType || type == kColourChange) return EncodeFunction(type, x, y);
  std::string out;
  y = -y;
  unsigned char b0 = kOutputFlag;
  if (x < 0) b0 = kOutputFlag | kXNegative;
  if (y < 0) b0 |= kYNegative;
  int32_t ux = std::abs(kCndUnitsPerTenth * x), uy = std::abs(kCndUnitsPerTenth * y);
  // Bytes 1 to 4 hold 14 bits per axis, so the next bit goes into byte 0: x = 2731 is 16386 units,
  // stored as this flag plus 2.
  if (ux & kBit14) b0 |= kXBit14;
  if (uy & kBit14) b0 |= kYBit14;
  // The mode record is due only when the mode changes; a run of jumps gets one in front of its
  // first jump.
  if (type != kJump && state.jumpMode) {
    out.append(kLeaveJumpModeRecord, kCndRecordSize);
    state.jumpMode = false;
  } else if (type == kJump && !state.jumpMode) {
    out.append(kEnterJumpModeRecord, kCndRecordSize);
    state.jumpMode = true;
  }
  // Stitches and jumps share kind 1 and both read back as type 7; only the mode records set them
  // apart.
  if (type == kStitch || type == kJump) b0 += 1;
  if (type >= 7 && type <= 10) b0 += static_cast<unsigned char>(type - kPositionTypeBase);
  return out + Bytes5(b0, (ux & kHighBits) / 128, ux & kLowBits, (uy & kHighBits) / 128, uy & kLowBits);
}

// Converter steps. The pipeline leaves CND records alone: they carry their
// own positions and kinds.

namespace {

struct CndScratch : FormatScratch {
  CndWriterState writer;
  // The X of the latest function 7, which is written with every parameter record that follows it
  // until another replaces it.
  int functionSevenX = 0;
};

std::string QepRecordBytes(int type, double x, double y) {
  return std::string(1, static_cast<char>(type & 0xFF)) + Int16ToBytes(x) + Int16ToBytes(y);
}

class CndFormat : public FormatSteps {
 public:
  const char* Name() const override { return "CND"; }
  // Another format's header steps cannot follow a CND header: the other
  // format gets a blank header, and under a wrapper source's records CND
  // output has none.
  bool SetUpInPlaceOfHeaderSteps(Conversion& c) const override {
    if (c.destCode == kCnd) return false;
    c.dest.Write(std::string(kBlankHeaderSize, ' '));
    return true;
  }
  void WriteHeaderForWrappedSource(Conversion&) const override {}

  ReadOutcome ReadRecord(Conversion& c) const override {
    std::string bytes = c.source.Read(kCndRecordSize);
    if (bytes.size() < kCndRecordSize) return ReadOutcome::End;
    CndRecord r = DecodeCndRecord(bytes);
    // An unknown function is dropped before it can touch the shared state.
    if (r.type < 0) return ReadOutcome::Dropped;
    auto& s = c.Scratch<CndScratch>();
    if (r.functionSevenX >= 0) s.functionSevenX = r.functionSevenX;
    c.recordType = r.type;
    c.deltaX = c.deltaY = 0;
    c.posX = r.posX;
    c.posY = r.posY;
    if (r.colourChange) c.colourCount = rt::CheckInt16(c.colourCount + 1);
    bool qepFamily = c.destCode == kQep || c.destCode == kQcd;
    // Such a record is written here and reported as dropped, so the pipeline does not take it
    // again; that is why it is counted by hand. A parameter of -2.5 is stored as -250. A zero
    // parameter goes the normal way.
    if (r.parameter != 0 && qepFamily) {
      // A function with a parameter keeps it where a position would be.
      c.dest.Write(QepRecordBytes(r.type, s.functionSevenX, r.parameter * 100));
      c.recordCount += 1;
      return ReadOutcome::Dropped;
    }
    return ReadOutcome::Record;
  }

  // The QEP reader has taken the record apart; the writer needs it as stored.
  void EncodeRecord(Conversion& c) const override {
    int type = c.recordType, x = static_cast<int>(c.posX), y = static_cast<int>(c.posY);
    // Relies on the source standing just past the record being encoded. For another source, or a
    // short read, the values from the conversion are used instead.
    std::string stored = c.source.ReadAt(c.source.Tell() - kQepRecordSize, kQepRecordSize);
    if ((c.sourceCode == kQep || c.sourceCode == kQcd) && stored.size() == static_cast<size_t>(kQepRecordSize)) {
      // The low five bits are the type, which leaves room for 0 to 31.
      type = static_cast<unsigned char>(stored[0]) & 0x1F;
      x = BytesToInt16(stored.substr(1, 2));
      y = BytesToInt16(stored.substr(3, 2));
    }
    c.dest.Write(EncodeCndRecord(type, x, y, c.Scratch<CndScratch>().writer));
  }
};

}  // namespace

const FormatSteps& CndSteps() {
  static const CndFormat steps;
  return steps;
}

}  // namespace engine::formats
