// QEP, the engine's own design file and the pivot of every conversion, and
// QCD, which has the same layout without a palette.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "ByteHelpers.h"
#include "DesignColours.h"
#include "FormatSteps.h"
#include "ModuleState.h"
#include "Numbers.h"
#include "Pipeline.h"
#include "QepFile.h"
#include "RuntimeError.h"

namespace engine::formats {

namespace {

constexpr double kDisplayScaleX = 3.8;
constexpr double kDisplayScaleY = 4.0;
constexpr int kDisplayCentreX = 320;
constexpr int kDisplayCentreY = 240;
constexpr int kTypeMask = 0x1F;
constexpr int16_t kFirstCodedColourType = 23;
constexpr int16_t kLastCodedColourType = 30;
constexpr int16_t kLowestMachineRecordType = 11;  // display extents skip machine records

struct QepWriteState : FormatScratch {
  double endPosition = 0;  // 1-based position of the last record before the end record
  // The positions already taken into the display extents. The display value
  // only grows with the position, so a position inside them widens nothing.
  double seenMinX = HUGE_VAL, seenMaxX = -HUGE_VAL, seenMinY = HUGE_VAL, seenMaxY = -HUGE_VAL;
  // The display extents the header keeps (0.1 mm scaled to a 640 x 480
  // display), from its centre outwards.
  int16_t displayMaxX = kDisplayCentreX, displayMinX = kDisplayCentreX;
  int16_t displayMaxY = kDisplayCentreY, displayMinY = kDisplayCentreY;
};

struct QepReadState : FormatScratch {
  bool cndJumpMode = false;
  int16_t machineCode = 0;  // of a colour change read from a type-31 record (X - 11)
};

void ReadMachineFunction(Conversion& c, int16_t function) {
  c.deltaX = 0;
  c.deltaY = 0;
  QepReadState& s = c.Scratch<QepReadState>();
  s.machineCode = 0;
  if (function == kQepFunctionTrim) {
    c.recordType = kTrim;
    c.trimPending = true;
  } else if (function == kQepFunctionVst71) {
    c.recordType = kVstFunction71;
  } else if (function >= kQepFunctionCode23 && function <= kQepFunctionLastColour) {
    // Colour changes of a machine function were counted when they were read
    // into the QEP file; they do not open a block here.
    c.recordType = kColourChange;
    s.machineCode = static_cast<int16_t>(function - kQepFunctionCode23);
    if (function == kQepFunctionCode23) c.code23Pending = true;
  } else {
    c.recordType = kStitch;
  }
}

void ReadPosition(Conversion& c, int16_t type, int16_t x, int16_t y) {
  int32_t absX = x + c.passOffsetX;
  int32_t absY = y + c.passOffsetY;
  c.deltaX = rt::CheckInt16(static_cast<long long>(absX) - c.lastX);
  c.deltaY = rt::CheckInt16(static_cast<long long>(c.lastY) - absY);
  c.lastX = absX;
  c.lastY = absY;
  c.recordType = type;
  if (type == kColourChange || (type >= kFirstCodedColourType && type <= kLastCodedColourType)) {
    c.recordType = kColourChange;
    c.colourCount = rt::CheckInt16(c.colourCount + 1);
    if (type == kFirstCodedColourType) c.code23Pending = true;
  }
}

// The CND family keeps CND's function records as they are; QEP, QCD and CND
// destinations copy them.
bool KeepsCndRecords(int16_t destCode) { return destCode == kCnd || destCode == kQep || destCode == kQcd; }

constexpr int16_t kCndNeedlePosition = 7;
constexpr int16_t kFirstCndFunctionType = 11;
constexpr int16_t kCndLeaveJumpMode = 14;
constexpr int16_t kCndEnterJumpMode = 18;
constexpr int16_t kCndColourChange = 19;

// A CND function record stores its code bytes where a position would be:
// going on to another format it carries no move. Its colour change opens a
// block, its trim is a trim, and the needle positions between its jump-mode
// records are jumps; the other functions mean nothing elsewhere.
ReadOutcome ReadCndFunction(Conversion& c, int16_t type) {
  QepReadState& s = c.Scratch<QepReadState>();
  c.deltaX = 0;
  c.deltaY = 0;
  if (type == kCndColourChange) {
    c.recordType = kColourChange;
    c.colourCount = rt::CheckInt16(c.colourCount + 1);
    return ReadOutcome::Record;
  }
  if (type == kTrim) {
    ReadMachineFunction(c, kQepFunctionTrim);
    return ReadOutcome::Record;
  }
  if (type == kCndEnterJumpMode) s.cndJumpMode = true;
  if (type == kCndLeaveJumpMode) s.cndJumpMode = false;
  c.readCount -= 1;
  return ReadOutcome::Dropped;
}

bool IsCndFunction(int16_t type) { return (type >= kFirstCndFunctionType && type <= kCndColourChange) || type == kTrim; }

constexpr std::string_view kQepFirstRecord("\x05\x00\x00\x00\x00", 5);

class QepFormat : public FormatSteps {
 public:
  explicit constexpr QepFormat(bool keepsPalette) : keepsPalette_(keepsPalette) {}
  const char* Name() const override { return keepsPalette_ ? "QEP" : "QCD"; }

