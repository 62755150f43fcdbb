// SEW designs: the 7544-byte header with thumbnails of the design and of each
// of its first 12 colour blocks, then the two-byte records SEW shares with JEF.
#include <vector>
#include <string_view>

#include "ByteHelpers.h"
#include "DesignColours.h"
#include "FormatSteps.h"
#include "HoopChecks.h"
#include "Numbers.h"
#include "QepFile.h"
#include "ThumbnailBitmaps.h"
#include "TwoByteSource.h"
#include "sew.h"

namespace engine::formats {

namespace {


constexpr std::string_view kJumpPair{"\x80\x02", 2};
// The explicit length keeps the zero bytes; without it the view would end after the first two.
constexpr std::string_view kZeroJump{"\x80\x02\x00\x00", 4};
constexpr std::string_view kColourChangePair{"\x80\x01", 2};
constexpr std::string_view kZeroMove{"\x00\x00", 2};
constexpr std::string_view kEndRecord{"\x80\x10", 2};

// Set by the header and cleared by the first real record, so the start shift is taken back once
// per reading.
struct SewReadState : FormatScratch {
  bool startShiftPending = false;
};

// Carries the thread numbers from the start of writing to the trailer, where the header is built.
struct SewWriteState : FormatScratch {
  std::string threadNumbers;
};

// One unit is one two-byte pair. Blocks outside the array are ignored, so a high colour count
// cannot write past it.
void AddToBlock(Conversion& c, int block, int32_t units) {
  if (block >= 0 && block <= kMaxColourBlocks) c.colourStitchCounts[block] += units;
}

class SewFormat : public FormatSteps {
 public:
  const char* Name() const override { return "SEW"; }

  void ReadSourceHeader(Conversion& c) const override {
    SeekWithin(c, sew::kHeaderSize);
    c.Scratch<SewReadState>().startShiftPending = true;
  }

  // The writer starts its moves from (-170, -97): the first move read takes
  // that back.
  ReadOutcome ReadRecord(Conversion& c) const override {
    ReadOutcome outcome = ReadTwoByteRecord(c);
    auto& s = c.Scratch<SewReadState>();
    // A dropped record leaves the shift pending for the next one that carries a move.
    if (outcome == ReadOutcome::Record && s.startShiftPending) {
      s.startShiftPending = false;
      // X subtracts and Y adds because moves count Y upwards and positions downwards: a first move
      // of (170, -97) becomes (0, 0).
      c.deltaX = rt::CheckInt16(c.deltaX - sew::kStartOffsetX);
      c.deltaY = rt::CheckInt16(c.deltaY + sew::kStartOffsetY);
    }
    return outcome;
  }

  std::optional<std::string> DesignPalette(Conversion& c) const override { return SewPaletteColours(c.source); }

  void WriteDestinationHeader(Conversion& c) const override {
    auto& s = c.Scratch<SewWriteState>();
    s.threadNumbers = MapColoursToThreads(c.sourceCode, kSew, c.source);
    // Zeros hold the header's place so the records land at their final offsets; WriteTrailer
    // writes over them once the block sizes and pictures exist.
    c.dest.Write(std::string(sew::kHeaderSize, '\0'));
    c.dest.Write(std::string(kZeroJump));
    ReadHeaderExtents(c);
    // Must run before sewRotated is tested below, and after the extents are read.
    CheckSewHoop(c);
    if (!c.sewRotated) {
      c.posX = c.lastX = -sew::kStartOffsetX;
      c.posY = c.lastY = -sew::kStartOffsetY;
    } else {
      // The start point (-170, -97) turned by a quarter: (97, -170).
      c.posX = c.lastX = sew::kStartOffsetY;
      c.posY = c.lastY = -sew::kStartOffsetX;
    }
    // The pictures are drawn at the trailer, when the whole design is known.
    ClearThumbnailBitmaps();
    c.thumbnails->canvas.Clear();
  }

  void EncodeRecord(Conversion& c) const override {
    const std::string move = jef::MoveBytes(c.deltaX, c.deltaY);
    // The sketch follows every record, jumps included, so the pictures can be made from it at the
    // end.
    c.thumbnails->sketch.LineTo(c.posX, c.posY, c.recordType == kJump);
    if (c.recordType == kJump) {
      c.stitchCount += 1;
      // A run of jumps opens with one zero jump. Three jumps in a row take 8 + 4 + 4 = 16 bytes
      // and add 3 + 1 + 1 = 5 to stitchCount.
      if (c.prevRecordType == kJump) {
        c.dest.Write(std::string(kJumpPair));
      } else {
        c.dest.Write(std::string(kZeroJump) + std::string(kJumpPair));
        c.stitchCount += 2;
        // The zero jump is two pairs; the jump pair itself is counted below for both cases.
        AddToBlock(c, c.colourCount, 2);
      }
      AddToBlock(c, c.colourCount, 1);
      c.dest.Write(move);
      return;
    }
    if (c.recordType == kColourChange) {
      WriteColourChange(c, move);
      return;
    }
    c.dest.Write(move);
  }

  void WriteEndRecord(Conversion& c) const override { c.dest.Write(std::string(kEndRecord)); }

  void WriteTrailer(Conversion& c) const override {
    auto& s = c.Scratch<SewWriteState>();
    // The bitmaps must be made before sew::Header is called, as it takes them as an argument.
    MakeSewPictures(*c.thumbnails);
    std::vector<int32_t> sizes(c.colourStitchCounts.begin(), c.colourStitchCounts.end());
    c.dest.WriteAt(0, sew::Header(c.colourCount, s.threadNumbers, sizes, c.thumbnails->bitmaps));
  }

 private:
  // Two changes in a row start one block; past the twelfth block no change is
  // written and the rest of the design joins block 12.
  static void WriteColourChange(Conversion& c, const std::string& move) {
    // The colour count already includes this change. At 13 no block starts and the count returns
    // to 12, so later pairs are added to block 12.
    const bool startsNoBlock = c.prevRecordType == kColourChange || c.colourCount > sew::kMaxBlocks;
    // Called before the count is put back, hence the subtraction here for a change that starts no
    // block.
    c.thumbnails->sketch.StartBlock(startsNoBlock ? c.colourCount - 1 : c.colourCount, c.posX, c.posY);
    if (startsNoBlock) {
      c.colourCount = static_cast<int16_t>(c.colourCount - 1);
      c.dest.Write(move);
      return;
    }
    c.stitchCount += 1;
    // From a QEP source the move is sewn before the change, which then carries a zero move; from
    // other sources the change comes first and the move follows it. The QEP order takes one pair
    // more, hence the second addition to stitchCount.
    if (c.sourceCode == kQep) {
      c.dest.Write(move);
      AddToBlock(c, c.colourCount, 1);
      c.stitchCount += 1;
      c.dest.Write(std::string(kColourChangePair) + std::string(kZeroMove));
      // The change pair belongs to the block it ends, the one before the current count.
      AddToBlock(c, c.colourCount - 1, 1);
      return;
    }
    c.dest.Write(std::string(kColourChangePair));
    AddToBlock(c, c.colourCount - 1, 1);
    c.dest.Write(move);
  }
};

}  // namespace

// One object serves all callers: it has no data members, and what a conversion must remember lies
// in its Conversion.
const FormatSteps& SewSteps() {
  static const SewFormat steps;
  return steps;
}

}  // namespace engine::formats
