#include "pec.h"

#include <algorithm>
#include <cstdlib>

#include "Numbers.h"
#include "RuntimeError.h"

namespace engine::pec {

namespace {

constexpr int kFirstStartLimit = 800;  // a first stitch beyond this starts halfway there

bool FitsLong(long v) { return v >= kLongMin && v <= kLongMax; }
long ClampLong(long v) { return std::clamp<long>(v, kLongMin, kLongMax); }

// Jumps by the largest long forms until what is left of (x, y) fits one.
void JumpUntilLongFits(long& x, long& y, std::string& out) {
  while (!FitsLong(x) || !FitsLong(y)) {
    const long px = ClampLong(x), py = ClampLong(y);
    AppendValue(out, px, kJumpFlag);
    AppendValue(out, py, kJumpFlag);
    x -= px;
    y -= py;
  }
}

}  // namespace

void AppendValue(std::string& out, long value, unsigned char flags) {
  if (flags == 0 && value >= kShortMin && value <= kShortMax) {
    out += static_cast<char>(value & 0x7F);
    return;
  }
  if (!FitsLong(value)) rt::Raise(rt::kInvalidArgument);
  const unsigned v = static_cast<unsigned>(value) & 0xFFF;
  const char bytes[] = {static_cast<char>(kLongForm | flags | (v >> 8)), static_cast<char>(v & 0xFF)};
  out.append(bytes, sizeof bytes);
}

std::string EncodeValue(long value, unsigned char flags) {
  std::string out;
  AppendValue(out, value, flags);
  return out;
}

// A jump beyond the 12-bit range goes out as a chain of jumps that ends at the
// same place, so no coordinate wraps.
void StitchWriter::Jump(long x, long y, std::string& out) {
  JumpUntilLongFits(x, y, out);
  AppendValue(out, x, kJumpFlag);
  AppendValue(out, y, kJumpFlag);
}

// A stitch too long for one long form is reached by jumps, and only its last
// piece is sewn.
void StitchWriter::Stitch(long x, long y, std::string& out) {
  JumpUntilLongFits(x, y, out);
  AppendValue(out, x);
  AppendValue(out, y);
}

void StitchWriter::ColourMark(std::string& out) {
  const char bytes[] = {static_cast<char>(kColourChangeLead), static_cast<char>(kColourChangeMark),
                        static_cast<char>(colourByte_)};
  out.append(bytes, sizeof bytes);
  colourByte_ = colourByte_ == 2 ? 1 : 2;
}

void StitchWriter::Fold(long x, long y) {
  sumX_ += x;
  sumY_ += y;
  pending_ = true;
}

// The pending jumps and this move as one jump, a deferred colour change, then,
// when the move is a stitch's, the needle down where the jump ends. A jump
// that only ends a long travel brings no needle down.
void StitchWriter::FlushWith(long x, long y, bool landsOnStitch, std::string& out) {
  Jump(sumX_ + x, sumY_ + y, out);
  if (colourDeferred_) ColourMark(out);
  colourDeferred_ = false;
  pending_ = false;
  sumX_ = 0;
  sumY_ = 0;
  if (landsOnStitch) out.append(2, '\0');
}

// Before anything is written, jumps only move the start, and the first stitch
// becomes the start point of the stitch header. The stitch data then begins
// with a record that ends on that stitch (a move of nothing, or the jump from
// a start halfway there): readers take the first record for the move to the
// first stitch, so the stitch after it is read as a stitch, not swallowed.
bool StitchWriter::First(const Record& r, std::string& out) {
  if (r.kind == PecKind::Jump) return true;
  started_ = true;
  if (r.kind == PecKind::ColourChange) return false;
  if (r.posX > kFirstStartLimit || r.posY > kFirstStartLimit) {
    startX_ = static_cast<int32_t>(rt::Fix(r.posX / 2));
    startY_ = static_cast<int32_t>(rt::Fix(r.posY / 2));
    Jump(static_cast<long>(r.posX) - startX_, static_cast<long>(r.posY) - startY_, out);
    return true;
  }
  startX_ = rt::CLng(r.posX);
  startY_ = rt::CLng(r.posY);
  out.append(2, '\0');
  return true;
}

StitchWriter::Output StitchWriter::Write(const Record& r) {
  Output out;
  out.droppedColourChange = Append(r, out.bytes);
  return out;
}

bool StitchWriter::Append(const Record& r, std::string& out) {
  const size_t before = out.size();
  const long x = r.deltaX, y = -r.deltaY;  // PEC Y grows downwards
  const bool colourChange = r.kind == PecKind::ColourChange;
  if (colourChange && lastWasColourChange_) {
    // Two changes in a row start one block; the second one's move still counts.
    if (x != 0 || y != 0) Fold(x, y);
    return true;
  }
  lastWasColourChange_ = colourChange;
  bool handled = false;
  if (!started_) handled = First(r, out);
  if (!handled) {
    if (colourChange && r.code23) out.append(2, '\0');
    switch (r.kind) {
      case PecKind::Jump:
        if (std::labs(sumX_ + x) < kFoldLimit && std::labs(sumY_ + y) < kFoldLimit)
          Fold(x, y);
        else
          FlushWith(x, y, false, out);
        break;
      case PecKind::ColourChange:
        if (pending_) {
          Fold(x, y);
          colourDeferred_ = true;
        } else {
          Stitch(x, y, out);
          ColourMark(out);
        }
        break;
      case PecKind::Stitch:
        if (pending_) FlushWith(x, y, true, out);
        else Stitch(x, y, out);
        break;
    }
  }
  byteCount_ += static_cast<int64_t>(out.size() - before);
  return false;
}

int StitchReader::Next() {
  const int b = next_();
  if (b >= 0) ++read_;
  return b;
}

StitchReader::Value StitchReader::ReadValue(long& value, bool& jump) {
  const int b = Next();
  if (b < 0) return Value::End;
  if (b <= 0x3F) {
    value = b;
    return Value::Number;
  }
  if (b <= 0x7F) {
    value = b - 128;
    return Value::Number;
  }
  if (b <= 0xAF) {
    const int low = Next();
    if (low < 0) return Value::End;
    long v = ((b & 0x0F) << 8) | low;
    value = v >= 2048 ? v - 4096 : v;
    if (b >= 0x90) jump = true;
    return Value::Number;
  }
  if (b == kColourChangeLead) {
    const int mark = Next();
    if (mark < 0) return Value::End;
    if (mark != kColourChangeMark) return Value::Skip;
    return Next() < 0 ? Value::End : Value::ColourChange;
  }
  return Value::Skip;
}

// FE B0 and its byte are a colour change without move: the record after it is
// read on its own. A record is a jump only when it carries the jump or trim
// flag of the long form (some writers begin with a plain stitch).
bool StitchReader::Read(Record& record) {
  for (;;) {
    if (read_ >= limit_) return false;
    bool jump = false;
    long x = 0, y = 0;
    Value v;
    while ((v = ReadValue(x, jump)) == Value::Skip) {
    }
    if (v == Value::Number) v = ReadValue(y, jump);
    if (v == Value::End) return false;
    if (v == Value::ColourChange) {
      record = Record{};
      record.kind = PecKind::ColourChange;
      return true;
    }
    if (v != Value::Number) continue;  // a stray byte in place of Y: the record starts again
    record.kind = jump ? PecKind::Jump : PecKind::Stitch;
    record.deltaX = x;
    record.deltaY = -y;
    return true;
  }
}

}  // namespace engine::pec
