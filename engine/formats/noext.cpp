/*
 * Reads and writes designs made of byte pairs, each pair being a coded Y move and a coded X move.
 * A pair that starts with FF is a control pair and gives its type to a move that comes later. The
 * writer puts such a pair right before its move, while the reader counts the pairs and spends one
 * count on each move. The needle and the waiting counts stay in the conversion's scratch between
 * records. The blank header must be written before the records, since the trailer puts its text
 * over the start of it.
 */
#include "noext.h"

#include <cstdlib>

#include "BinaryFile.h"
#include "FormatSteps.h"
#include "RuntimeError.h"

namespace engine::formats {

namespace {

constexpr unsigned char kControl = 0xFF;
constexpr unsigned char kJumpCode = 0x01;
constexpr unsigned char kCode23Code = 0x08;
// Needles 1 to 5 have the codes 09 to 0D, which is kCode23Code plus the needle number.
constexpr unsigned char kFirstNeedleCode = 0x09;
constexpr unsigned char kLastNeedleCode = 0x0D;
constexpr unsigned char kEndCode = 0x18;
constexpr int kNeedles = 5;
constexpr int kHoopLabelField = 15;  // "Hoop" and 11 blanks, as each digit and 14 blanks

std::string ControlPair(int code) { return {static_cast<char>(kControl), static_cast<char>(code)}; }

}  // namespace

// The lowest bit holds the sign: 5 becomes 10 and -5 becomes 11. The range is -126 to 127, since
// 127 gives 254 but -127 gives 255, which is the control byte.
unsigned char NoExtMoveCode(long move) {
  long magnitude = std::labs(move);
  long code = 2 * magnitude + (move < 0 ? 1 : 0);
  if (code >= kControl) rt::Raise(rt::kInvalidArgument);  // would read as a control pair
  return static_cast<unsigned char>(code);
}

long NoExtMoveOfCode(unsigned char code) {
  long magnitude = code / 2;
  return (code & 1) ? -magnitude : magnitude;
}

// Ten fields of 15 characters and 19 blanks put the number at offset 169, so even a long count
// ends well before the records at 358.
std::string NoExtTextBlock(long stitchCount) {
  std::string text;
  for (char digit = '1'; digit <= '9'; ++digit) text += digit + std::string(kHoopLabelField - 1, ' ');
  text += "Hoop" + std::string(kHoopLabelField - 4, ' ');
  text += std::string(8 + 10, ' ');
  text += ' ' + std::to_string(stitchCount);
  return text;
}

std::string EncodeNoExtRecord(int type, long dx, long dy, NoExtWriterState& state) {
  std::string out;
  if (type == kJump) out += ControlPair(kJumpCode);
  if (type == kColourChange) {
    // Needles go round in a ring and the first block has needle 1, so the first change writes FF
    // 0A; after needle 5 comes needle 1 again, as FF 09.
    state.needle = state.needle % kNeedles + 1;
    out += ControlPair(kCode23Code + state.needle);
  }
  // Types 23 to 28 map straight to codes 08 to 0D and leave the needle in the state as it was.
  if (type >= 23 && type <= 28) out += ControlPair(type - 15);
  return out + static_cast<char>(NoExtMoveCode(dy)) + static_cast<char>(NoExtMoveCode(dx));
}

ReadResult ReadNoExtRecord(rt::BinaryFile& source, NoExtReaderState& state, ReadMove& out) {
  out = ReadMove{};
  for (;;) {
    std::string pair = source.Read(2);
    if (pair.size() < 2) return ReadResult::End;
    auto first = static_cast<unsigned char>(pair[0]);
    auto second = static_cast<unsigned char>(pair[1]);
    if (first == kControl) {
      if (second == kEndCode) return ReadResult::End;
      if (second == kJumpCode) ++state.jumps;
      if (second == kCode23Code) ++state.code23Changes;
      if (second >= kFirstNeedleCode && second <= kLastNeedleCode) ++state.colourChanges;
      // Control pairs with other codes are passed over without effect.
      continue;
    }
    out.dy = NoExtMoveOfCode(first);
    out.dx = NoExtMoveOfCode(second);
    // One move spends one count, jumps first. After FF 09, FF 01 and two moves, the first move is
    // the jump and the second the colour change.
    if (state.jumps > 0) {
      --state.jumps;
      out.type = kJump;
    } else if (state.colourChanges > 0) {
      --state.colourChanges;
      out.type = kColourChange;
      out.newBlocks = 1;
    } else if (state.code23Changes > 0) {
      --state.code23Changes;
      out.type = kCode23Change;
    }
    return ReadResult::Record;
  }
}

namespace {

constexpr int kNoExtSourceStart = 358;   // where an extensionless design's records start
constexpr int kNoExtLeadingBlanks = 357;  // then one byte 01, before any other header

struct NoExtScratch : FormatScratch {
  NoExtWriterState writer;
  NoExtReaderState reader;
};

// The frame writes the header blanks and starts the source at its records.
class NoExtFormat : public FormatSteps {
 public:
  const char* Name() const override { return "   "; }
  std::string BareNameExtension() const override { return "."; }

  // The records start at one place whatever the destination, which gets a
  // blank header.
  bool SetUpBareSource(Conversion& c) const override {
    c.dest.Write(std::string(kBlankHeaderSize, ' '));
    c.source.Seek(kNoExtSourceStart);
    return true;
  }

  void WriteLeadingBytes(Conversion& c) const override {
    c.dest.Write(std::string(kNoExtLeadingBlanks, ' ') + '\x01');
  }

  ReadOutcome ReadRecord(Conversion& c) const override {
    ReadMove move;
    return TakeRead(c, ReadNoExtRecord(c.source, c.Scratch<NoExtScratch>().reader, move), move);
  }

  void EncodeRecord(Conversion& c) const override {
    c.dest.Write(EncodeNoExtRecord(c.recordType, c.deltaX, c.deltaY, c.Scratch<NoExtScratch>().writer));
  }

  // The size is passed because the end bytes include NULs, and a plain conversion would stop after
  // FF 18.
  void WriteEndRecord(Conversion& c) const override { c.dest.Write(std::string(kNoExtEnd, kNoExtEndSize)); }

  void WriteTrailer(Conversion& c) const override { c.dest.WriteAt(0, NoExtTextBlock(c.stitchCount)); }
};

}  // namespace

const FormatSteps& NoExtSteps() {
  static const NoExtFormat steps;
  return steps;
}

}  // namespace engine::formats
