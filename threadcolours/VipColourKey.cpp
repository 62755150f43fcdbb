/*
 * Turns the key's hexadecimal text into bytes at compile time and publishes them as a fixed-size
 * span, so that no parsing is needed at run time.
 */
#include "VipColourKey.h"

#include <array>

namespace threads {

namespace {

// Expects only 0 to 9 and upper-case A to F; F gives 15.
constexpr uint8_t HexDigit(char c) { return static_cast<uint8_t>(c <= '9' ? c - '0' : c - 'A' + 10); }

constexpr std::array<uint8_t, kVipColourKeyLength> KeyBytes() {
  std::array<uint8_t, kVipColourKeyLength> bytes{};
  for (size_t i = 0; i < kVipColourKeyLength; ++i)
    bytes[i] = static_cast<uint8_t>(HexDigit(kVipColourKeyText[2 * i]) * 16 + HexDigit(kVipColourKeyText[2 * i + 1]));
  return bytes;
}

constexpr std::array<uint8_t, kVipColourKeyLength> kKeyBytes = KeyBytes();

}  // namespace

const std::span<const uint8_t, kVipColourKeySize> VipColourKey{kKeyBytes};

}  // namespace threads
