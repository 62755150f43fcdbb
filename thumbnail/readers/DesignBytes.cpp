/*
 * Turns raw design bytes into numbers and text, checking the whole range before touching a byte.
 * The fixed-width readers go through Little or Big, which call Require once and then read
 * unchecked with Raw.
 */
#include "DesignBytes.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "Numbers.h"

namespace thumb {

int32_t LeadingNumber(const std::string& text) {
  double value = std::trunc(rt::Val(text));
  // The test is negated so that NaN, which fails every comparison, throws too; the cast below is
  // then always in range.
  if (!(value >= std::numeric_limits<int32_t>::min() && value <= std::numeric_limits<int32_t>::max()))
    throw BadDesignFile();
  return static_cast<int32_t>(value);
}

// Uses Has, not Require, so probing a short file for a marker gives false instead of throwing.
bool DesignBytes::Matches(int64_t at, const char* marker, int64_t count) const {
  return Has(at, count) && std::memcmp(bytes_.data() + at, marker, static_cast<size_t>(count)) == 0;
}

uint8_t DesignBytes::U8(int64_t at) const {
  Require(at, 1);
  return Raw(at);
}

uint32_t DesignBytes::Little(int64_t at, int width) const {
  Require(at, width);
  uint32_t value = 0;
  // Starts at the last byte, the most significant: bytes 34 12 give 0x1234.
  for (int i = width - 1; i >= 0; --i) value = (value << 8) | Raw(at + i);
  return value;
}

uint32_t DesignBytes::Big(int64_t at, int width) const {
  Require(at, width);
  uint32_t value = 0;
  // Starts at the first byte: the same 34 12 give 0x3412.
  for (int i = 0; i < width; ++i) value = (value << 8) | Raw(at + i);
  return value;
}

uint16_t DesignBytes::U16(int64_t at) const { return static_cast<uint16_t>(Little(at, 2)); }
uint32_t DesignBytes::U24(int64_t at) const { return Little(at, 3); }
uint32_t DesignBytes::U32(int64_t at) const { return Little(at, 4); }
uint16_t DesignBytes::U16Be(int64_t at) const { return static_cast<uint16_t>(Big(at, 2)); }
uint32_t DesignBytes::U24Be(int64_t at) const { return Big(at, 3); }
uint32_t DesignBytes::U32Be(int64_t at) const { return Big(at, 4); }

// Returns a copy; a count of 0 is valid even at the very end of the file.
std::string DesignBytes::Slice(int64_t at, int64_t count) const {
  Require(at, count);
  return bytes_.substr(static_cast<size_t>(at), static_cast<size_t>(count));
}

}  // namespace thumb