  bool HasTextHeader() const override { return true; }
  std::optional<PalettePlace> DesignPalettePlace() const override {
    if (!keepsPalette_) return std::nullopt;
    return PalettePlace{kQepPaletteOffset, kQepPaletteLimit};
  }
  bool HasHeaderPalette() const override { return keepsPalette_; }

  // A QEP source's palette is the design's: read once, before the first pass.
  void OpenSource(Conversion& c) const override {
    if (!keepsPalette_) return;
    int16_t count = 0;
    c.sourcePalette = ReadQepPalette(c.source, count);
    c.sourceColours = count;
    c.source.Seek(0);
  }

  // Every pass reads the records from the start again.
  void ReadSourceHeader(Conversion& c) const override { c.Scratch<QepReadState>() = QepReadState{}; }

  // A centred QEP design starts with the jump to its centre.
  bool StartsWithCurrentRecord(Conversion& c) const override {
    return keepsPalette_ && c.centreFlag && MakeCentringJump(c);
  }

  ReadOutcome ReadRecord(Conversion& c) const override {
    const std::string_view view = c.source.ReadView(kQepRecordSize);
    if (view.size() < static_cast<size_t>(kQepRecordSize)) return ReadOutcome::End;
    const char* record = view.data();
    int16_t type = static_cast<int16_t>(static_cast<uint8_t>(record[0]) & kTypeMask);
    int16_t x = Int16FromBytes(record + 1);
    int16_t y = Int16FromBytes(record + 3);
    switch (type) {
      case kQepEnd:
        return ReadOutcome::End;
      case kSkipped:
      case kQepFirst:
        c.readCount -= 1;
        if (type == kQepFirst && (c.destCode == kJef || c.destCode == kUxx)) c.stitchCount -= 1;
        return ReadOutcome::Dropped;
      case kMachineFunction:
        ReadMachineFunction(c, x);
        return ReadOutcome::Record;
      default:
        if (IsCndFunction(type) && !KeepsCndRecords(c.destCode)) return ReadCndFunction(c, type);
        ReadPosition(c, type, x, y);
        if (type == kCndNeedlePosition && !KeepsCndRecords(c.destCode))
          c.recordType = c.Scratch<QepReadState>().cndJumpMode ? kJump : kStitch;
        return ReadOutcome::Record;
    }
  }

  std::optional<std::string> DesignPalette(Conversion& c) const override {
    if (!keepsPalette_) return std::nullopt;
    int16_t count = 0;
    return ReadQepPalette(c.source, count);
  }

  void BeforeRecordLoop(Conversion& c) const override { c.dest.Write(kQepFirstRecord); }

  void EncodeRecord(Conversion& c) const override {
    // The record is put together in one number and stored at once, so the
    // copy into the file's buffer reads it back without a stall.
    static_assert(std::endian::native == std::endian::little, "the record's bytes are laid out low byte first");
    const uint64_t packed = static_cast<uint8_t>(c.recordType & 0xFF) | uint64_t{Int16Bits(c.posX)} << 8 |
                            uint64_t{Int16Bits(c.posY)} << 24;
    char record[sizeof packed];
    std::memcpy(record, &packed, sizeof packed);
    c.dest.Write(std::string_view(record, kQepRecordSize));
    if (c.recordType < kLowestMachineRecordType) WidenDisplayExtents(c);
  }

  void WriteEndRecord(Conversion& c) const override {
    c.Scratch<QepWriteState>().endPosition = static_cast<double>(c.dest.Tell() - 4);
    c.dest.Write(std::string(1, static_cast<char>(kQepEnd)) + std::string(4, '\0'));
    c.recordCount += 1;
  }

  void WriteTrailer(Conversion& c) const override {
    const QepWriteState& s = c.Scratch<QepWriteState>();
    std::string fields = Int16ToBytes(s.displayMaxX) + Int16ToBytes(s.displayMinX) + Int16ToBytes(s.displayMaxY) +
                         Int16ToBytes(s.displayMinY) + Int16ToBytes(c.colourCount) + Int32ToBytes(c.recordCount) +
                         Int32ToBytes(s.endPosition);
    c.dest.WriteAt(kQepDisplayExtentsOffset, fields);
    c.dest.WriteAt(kQepZeroBytesOffset, std::string(kQepZeroBytesCount, '\0'));
  }

 private:
  static void WidenDisplayExtents(Conversion& c) {
    QepWriteState& s = c.Scratch<QepWriteState>();
    WidenDisplayAxis(c.posX, kDisplayScaleX, kDisplayCentreX, s.seenMinX, s.seenMaxX, s.displayMinX, s.displayMaxX);
    WidenDisplayAxis(c.posY, kDisplayScaleY, kDisplayCentreY, s.seenMinY, s.seenMaxY, s.displayMinY, s.displayMaxY);
  }

  static void WidenDisplayAxis(double position, double scale, int centre, double& seenMin, double& seenMax,
                               int16_t& low, int16_t& high) {
    if (position >= seenMin && position <= seenMax) return;
    int16_t v = rt::CInt(position / scale + centre);
    if (v > high) high = v;
    if (v < low) low = v;
    seenMin = std::min(seenMin, position);
    seenMax = std::max(seenMax, position);
  }

  bool keepsPalette_;
};

}  // namespace

const FormatSteps& QepSteps() {
  static const QepFormat steps(true);
  return steps;
}

const FormatSteps& QcdSteps() {
  static const QepFormat steps(false);
  return steps;
}

}  // namespace engine::formats
