#include "xxx.h"

#include <cmath>
#include <string_view>

#include "BinaryFile.h"
#include "ByteHelpers.h"
#include "ColourSidecars.h"
#include "DesignColours.h"
#include "FormatSteps.h"
#include "MoveBytes.h"

namespace engine::formats {

namespace {

constexpr unsigned char kLongStitch = 0x7D;
constexpr unsigned char kLongJump = 0x7E;
constexpr unsigned char kControl = 0x7F;
constexpr unsigned char kJumpCode = 0x01;
// 7F with these two moves to the next needle; other colour codes name theirs.
constexpr unsigned char kNextNeedleCodes[] = {0x08, 0x10};
constexpr int kNeedleCodeBase = 9;
constexpr unsigned char kSkipTwoCode = 0x18;
constexpr unsigned char kEndCode = 0x7F;
// The colour change every program writes and reads: the mark and an empty move.
constexpr std::string_view kColourChangeMark("\x7F\x08\0\0", 4);
constexpr std::string_view kEmptyMove("\0\0", 2);

std::string LongForm(unsigned char lead, long x, long y) { return static_cast<char>(lead) + Int16ToBytes(x) + Int16ToBytes(y); }

}  // namespace

std::string EncodeXxxRecord(int type, int prevType, long dx, long dy, XxxWriterState& state, bool& mergedColourChange) {
  mergedColourChange = type == kColourChange && prevType == kColourChange;
  if (type == kJump) {
    state.gathering = true;
    state.sumX += dx;
    state.sumY += dy;
    return "";
  }
  std::string out;
  if (state.gathering) {
    // The long jump alone, as other programs write it: a move pair after it
    // would be sewn by them as a stitch at the landing.
    out += LongForm(kLongJump, state.sumX, state.sumY);
    state = XxxWriterState{};
  }
  if (mergedColourChange) return out + MovePair(dx, dy);
  // The mark carries no move: a colour change's own move goes before it.
  if (type == kColourChange) return out + (dx != 0 || dy != 0 ? MovePair(dx, dy) : "") + std::string(kColourChangeMark);
  if (dx > kXxxLongestShortMove || dy > kXxxLongestShortMove) return out + LongForm(kLongStitch, dx, dy);
  return out + MovePair(dx, dy);
}

ReadResult ReadXxxRecord(rt::BinaryFile& source, XxxReaderState& state, ReadMove& out) {
  out = ReadMove{};
  for (;;) {
    std::string pair = source.Read(2);
    if (pair.size() < 2) return ReadResult::End;
    auto first = static_cast<unsigned char>(pair[0]);
    auto second = static_cast<unsigned char>(pair[1]);
    // The empty move that closes a long jump or a colour mark belongs to it:
    // it is no stitch.
    bool closesMark = state.markOpen && pair == kEmptyMove;
    state.markOpen = false;
    if (closesMark) continue;
    if (first == kLongStitch || first == kLongJump) {
      std::string rest = source.Read(3);
      if (rest.size() < 3) return ReadResult::End;
      if (first == kLongJump) {
        out.type = kJump;
        state.markOpen = true;
      }
      out.dx = BytesToInt16(std::string{pair[1], rest[0]});
      out.dy = BytesToInt16(rest.substr(1, 2));
      return ReadResult::Record;
    }
    if (first == kControl) {
      if (second == kEndCode) return ReadResult::End;
      if (second == kJumpCode) {
        // Other software marks the pair after it as a jump, as EXP does.
        out.type = kJump;
      } else if ((second & 0x18) == 0x08 || (second & 0x18) == 0x10) {
        int16_t previous = state.blockNeedles.back();
        bool nextNeedle = second == kNextNeedleCodes[0] || second == kNextNeedleCodes[1];
        state.blockNeedles.push_back(static_cast<int16_t>(nextNeedle ? previous + 1 : second - kNeedleCodeBase));
        // Other programs write the mark followed by an empty move (7F 08 00 00);
        // a move after it is read as what it is. Files of the older layout
        // (00 00 7F 08) read the same way.
        out = ReadMove{kColourChange, 0, 0, 1};
        state.markOpen = true;
        return ReadResult::Record;
      } else if (second == kSkipTwoCode) {
        if (source.Read(2).size() < 2) return ReadResult::End;
      }
      continue;
    }
    out.dx = SignedOf(pair[0]);
    out.dy = SignedOf(pair[1]);
    return ReadResult::Record;
  }
}

std::string XxxColourBlock(bool sourceKeepsPalette, const std::string& rgb) {
  std::string block("\x7F\x18\0\0\x7F\x7F", 6);
  block += sourceKeepsPalette ? std::string("\x03\x14\0\0", 4) : std::string(4, '\0');
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) block += '\0' + rgb.substr(i, 3);
  block += std::string(kXxxUnusedPaletteBytes, '\0');
  block += std::string("\xFF\xFF\xFF\0\x01\0", 6);
  return block;
}

