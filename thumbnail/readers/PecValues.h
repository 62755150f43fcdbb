#pragma once
// The compact stitch coding of a PEC part: each move is an X value then a Y
// value of one or two bytes.
#include <cstdint>

#include "DesignBytes.h"

namespace thumb {

// The value of a long-form pair: 12 bits, negative when bit 0x08 of v is set.
int32_t PecLongValue(uint8_t v, uint8_t w);

struct PecMove {
  int32_t dx = 0, dy = 0;
};

// Reads the stitch bytes of a PEC part from `at`. Every read lies inside the
// file (a value cut off by the end throws BadDesignFile).
class PecReader {
 public:
  PecReader(const DesignBytes& file, int64_t at) : file_(file), at_(at) {}
  int64_t Position() const { return at_; }
  // Bytes passed over that take nothing of the stitch budget.
  int64_t Saved() const { return saved_; }
  // The start position: one byte, or two read as 12 bits without a sign.
  int32_t StartValue();
  // FE B0: a colour change.
  bool AtColourChange() const;
  void Skip(int64_t count, int64_t saved) {
    at_ += count;
    saved_ += saved;
  }
  PecMove Move();

 private:
  int32_t Value(int32_t& previous, bool isX);
  const DesignBytes& file_;
  int64_t at_;
  int64_t saved_ = 0;
  int32_t previousX_ = 0, previousY_ = 0;
};

}  // namespace thumb
