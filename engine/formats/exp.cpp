/*
 * Turns moves into two-byte EXP pairs and back, with any control pair placed ahead of its move.
 * Both codecs work without the Conversion, and the ExpFormat class at the end ties them to its
 * source, destination and pending flags. The reader gathers state across control pairs until a
 * move pair completes the record.
 */
#include "exp.h"

#include "BinaryFile.h"
#include "FormatSteps.h"
#include "ModuleState.h"
#include "MoveBytes.h"

namespace engine::formats {

namespace {

constexpr unsigned char kControl = 0x80;
constexpr char kColourChangePair[] = "\x80\x01";
constexpr char kJumpPair[] = "\x80\x04";
constexpr char kDroppedPairMark[] = "\x80\x80";

bool IsColourChangeCode(unsigned char code) { return code == 1 || code == 3 || code == 5 || code == 7 || code == 9; }
bool IsJumpCode(unsigned char code) { return code == 2 || code == 4 || code == 6; }

}  // namespace

std::string EncodeExpRecord(int type, long dx, long dy, bool splitPending, bool& trimPending) {
  // A pending split outranks the type, so even a colour change goes out as a jump here.
  if (splitPending) type = kJump;
  std::string out;
  if (IsColourChangeType(type)) {
    // This branch leaves trimPending set, so the trim waits for a later record that is neither a
    // colour change nor kDstFlag40.
    out.append(kColourChangePair, 2);
  } else if (type == kDstFlag40) {
    out.append(kDroppedPairMark, 2);
  } else if (trimPending || type == kJump) {
    trimPending = false;
    out.append(kJumpPair, 2);
  }
  return out + MovePair(dx, dy);
}

ReadResult ReadExpRecord(rt::BinaryFile& source, ReadMove& out) {
  out = ReadMove{};
  bool dropNext = false;
  for (;;) {
    std::string pair = source.Read(2);
    // A lone last byte, or control pairs with no move after them, yield no record.
    if (pair.size() < 2) return ReadResult::End;
    // Skipped unexamined, even if it looks like a control pair; type and newBlocks gathered
    // earlier stay.
    if (dropNext) {
      dropNext = false;
      continue;
    }
    auto first = static_cast<unsigned char>(pair[0]);
    auto second = static_cast<unsigned char>(pair[1]);
    if (first == kControl && second == kControl) {
      dropNext = true;
    } else if (first == kControl && IsColourChangeCode(second)) {
      out.type = kColourChange;
      // Counted apart from the type, which a later pair may replace: 80 01 80 04 05 03 gives one
      // jump of 5, 3 with newBlocks 1.
      ++out.newBlocks;
    } else if (first == kControl && IsJumpCode(second)) {
      out.type = kJump;
    } else {
      out.dx = SignedOf(pair[0]);
      out.dy = SignedOf(pair[1]);
      return ReadResult::Record;
    }
  }
}

namespace {

class ExpFormat : public FormatSteps {
 public:
  const char* Name() const override { return "EXP"; }
  bool GetsColourOverrideFile() const override { return true; }
  // Under a wrapper source's records EXP output has no header at all.
  void WriteHeaderForWrappedSource(Conversion&) const override {}

  ReadOutcome ReadRecord(Conversion& c) const override {
    ReadMove move;
    return TakeRead(c, ReadExpRecord(c.source, move), move);
  }

  void EncodeRecord(Conversion& c) const override {
    c.dest.Write(EncodeExpRecord(c.recordType, c.deltaX, c.deltaY, c.splitPending != 0, c.trimPending));
  }
};

}  // namespace

const FormatSteps& ExpSteps() {
  static const ExpFormat steps;
  return steps;
}

}  // namespace engine::formats
