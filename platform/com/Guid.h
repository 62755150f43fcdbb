#pragma once
// A 128-bit class, interface or library identifier, written in its registry
// form "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}". Identifiers are constants made
// at compile time from that text, so a library holding them runs no start-up code.
#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace com {

struct Guid {
  std::array<uint8_t, 16> bytes{};  // in the order the text shows them

  // Parses the registry form; an ill-formed text gives the nil identifier at
  // compile time (a constant written wrongly is caught by the tests).
  static constexpr Guid FromText(std::string_view text) {
    return Parse(text).value_or(Guid{});
  }
  static constexpr std::optional<Guid> Parse(std::string_view text) {
    constexpr std::string_view kShape = "{xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx}";
    if (text.size() != kShape.size()) return std::nullopt;
    Guid g;
    int nibble = 0;
    for (size_t i = 0; i < text.size(); ++i) {
      if (kShape[i] != 'x') {
        if (text[i] != kShape[i]) return std::nullopt;
        continue;
      }
      int v = HexValue(text[i]);
      if (v < 0) return std::nullopt;
      g.bytes[nibble / 2] = static_cast<uint8_t>(g.bytes[nibble / 2] * 16 + v);
      ++nibble;
    }
    return g;
  }
  std::string Text() const;  // upper-case registry form
  bool IsNil() const { return *this == Guid{}; }

  friend constexpr bool operator==(const Guid&, const Guid&) = default;
  friend constexpr auto operator<=>(const Guid&, const Guid&) = default;

 private:
  static constexpr int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
};

}  // namespace com
