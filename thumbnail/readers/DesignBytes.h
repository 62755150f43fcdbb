#pragma once
// Checked reads of a design file held in memory. Offsets are 64-bit, so that
// sums of values read from the file never wrap; a read that does not lie
// wholly inside the file throws BadDesignFile, which the reader frame turns
// into kThumbUnreadable.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

namespace thumb {

struct BadDesignFile : std::runtime_error {
  BadDesignFile() : std::runtime_error("design file structure lies outside the file") {}
};

// The leading decimal number of a header text, as the runtime reads it
// (truncated toward zero); a number outside 32 bits throws BadDesignFile.
int32_t LeadingNumber(const std::string& text);

class DesignBytes {
 public:
  explicit DesignBytes(const std::string& bytes) : bytes_(bytes) {}
  int64_t Size() const { return static_cast<int64_t>(bytes_.size()); }
  // True when `count` bytes from `at` lie inside the file.
  bool Has(int64_t at, int64_t count) const {
    return at >= 0 && count >= 0 && at <= Size() && count <= Size() - at;
  }
  void Require(int64_t at, int64_t count) const {
    if (!Has(at, count)) throw BadDesignFile();
  }
  // Whether the bytes at `at` equal `marker` (false when they lie outside).
  bool Matches(int64_t at, const char* marker, int64_t count) const;

  uint8_t U8(int64_t at) const;
  int8_t S8(int64_t at) const { return static_cast<int8_t>(U8(at)); }
  uint16_t U16(int64_t at) const;
  int16_t S16(int64_t at) const { return static_cast<int16_t>(U16(at)); }
  uint32_t U24(int64_t at) const;
  uint32_t U32(int64_t at) const;
  int32_t S32(int64_t at) const { return static_cast<int32_t>(U32(at)); }
  // Big-endian forms.
  uint16_t U16Be(int64_t at) const;
  int16_t S16Be(int64_t at) const { return static_cast<int16_t>(U16Be(at)); }
  uint32_t U24Be(int64_t at) const;
  uint32_t U32Be(int64_t at) const;
  int32_t S32Be(int64_t at) const { return static_cast<int32_t>(U32Be(at)); }
  // `count` bytes from `at` as a text.
  std::string Slice(int64_t at, int64_t count) const;

 private:
  uint8_t Raw(int64_t at) const { return static_cast<uint8_t>(bytes_[static_cast<size_t>(at)]); }
  uint32_t Little(int64_t at, int width) const;
  uint32_t Big(int64_t at, int width) const;
  const std::string& bytes_;
};

}  // namespace thumb
