/*
 * Reads and writes two-byte pairs in which a control pair modifies the move after it. ReadRecord
 * folds control pairs into the record until a move arrives. RecordEncoder withholds jumps across
 * calls and adjusts the caller's stitch count, so one encoder must serve consecutive records.
 */
#include "TwoByteRecords.h"

namespace engine::jef {

namespace {

constexpr int16_t kJumpType = 1;
constexpr int16_t kColourChangeType = 2;

std::string Control(unsigned char code) { return {static_cast<char>(kControl), static_cast<char>(code)}; }

int16_t Signed(int b) { return static_cast<int16_t>(b > 127 ? b - 256 : b); }

}  // namespace

std::string MoveBytes(int16_t deltaX, int16_t deltaY) {
  return {static_cast<char>(deltaX & 0xFF), static_cast<char>(deltaY & 0xFF)};
}

bool ReadRecord(const std::function<int()>& nextByte, Record& record) {
  record = Record{};
  for (;;) {
    const int a = nextByte();
    const int b = a < 0 ? -1 : nextByte();
    if (b < 0) return false;
    if (a != kControl) {
      record.deltaX = Signed(a);
      record.deltaY = Signed(b);
      return true;
    }
    if (b == kJumpCode) {
      record.type = kJumpType;
    } else if (b == kColourChangeCode) {
      record.type = kColourChangeType;
      // Several control pairs may precede one move: 80 01 80 02 05 FB gives a jump of (5, -5) with
      // one colour change.
      ++record.colourChanges;
    } else if (b == kEndCode) {
      return false;
    } else {
      record.deltaX = a;  // an unknown control pair is itself a move, both bytes unsigned
      record.deltaY = static_cast<int16_t>(b);
      return true;
    }
  }
}

RecordEncoder::Output RecordEncoder::Encode(int16_t recordType, int16_t deltaX, int16_t deltaY,
                                            bool qepSource, bool& trimPending, int32_t& stitchCount) {
  Output out;
  const std::string move = MoveBytes(deltaX, deltaY);
  if (recordType == kJumpType) {
    gathered_ += Control(kJumpCode) + move;
    // A withheld jump takes 1 off the count now; the flush below adds 2 for its four bytes.
    --stitchCount;
    out.done = true;
    return out;
  }
  if (!gathered_.empty()) {
    out.bytes = gathered_;
    stitchCount += static_cast<int32_t>(gathered_.size() / 2);
    gathered_.clear();
  }
  if (recordType == kColourChangeType) {
    ++stitchCount;
    if (qepSource) {
      // Three pairs are written here; for other sources only the control pair is, and done stays
      // false because the move bytes are still due.
      ++stitchCount;
      out.bytes += move + Control(kColourChangeCode) + std::string(2, '\0');
      out.done = true;
    } else {
      out.bytes += Control(kColourChangeCode);
    }
    return out;
  }
  if (trimPending) {
    trimPending = false;
    --stitchCount;
    out.done = true;
  }
  return out;
}

}  // namespace engine::jef
