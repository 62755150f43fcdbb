/*
 * Decodes moves value by value, the range of the first byte choosing a short value, a long pair or
 * a repeat. Each axis remembers its last value for the repeats, so moves must be read in file
 * order.
 */
#include "PecValues.h"

namespace thumb {
namespace {

constexpr uint8_t kLongForm = 0x80;
constexpr uint8_t kLongNegative = 0x08;
constexpr uint8_t kFirstRepeatByte = 0xB0;  // 0xB0 and above repeat the last move
constexpr uint8_t kShortNegative = 0x40;
constexpr uint8_t kColourChangeFirst = 0xFE, kColourChangeSecond = 0xB0;
constexpr int32_t kTwelveBits = 4096;

}  // namespace

int32_t PecLongValue(uint8_t v, uint8_t w) {
  // 0x8F 0xFF gives 15 * 256 + 255 = 4095, less 4096 is -1.
  int32_t value = (v & 0x0F) * 256 + w;
  return (v & kLongNegative) ? value - kTwelveBits : value;
}

int32_t PecReader::StartValue() {
  uint8_t v = file_.U8(at_++);
  if (v & kLongForm) return (v & 0x0F) * 256 + file_.U8(at_++);
  return v < kShortNegative ? v : v - 0x80;
}

bool PecReader::AtColourChange() const {
  // An FE that is the last byte of the file is no colour change and must not cause a read past it.
  return file_.U8(at_) == kColourChangeFirst && file_.Has(at_ + 1, 1) &&
         file_.U8(at_ + 1) == kColourChangeSecond;
}

int32_t PecReader::Value(int32_t& previous, bool isX) {
  uint8_t v = file_.U8(at_);
  if (v < kShortNegative) {
    ++at_;
    return previous = v;
  }
  if (v < kLongForm) {
    ++at_;
    // 0x40 gives -64 and 0x7F gives -1.
    return previous = v - 0x80;
  }
  if (v < kFirstRepeatByte) {
    previous = PecLongValue(v, file_.U8(at_ + 1));
    at_ += 2;
    return previous;
  }
  // FE as an X value takes the byte after it along.
  at_ += (isX && v == kColourChangeFirst) ? 2 : 1;
  return previous;
}

PecMove PecReader::Move() {
  PecMove move;
  move.dx = Value(previousX_, true);
  move.dy = Value(previousY_, false);
  return move;
}

}  // namespace thumb
