// PES designs, written in passes over the source: the first measures the
// design and chooses the hoop, the second writes the PES part (absolute points
// in CSewSeg blocks) and codes the PEC part (relative stitch coding) into
// memory beside it, which follows the PES part with the thumbnails. Where the
// PEC part would see other records than the PES part, a third pass writes it. The source side reads the PEC part, or the CSewSeg blocks while
// a PES destination is being written.
#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "ByteHelpers.h"
#include "DesignColours.h"
#include "FormatSteps.h"
#include "HoopChecks.h"
#include "ModuleState.h"
#include "Numbers.h"
#include "QepFile.h"
#include "ThumbnailBitmaps.h"
#include "pec.h"
#include "pes_layout.h"
#include "pes_reader.h"

namespace engine::formats {

namespace {

constexpr int kDefaultThread = 20;  // what a reader takes for a thread number it cannot use
constexpr int kJumpBlock = 1;
constexpr int kStitchBlock = 0;
constexpr int kMeasurePass = 1, kPesPartPass = 2, kPecPartPass = 3;

struct PesWriteState : FormatScratch {
  std::string threadNumbers;
  // The PES part.
  bool blockStarted = false;
  int blockNumber = 0;
  int64_t pointCountAt = 0;
  int32_t pointsInBlock = 0;
  std::array<char, 4> lastPoint{};  // the last point written, as its 4 bytes
  bool hasLastPoint = false;
  std::vector<int> firstBlocks{0, 0};  // by colour number; colour 1 starts at block 0
  int colours = 1;
  // The PEC part.
  int64_t stitchHeaderAt = 0;
  pec::StitchWriter stitches;
  // The PEC stitches coded in the PES pass, while that pass sees the records
  // the PEC pass would see (PecFollowsPesPass).
  bool pecAlongside = false;
  std::string pecStitchBytes;
};

struct PesReadState : FormatScratch {
  pes::PesReader reader;
};

// Colour i's thread number; a colour without a number of its own takes the
// last one there is.
int ThreadOf(const std::string& threadNumbers, int colour) {
  if (threadNumbers.empty()) return kDefaultThread;
  const size_t at = static_cast<size_t>(std::clamp<int>(colour, 1, static_cast<int>(threadNumbers.size())));
  return static_cast<unsigned char>(threadNumbers[at - 1]);
}

std::vector<int> ThreadsOfColours(const PesWriteState& s) {
  std::vector<int> threads;
  for (int i = 1; i <= s.colours; ++i) threads.push_back(ThreadOf(s.threadNumbers, i));
  return threads;
}

// The pictures are drawn from the PES pass's positions, the design as its PES
// part holds it, once the whole design is known (PesPictures).
void SetUpThumbnail(Conversion& c) {
  ClearThumbnailBitmaps();
  c.thumbnails->canvas.Clear();
  c.thumbnails->sketch.Clear();
}

// Closes the current block with its point count and opens a stitch block.
void StartBlock(Conversion& c, PesWriteState& s) {
  c.dest.WriteAt(s.pointCountAt, Int16ToBytes(s.pointsInBlock));
  c.dest.Seek(c.dest.Length());
  c.dest.Write(Int16ToBytes(pes::kBlockSeparator));
  c.dest.Write(pes::BlockHeader(kStitchBlock, ThreadOf(s.threadNumbers, c.colourCount), 0));
  s.pointCountAt = c.dest.Tell() - 2;
  s.pointsInBlock = 0;
  s.blockNumber += 1;
}

// A block's point count is 16-bit: a longer run of one colour goes on in a
// new stitch block of the same colour, which readers join to the one before
// with a stitch, as the design sews.
constexpr int32_t kMaxBlockPoints = 32767;

void WritePoint(Conversion& c, PesWriteState& s, std::string_view point) {
  if (s.pointsInBlock == kMaxBlockPoints) StartBlock(c, s);
  c.dest.Write(point);
  if (point.data() != s.lastPoint.data()) std::memcpy(s.lastPoint.data(), point.data(), s.lastPoint.size());
  s.hasLastPoint = true;
  s.pointsInBlock += 1;
}

void WriteFirstBlock(Conversion& c, PesWriteState& s) {
  const int type = c.recordType == kJump ? kJumpBlock : kStitchBlock;
  c.dest.Write(pes::BlockHeader(type, ThreadOf(s.threadNumbers, c.colourCount), 0));
  s.pointCountAt = c.dest.Tell() - 2;
  s.pointsInBlock = 0;
  s.blockStarted = true;
  // A leading jump block stays empty: the first point lies in a stitch block.
  if (type == kJumpBlock) StartBlock(c, s);
}

// Notes where the new colour starts and packs the finished colour's image;
// false for a second colour change in a row, which starts no block.
bool TakeColourChange(Conversion& c, PesWriteState& s) {
  if (c.prevRecordType == kColourChange) {
    c.colourCount = static_cast<int16_t>(c.colourCount - 1);
    c.readCount -= 1;
    return false;
  }
  if (static_cast<size_t>(c.colourCount) >= s.firstBlocks.size()) s.firstBlocks.resize(c.colourCount + 1, 0);
  s.firstBlocks[c.colourCount] = s.blockNumber + 1;
  s.colours = std::max<int>(s.colours, c.colourCount);
  c.thumbnails->sketch.StartBlock(c.colourCount, c.posX, c.posY);
  return true;
}

void EncodePesPart(Conversion& c, PesWriteState& s) {
  c.thumbnails->sketch.LineTo(c.posX, c.posY, c.recordType == kJump);
  // Put together in one number and stored at once (see the QEP writer).
  static_assert(std::endian::native == std::endian::little, "the point's bytes are laid out low byte first");
  const uint32_t packed = Int16Bits(c.posX) | uint32_t{Int16Bits(c.posY)} << 16;
  char pointBytes[sizeof packed];
  std::memcpy(pointBytes, &packed, sizeof packed);
  const std::string_view point(pointBytes, sizeof pointBytes);
  if (c.code23Pending) {
    // The colour change repeats the last point in the block it ends.
    if (s.hasLastPoint) WritePoint(c, s, std::string_view(s.lastPoint.data(), s.lastPoint.size()));
    c.code23Pending = false;
    if (c.sourceCode == kVst) {
      const size_t at = std::min(s.threadNumbers.size(), static_cast<size_t>(std::max(c.colourCount - 1, 0)));
      s.threadNumbers.insert(at, 1, '\x01');
    }
    c.recordType = kColourChange;
  }
  if (c.recordType == kColourChange && !TakeColourChange(c, s)) return;
  if (!s.blockStarted) {
    WriteFirstBlock(c, s);
    if (c.recordType == kColourChange) StartBlock(c, s);
  } else if (c.recordType != kStitch && c.recordType != kJump && c.recordType != kTrim) {
    StartBlock(c, s);
  }
  WritePoint(c, s, point);
}

pec::StitchWriter::Record PecRecordOf(Conversion& c) {
  pec::StitchWriter::Record r;
  r.kind = c.recordType == kJump           ? pec::PecKind::Jump
           : c.recordType == kColourChange ? pec::PecKind::ColourChange
                                           : pec::PecKind::Stitch;
  if (c.code23Pending) {
    r.kind = pec::PecKind::ColourChange;
    r.code23 = true;
    c.code23Pending = false;
  }
  r.deltaX = c.deltaX;
  r.deltaY = c.deltaY;
  r.posX = c.posX;
  r.posY = c.posY;
  return r;
}

void EncodePecPart(Conversion& c, PesWriteState& s) {
  pec::StitchWriter::Output out = s.stitches.Write(PecRecordOf(c));
  if (out.droppedColourChange) c.colourCount = static_cast<int16_t>(c.colourCount - 1);
  c.dest.Write(out.bytes);
}

// The PEC part can be coded in the PES pass when the PEC pass would read the
// same records at the same positions: not for a PES source (the PES pass reads
// its CSewSeg blocks, the PEC pass its PEC part), nor for a turned design in
// the large hoop (only the PEC pass turns it).
bool PecFollowsPesPass(const Conversion& c) {
  if (c.sourceCode == kPes) return false;
  return !(c.hoopRotated && c.hoopCode != 5);
}

// A colour change that repeats its point is retyped by the PES step, which
// the pieces of a halved move would carry on: such a design gets its own PEC
// pass.
void EncodeBothParts(Conversion& c, PesWriteState& s) {
  if (s.pecAlongside && c.code23Pending) {
    s.pecAlongside = false;
    std::string().swap(s.pecStitchBytes);
  }
  if (!s.pecAlongside) {
    EncodePesPart(c, s);
    return;
  }
  const pec::StitchWriter::Record pecRecord = PecRecordOf(c);
  EncodePesPart(c, s);
  // The PES step has taken back a second colour change in a row; the PEC
  // writer drops it too and the count stays as the PES step left it.
  s.stitches.Append(pecRecord, s.pecStitchBytes);
}

void FinishMeasuring(Conversion& c) {
  const double cx = (std::fabs(c.minPosX) + std::fabs(c.maxPosX)) / 2 - c.maxPosX;
  const double cy = (std::fabs(c.minPosY) + std::fabs(c.maxPosY)) / 2 - c.maxPosY;
  if (c.hoopCode == 5 && c.hoopRotated) {
    c.passOffsetX = pes::PassOffset(cy);
    c.passOffsetY = rt::CheckInt16(-pes::PassOffset(cx));
  } else {
    c.passOffsetX = pes::PassOffset(cx);
    c.passOffsetY = pes::PassOffset(cy);
  }
}

void FinishPesPart(Conversion& c, PesWriteState& s) {
  s.colours = std::max<int>(s.colours, c.colourCount);
  if (!s.blockStarted) {  // a design without records still gets its one block
    c.recordType = kStitch;
    WriteFirstBlock(c, s);
  }
  const std::vector<int> threads = ThreadsOfColours(s);
  c.dest.Seek(c.dest.Length());
  c.dest.Write(pes::ColourList(threads, std::vector<int>(s.firstBlocks.begin() + 1, s.firstBlocks.end())));
  const int64_t pecOffset = c.dest.Length() - 1;
  c.dest.WriteAt(pes::kPecOffsetOffset, Int32ToBytes(static_cast<double>(pecOffset)));
  const pes::HeaderLayout& layout = pes::LayoutFor(c.hoopCode);
  c.dest.WriteAt(layout.boundingBoxOffset, pes::BoundingBox(c.minPosX, c.minPosY, c.maxPosX, c.maxPosY));
  c.dest.WriteAt(layout.blockCountOffset, Int16ToBytes(s.blockNumber + 1));
  c.dest.WriteAt(layout.halfSizeOffset, pes::HalfSizes(c.minPosX, c.minPosY, c.maxPosX, c.maxPosY));
  c.dest.WriteAt(layout.sizeOffset, Int16ToBytes(std::fabs(c.minPosX) + std::fabs(c.maxPosX)) +
                                        Int16ToBytes(std::fabs(c.minPosY) + std::fabs(c.maxPosY)));
  c.dest.WriteAt(s.pointCountAt, Int16ToBytes(s.pointsInBlock));
  const std::string& name = c.designName.empty() ? c.destPath : c.designName;
  c.dest.WriteAt(pecOffset, pes::PecHeader(pes::PecLabelOf(name), threads));
  s.stitchHeaderAt = pecOffset + pes::kPecHeaderSize;
  c.dest.WriteAt(s.stitchHeaderAt, std::string(pes::kStitchHeaderSize, '\0'));
  c.pesAbsolute = false;
}

void FinishPecPart(Conversion& c, PesWriteState& s) {
  const std::vector<std::string> images = PesPictures(*c.thumbnails, s.colours);
  c.dest.Seek(c.dest.Length());
  c.dest.Write(pes::Graphics(images, ThreadsOfColours(s)));
  const int width = static_cast<int>(std::fabs(c.minPosX) + std::fabs(c.maxPosX));
  const int height = static_cast<int>(std::fabs(c.minPosY) + std::fabs(c.maxPosY));
  c.dest.WriteAt(s.stitchHeaderAt, pes::StitchHeader(s.stitches.ByteCount(), width, height, s.stitches.StartX(),
                                                     s.stitches.StartY()));
}

class PesFormat : public FormatSteps {
 public:
  const char* Name() const override { return "PES"; }
  // A measuring pass, the PES part and the PEC part.
  int Passes() const override { return kPecPartPass; }
  // The passes count the blocks themselves.
  bool CountsColourBlockStitches() const override { return false; }
  bool StartsAbsolute() const override { return true; }

