/*
 * Turns either stitch part of a PES file into a stream of relative records. ReadHeader must come
 * first: it stores the file and the mode, positions the file at the first record and sets up the
 * state that ReadRecord then consumes. In PEC mode the bytes pass through Next into a
 * pec::StitchReader; in CSewSeg mode absolute points are read directly and turned into moves from
 * the last point. Both modes share the file's read position, so nothing else may move it between
 * records.
 */
#include "pes_reader.h"

#include "Numbers.h"
#include "pes_layout.h"

namespace engine::pes {

namespace {

// Skips the leading # of the signature.
constexpr int kVersionOffset = 1;
constexpr int kFirstVariantBlocks = 104;
constexpr int kSecondVariantBlocks = 137;
// Tested against the high byte of a point's X, so X values from -32768 to -32513 read as
// separators.
constexpr int kSeparatorMark = 0x80;  // second byte of the block separator 03 80
constexpr int kJumpBlock = 1;

// Little-endian numbers of the PES and PEC headers, where bytes past the end
// of what was read count as 0 (the disc layouts' readers have no such rule).
int32_t Unsigned24AtOrZero(const std::string& b, size_t at) {
  // A number cut off by the end counts as 0 as a whole; its remaining bytes are not used.
  if (b.size() < at + 3) return 0;
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8 |
         static_cast<unsigned char>(b[at + 2]) << 16;
}
int32_t UnsignedWordAtOrZero(const std::string& b, size_t at) {
  if (b.size() < at + 2) return 0;
  return static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8;
}
int16_t SignedWordAtOrZero(const std::string& b, size_t at) { return static_cast<int16_t>(UnsignedWordAtOrZero(b, at)); }
int ByteAtOrZero(const std::string& b, size_t at) { return b.size() > at ? static_cast<unsigned char>(b[at]) : 0; }

}  // namespace

int PesReader::Next() { return file_->ReadByte(); }

// Keeps a pointer to the file, which must outlive the reading. The PEC offset is set in PEC mode
// alone; the absolute mode leaves PecOffset() as it was.
PesReader::Start PesReader::ReadHeader(rt::BinaryFile& file, bool absolute) {
  file_ = &file;
  absolute_ = absolute;
  return absolute ? ReadSewSegHeader() : ReadPecHeader();
}

PesReader::Start PesReader::ReadPecHeader() {
  // 32 bytes cover both the PEC offset at 8 and the turn mark at 23 to 25.
  const std::string head = file_->ReadAt(0, 32);
  pecOffset_ = Unsigned24AtOrZero(head, kPecOffsetOffset);
  const int64_t stitchHeader = static_cast<int64_t>(pecOffset_) + kPecHeaderSize;
  const std::string sh = file_->ReadAt(stitchHeader, kStitchHeaderSize);
  const int64_t count = static_cast<int64_t>(Unsigned24AtOrZero(sh, kStitchHeaderCountOffset)) - kStitchCountExtra;
  const int32_t width = UnsignedWordAtOrZero(sh, kStitchHeaderWidthOffset), height = UnsignedWordAtOrZero(sh, kStitchHeaderHeightOffset);
  const int32_t startX = StartValue(ByteAtOrZero(sh, kStitchHeaderStartXOffset), ByteAtOrZero(sh, kStitchHeaderStartXOffset + 1));
  const int32_t startY = StartValue(ByteAtOrZero(sh, kStitchHeaderStartYOffset), ByteAtOrZero(sh, kStitchHeaderStartYOffset + 1));

  Start start;
  // The size test comes first because compare throws when its start lies past the end of a short
  // head.
  start.sourceRotated = head.size() >= kTurnedHeaderOffset + 3 &&
                        head.compare(kTurnedHeaderOffset, 3, "\x04\x01\xA0") == 0;
  // The writer adds half the size truncated: take it back the same way, so an
  // odd size keeps its start point.
  const int32_t x0 = startX - static_cast<int32_t>(rt::Fix(width / 2.0));
  const int32_t y0 = startY - static_cast<int32_t>(rt::Fix(height / 2.0));
  start.x0 = x0;
  start.y0 = y0;
  // A quarter turn takes (30, -10) to (-10, -30); x0 and y0 keep the unturned point.
  const int32_t px = start.sourceRotated ? y0 : x0;
  const int32_t py = start.sourceRotated ? -x0 : y0;
  start.posX = px;
  start.posY = py;
  // The first move starts at the origin, so it equals the position.
  start.deltaX = static_cast<int16_t>(px);
  start.deltaY = static_cast<int16_t>(py);

  file_->Seek(stitchHeader + kStitchHeaderSize);
  // The lambda holds this object's address, so the reader must not be moved to another object once
  // the header is read.
  stitches_ = std::make_unique<pec::StitchReader>([this] { return Next(); }, count);
  return start;
}

PesReader::Start PesReader::ReadSewSegHeader() {
  const std::string version = file_->ReadAt(kVersionOffset, 7);
  // Any version other than PES0001 is read with the second variant's block offset.
  const int64_t first = version == "PES0001" ? kFirstVariantBlocks : kSecondVariantBlocks;
  // The first block's header has no separator before it: type, colour and point count follow each
  // other directly. Later blocks are handled in ReadSewSegRecord.
  const std::string block = file_->ReadAt(first, 6);
  blockType_ = UnsignedWordAtOrZero(block, 0);
  colour_ = UnsignedWordAtOrZero(block, 2);
  // Each point takes four bytes, two for X and two for Y.
  blockBytesLeft_ = static_cast<int64_t>(UnsignedWordAtOrZero(block, 4)) * 4;
  lastX_ = 0;
  lastY_ = 0;
  file_->Seek(first + 6);
  // A zero start goes with lastX_ and lastY_ at 0: the first record's move is then the first
  // point's own position.
  return Start{};
}

bool PesReader::ReadRecord(Record& record) {
  return absolute_ ? ReadSewSegRecord(record) : ReadPecRecord(record);
}

bool PesReader::ReadPecRecord(Record& record) {
  pec::StitchReader::Record r;
  // Without an earlier PEC header there is no stitch reader, and the design counts as ended.
  if (!stitches_ || !stitches_->Read(r)) return false;
  // Kinds other than a colour change or jump become plain stitches.
  record.type = r.kind == pec::PecKind::ColourChange ? 2 : r.kind == pec::PecKind::Jump ? 1 : 0;
  record.deltaX = static_cast<int16_t>(r.deltaX);
  record.deltaY = static_cast<int16_t>(r.deltaY);
  return true;
}

// A block separator and header may come before the point; a point beyond the
// current block's count ends the design (the colour list follows the blocks).
bool PesReader::ReadSewSegRecord(Record& record) {
  // Cleared once per call and not in the loop, so a colour change found at a separator survives
  // until its point is read.
  record = Record{};
  for (;;) {
    const std::string point = file_->Read(4);
    if (point.size() < 4) return false;
    // Tested before the count, since a separator normally arrives when the block's points are used
    // up. Its last two bytes are already the next block's type, so four more bytes complete that
    // header.
    if (ByteAtOrZero(point, 1) == kSeparatorMark) {
      blockType_ = ByteAtOrZero(point, 2);
      const std::string head = file_->Read(4);
      if (head.size() < 4) return false;
      const int colour = UnsignedWordAtOrZero(head, 0);
      // A new block in the same colour is no colour change; blocks also split where stitches and
      // jumps alternate.
      if (colour != colour_) record.type = 2;
      colour_ = colour;
      blockBytesLeft_ = static_cast<int64_t>(UnsignedWordAtOrZero(head, 2)) * 4;
      continue;
    }
    if (blockBytesLeft_ < 4) return false;
    blockBytesLeft_ -= 4;
    const int32_t x = SignedWordAtOrZero(point, 0), y = -SignedWordAtOrZero(point, 2);
    // A colour change outranks a jump when a jump block opens with a new colour.
    if (record.type == 0 && blockType_ == kJumpBlock) record.type = 1;
    record.deltaX = static_cast<int16_t>(x - lastX_);
    record.deltaY = static_cast<int16_t>(y - lastY_);
    lastX_ = x;
    lastY_ = y;
    return true;
  }
}

}  // namespace engine::pes
