/*
 * Converts designs between 3-byte VST records and the engine's moves, in both directions. When
 * reading, each record is decoded into a move plus side effects, which go into the conversion or
 * straight to the output before the move is handed on. When writing, a blank header goes out
 * first, then the encoded records, and the trailer returns to fill in the extents, end point and
 * colour count. The format object holds no state: what must last between calls sits in the
 * conversion and its scratch.
 */
#include "vst.h"

#include <cstdlib>
#include <ctime>

#include "ByteHelpers.h"
#include "DesignColours.h"
#include "FormatSteps.h"
#include "ModuleState.h"
#include "MoveBytes.h"

namespace engine::formats {

namespace {

// The braces build the string from three characters; a string literal would end at its first zero
// byte.
std::string CodeRecord(unsigned char code) { return {'\0', '\0', static_cast<char>(code)}; }

}  // namespace

std::string VstHeaderFieldBytes(const VstHeaderFields& f) {
  std::string h(static_cast<size_t>(kVstPaletteOffset), '\0');
  // Overwrites as many bytes as it inserts, so the block keeps its 123 bytes and writing it at
  // offset 0 stops short of the palette.
  auto put = [&h](int64_t offset, const std::string& bytes) { h.replace(static_cast<size_t>(offset), bytes.size(), bytes); };
  put(0, "VST");
  // At most 15 bytes from offset 16, so byte 31 stays zero and ends the name.
  put(kVstNameOffset, f.name.substr(0, kVstNameLength));
  put(kVstWidthOffset, Int32ToBytes(f.maxSumX + std::labs(f.minSumX)));
  put(kVstHeightOffset, Int32ToBytes(f.maxSumY + std::labs(f.minSumY)));
  put(kVstYearOffset, Int16ToBytes(f.year));
  put(kVstYearOffset + 2, std::string{static_cast<char>(f.month), static_cast<char>(f.day),
                                      static_cast<char>(f.hour), static_cast<char>(f.minute)});
  put(kVstStampOffset, "VORLA");
  put(kVstColourCountOffset, Int16ToBytes(f.colourCount));
  // Integer halves: the stored centre is truncated toward zero.
  double spanX = (std::labs(f.minSumX) + std::labs(f.maxSumX)) / 2.0;
  double spanY = (std::labs(f.minSumY) + std::labs(f.maxSumY)) / 2.0;
  // For sums from -200 to 300 the half span is 250: X stores 200 - 250 = -50, while Y, taken from
  // its maximum, stores 300 - 250 = 50.
  put(kVstCentreXOffset, Int16ToBytes(std::labs(f.minSumX) - spanX));
  put(kVstCentreYOffset, Int16ToBytes(std::labs(f.maxSumY) - spanY));
  put(kVstEndXOffset, Int16ToBytes(f.endX));
  put(kVstEndYOffset, Int16ToBytes(f.endY));
  return h;
}

std::string EncodeVstRecord(int type, long dx, long dy, bool& code23Pending) {
  std::string out;
  std::string move = MovePair(dx, -dy);
  unsigned char code = type == kJump ? kVstCodeJump : kVstCodeStitch;
  if (code23Pending || type == kCode23Change) {
    out += CodeRecord(kVstCodeColour23);
    code23Pending = false;
    // Skips the branches below, so a change or trim that meets a pending code 23 adds no second
    // code record; a jump stays a jump because its code was picked above.
    type = kStitch;
  }
  if (type == kColourChange) {
    // The change record carries no move, so a move of (5, 0) goes out first as a jump: 5 0 30,
    // then 0 0 60.
    if (dx != 0 || dy != 0) out += move + static_cast<char>(kVstCodeJump);
    move.assign(2, '\0');
    code = kVstCodeColourChange;
  } else if (type == kTrim) {
    out += CodeRecord(kVstCodeTrim);
  } else if (type == kVstFunction71) {
    code = kVstCodeFunction71;
  } else if (type >= 24 && type <= 30) {
    out += CodeRecord(kVstCodeColourChange);
  }
  return out + move + static_cast<char>(code);
}

// Needs three bytes in `three`. Both outputs are reset first, so code 10 and unlisted codes give a
// move of the default type with no effects.
void DecodeVstRecord(const std::string& three, bool destIsQep, bool destIsJef, ReadMove& out, VstRecordEffects& effects) {
  out = ReadMove{};
  effects = VstRecordEffects{};
  out.dx = SignedOf(three[0]);
  out.dy = -SignedOf(three[1]);
  switch (static_cast<unsigned char>(three[2])) {
    case kVstCodeJump: out.type = kJump; break;
    case kVstCodeColourChange:
      out.type = kColourChange;
      out.newBlocks = 1;
      break;
    case kVstCodeColour23:
      effects.code23Pending = true;
      out.type = destIsQep ? kCode23Change : int16_t{kColourChange};
      out.newBlocks = destIsJef ? 0 : 1;
      break;
    case kVstCodeFunction71:
      if (destIsQep) effects.qepFunction = 10;
      break;
    case kVstCodeTrim:
      if (destIsQep) effects.qepFunction = 9;
      effects.trimPending = true;
      break;
    default: break;
  }
}

namespace {

constexpr int kSewStartX = 170;
constexpr int kSewStartY = 97;
constexpr size_t kVstRecordSize = 3;

struct VstScratch : FormatScratch {
  int lastPassRead = 0;        // the pass whose first record has been read
  bool sewStartApplied = false;
  std::string name;            // of the caller's destination, for the header
};

std::string QepMachineFunction(int function) {
  return std::string(1, static_cast<char>(kMachineFunction)) + Int16ToBytes(function) + std::string(2, '\0');
}

VstHeaderFields HeaderFields(const Conversion& c, const std::string& name) {
  VstHeaderFields f;
  f.name = name;
  f.minSumX = c.minSumX;
  f.maxSumX = c.maxSumX;
  f.minSumY = c.minSumY;
  f.maxSumY = c.maxSumY;
  f.colourCount = c.colourCount;
  f.endX = c.endX;
  f.endY = c.endY;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // tm_year counts from 1900 and tm_mon from 0.
  f.year = local.tm_year + 1900;
  f.month = local.tm_mon + 1;
  f.day = local.tm_mday;
  f.hour = local.tm_hour;
  f.minute = local.tm_min;
  return f;
}

class VstFormat : public FormatSteps {
 public:
  const char* Name() const override { return "VST"; }
  std::optional<PalettePlace> DesignPalettePlace() const override {
    return PalettePlace{kVstPaletteOffset, kVstPaletteLimit};
  }
  bool HasHeaderPalette() const override { return true; }