  void ReadSourceHeader(Conversion& c) const override {
    auto& s = c.Scratch<PesReadState>();
    s.reader = pes::PesReader();
    const bool absolute = c.destCode == kPes && c.pesAbsolute;
    const pes::PesReader::Start start = s.reader.ReadHeader(c.source, absolute);
    if (absolute) return;
    c.sourceRotated = start.sourceRotated;
    c.posX = start.posX;
    c.posY = start.posY;
    c.deltaX = start.deltaX;
    c.deltaY = start.deltaY;
    if (c.destCode == kVst && (start.posX != 0 || start.posY != 0)) {
      // The VST writer places the design by its first move: hand it the start.
      c.recordType = kJump;
      c.deltaY = rt::CheckInt16(-start.y0);
      if (start.sourceRotated) c.deltaX = rt::CheckInt16(start.x0);
      c.pipelineCurrentRecord = true;
    } else if ((c.destCode == kQep || c.destCode == kQcd) && (start.posX != 0 || start.posY != 0)) {
      // QEP keeps absolute positions but starts at the origin: without a record
      // of its own the start point, often the design's first stitch, would be
      // lost. A jump without move keeps it and sews nothing that is not there.
      c.recordType = kJump;
      c.deltaX = 0;
      c.deltaY = 0;
      c.pipelineCurrentRecord = true;
    }
  }