namespace {

struct XxxScratch : FormatScratch {
  XxxWriterState writer;
  XxxReaderState reader;
};

bool KeepsPalette(int16_t sourceCode) { return sourceCode == kQep || sourceCode == kVst; }

// One colour per block: a QEP or VST source's own palette, else the default colours.
std::string BlockColours(Conversion& c) {
  std::string palette = KeepsPalette(c.sourceCode) ? ReadHeaderPalette(c.sourceCode, c.source) : std::string();
  std::string colours;
  for (int i = 1; i <= c.colourCount; ++i)
    colours += KeepsPalette(c.sourceCode) ? PaletteOrDefaultColour(palette, i) : DefaultColour(i);
  return colours;
}

class XxxFormat : public FormatSteps {
 public:
  const char* Name() const override { return "XXX"; }

  void ReadSourceHeader(Conversion& c) const override {
    c.Scratch<XxxScratch>().reader = XxxReaderState{};  // every pass reads from the start again
    c.source.Read(kXxxHeaderSize);
  }

  ReadOutcome ReadRecord(Conversion& c) const override {
    ReadMove move;
    return TakeRead(c, ReadXxxRecord(c.source, c.Scratch<XxxScratch>().reader, move), move);
  }

  std::optional<std::string> DesignPalette(Conversion& c) const override {
    return XxxPaletteColours(c.source, c.Scratch<XxxScratch>().reader.blockNeedles, c.colourCount);
  }

  void WriteDestinationHeader(Conversion& c) const override { c.dest.Write(std::string(kXxxHeaderSize, '\0')); }

  void EncodeRecord(Conversion& c) const override {
    bool merged = false;
    c.dest.Write(EncodeXxxRecord(c.recordType, c.prevRecordType, c.deltaX, c.deltaY, c.Scratch<XxxScratch>().writer,
                                 merged));
    if (merged) c.colourCount = static_cast<int16_t>(c.colourCount - 1);
  }

  void WriteTrailer(Conversion& c) const override {
    int64_t recordsEnd = c.dest.Tell();
    c.dest.Write(XxxColourBlock(KeepsPalette(c.sourceCode), BlockColours(c)));
    c.dest.WriteAt(kXxxStitchCountOffset, Int32ToBytes(c.stitchCount));
    c.dest.WriteAt(kXxxColourCountOffset, Int16ToBytes(c.colourCount));
    c.dest.WriteAt(kXxxWidthOffset, Int16ToBytes(std::fabs(c.minPosX) + std::fabs(c.maxPosX)));
    c.dest.WriteAt(kXxxHeightOffset, Int16ToBytes(std::fabs(c.minPosY) + std::fabs(c.maxPosY)));
    c.dest.WriteAt(kXxxEndXOffset, Int16ToBytes(c.endX));
    c.dest.WriteAt(kXxxEndYOffset, Int16ToBytes(c.endY));
    c.dest.WriteAt(kXxxColourBlockOffsetOffset, Int32ToBytes(static_cast<double>(recordsEnd + 4)));
  }
};

}  // namespace

const FormatSteps& XxxSteps() {
  static const XxxFormat steps;
  return steps;
}

}  // namespace engine::formats