  void ReadSourceHeader(Conversion& c) const override { c.source.Read(kVstHeaderSize); }

  ReadOutcome ReadRecord(Conversion& c) const override {
    std::string record = c.source.Read(kVstRecordSize);
    // A short read ends the design, and a partial last record is dropped.
    if (record.size() < kVstRecordSize) return ReadOutcome::End;
    ReadMove move;
    VstRecordEffects effects;
    DecodeVstRecord(record, c.destCode == kQep, c.destCode == kJef, move, effects);
    OffsetFirstRecord(c, move);
    // Flags are raised but not cleared here, so a change or trim still pending from an earlier
    // record survives this one.
    if (effects.code23Pending) c.code23Pending = true;
    if (effects.trimPending) c.trimPending = true;
    if (effects.qepFunction) c.dest.Write(QepMachineFunction(effects.qepFunction));
    TakeMove(c, move);
    return ReadOutcome::Record;
  }

  void WriteDestinationHeader(Conversion& c) const override {
    c.Scratch<VstScratch>().name = FileNameOfPath(c.designName);
    c.dest.Write(std::string(kVstHeaderSize, '\0'));
  }

  void EncodeRecord(Conversion& c) const override {
    c.dest.Write(EncodeVstRecord(c.recordType, c.deltaX, c.deltaY, c.code23Pending));
  }

  void WriteTrailer(Conversion& c) const override {
    c.dest.WriteAt(0, VstHeaderFieldBytes(HeaderFields(c, c.Scratch<VstScratch>().name)));
  }

 private:
  // A SEW destination starts its designs off the hoop centre, and the later
  // PES passes start from the first pass's offset.
  static void OffsetFirstRecord(Conversion& c, ReadMove& move) {
    auto& s = c.Scratch<VstScratch>();
    if (c.destCode == kSew && !s.sewStartApplied) {
      s.sewStartApplied = true;
      if (c.sewRotated) {
        // The unrotated start (170, -97) turned from (x, y) to (y, -x) gives (-97, -170).
        move.dy -= kSewStartX;
        move.dx -= kSewStartY;
      } else {
        move.dx += kSewStartX;
        move.dy -= kSewStartY;
      }
    }
    // lastPassRead starts at 0, so a pass numbered 0 gets no offset and a later one gets it once,
    // with its first record.
    if (s.lastPassRead != c.pass) {
      s.lastPassRead = c.pass;
      move.dx += c.passOffsetX;
      move.dy -= c.passOffsetY;
    }
  }
};

}  // namespace

const FormatSteps& VstSteps() {
  static const VstFormat steps;
  return steps;
}

}  // namespace engine::formats