  ReadOutcome ReadRecord(Conversion& c) const override {
    pes::PesReader::Record r;
    if (!c.Scratch<PesReadState>().reader.ReadRecord(r)) return ReadOutcome::End;
    c.recordType = r.type;
    c.deltaX = r.deltaX;
    c.deltaY = r.deltaY;
    if (r.type == kColourChange) c.colourCount = rt::CheckInt16(c.colourCount + 1);
    return ReadOutcome::Record;
  }

  // Only palette destinations ask, and they read the PEC part, whose offset
  // the header step has taken.
  std::optional<std::string> DesignPalette(Conversion& c) const override {
    return PesPaletteColours(c.source, c.Scratch<PesReadState>().reader.PecOffset());
  }

  void WriteDestinationHeader(Conversion& c) const override {
    auto& s = c.Scratch<PesWriteState>();
    if (c.pass == kMeasurePass) {
      s.threadNumbers = MapColoursToThreads(c.sourceCode, kPes, c.source);
      ReadHeaderExtents(c);
      SetUpThumbnail(c);
      ChoosePesHoop(c);
    } else if (c.pass == kPesPartPass) {
      c.dest.Write(pes::Header(c.hoopCode, c.hoopRotated));
      s.stitches = pec::StitchWriter();
      s.pecAlongside = PecFollowsPesPass(c);
      s.pecStitchBytes.clear();
    } else {
      c.dest.Seek(c.dest.Length());
      s.stitches = pec::StitchWriter();
    }
    CheckPesHoop(c);
  }

  void EncodeRecord(Conversion& c) const override {
    auto& s = c.Scratch<PesWriteState>();
    if (c.pass == kPesPartPass) EncodeBothParts(c, s);
    if (c.pass == kPecPartPass) EncodePecPart(c, s);
  }

  bool FinishPass(Conversion& c) const override {
    auto& s = c.Scratch<PesWriteState>();
    if (c.pass == kMeasurePass) FinishMeasuring(c);
    if (c.pass == kPesPartPass) {
      FinishPesPart(c, s);
      if (s.pecAlongside) {
        c.dest.Seek(c.dest.Length());
        c.dest.Write(s.pecStitchBytes);
        FinishPecPart(c, s);
        return false;
      }
    }
    if (c.pass == kPecPartPass) {
      FinishPecPart(c, s);
      return false;
    }
    return true;
  }
};

}  // namespace

const FormatSteps& PesSteps() {
  static const PesFormat steps;
  return steps;
}

}  // namespace engine::formats
