// VIP: the shared HUS/VIP container with a scrambled RGB colour table.
#include <array>

#include "../ThreadColours.h"
#include "HusVipDesign.h"
#include "Readers.h"
#include "VipColourKey.h"

namespace thumb {
namespace {

// Turns the scrambled colour table into plain bytes, expands the shared sections, and passes
// ReadHusVipBlocks rules for which attributes draw and which colour a block takes. The builder is
// first touched after both steps, so an early return leaves its figures alone.
constexpr size_t kVipHeaderBytes = 46;
constexpr int64_t kColourCountAt = 8;  // 16-bit
constexpr int64_t kColourTableAt = 46;  // R, G, B, unused a colour, scrambled
constexpr int64_t kColourEntryBytes = 4;
constexpr uint8_t kDrawnAttributes[] = {0x80, 0x81, 0x84, 0x88, 0x90};
constexpr int64_t kOpeningChangeStitches = 3;

// The engine's key and one byte more: the index runs 0 to 400, then 1 to 400.
constexpr size_t kDescrambleTableSize = threads::kVipColourKeySize + 1;
constexpr uint8_t kDescrambleExtraByte = 0x00;

std::array<uint8_t, kDescrambleTableSize> DescrambleTable() {
  std::array<uint8_t, kDescrambleTableSize> table{};
  std::copy(threads::VipColourKey.begin(), threads::VipColourKey.end(), table.begin());
  table[threads::kVipColourKeySize] = kDescrambleExtraByte;
  return table;
}

bool Draws(uint8_t attribute) {
  // Whole values are compared, not bits: 0x82 does not draw although its top bit is set.
  for (uint8_t a : kDrawnAttributes)
    if (attribute == a) return true;
  return false;
}

}  // namespace

std::string UnscrambleVipColourTable(const std::string& scrambled) {
  const auto table = DescrambleTable();
  std::string plain(scrambled.size(), '\0');
  size_t j = 0;
  uint8_t previous = 0;
  for (size_t k = 0; k < scrambled.size(); ++k) {
    auto s = static_cast<uint8_t>(scrambled[k]);
    // The feedback is the previous scrambled byte, not the plain one, so the bytes must be handled
    // in order from the first.
    plain[k] = static_cast<char>(s ^ table[j] ^ previous);
    previous = s;
    // Element 0 serves the first byte alone: byte 400 uses table[400], byte 401 uses table[1].
    j = j + 1 < kDescrambleTableSize ? j + 1 : 1;
  }
  return plain;
}

int32_t ReadVip(const std::string& path, DesignBuilder& out) {
  std::string bytes;
  if (int32_t r = ReadDesignBytes(path, kVipHeaderBytes, bytes); r != kThumbLoaded) return r;
  DesignBytes file(bytes);
  const int32_t colourCount = file.U16(kColourCountAt);
  const std::string colours =
      UnscrambleVipColourTable(file.Slice(kColourTableAt, kColourEntryBytes * colourCount));
  HusVipSections sections = ExpandHusVipSections(file);
  out.ResetFigures();
  auto entry = [&](int32_t k) {
    size_t at = static_cast<size_t>(kColourEntryBytes) * static_cast<size_t>(k);
    // The fourth byte of an entry is not needed. With two colours the table has 8 bytes, so k = 2
    // gives 8 + 3 > 8 and falls back to PecThreadColour(3).
    if (at + 3 > colours.size()) return PecThreadColour(k + 1);
    auto byte = [&](size_t i) { return static_cast<uint8_t>(colours[at + i]); };
    return Rgb(byte(0), byte(1), byte(2));
  };
  HusVipRules rules;
  rules.draws = Draws;
  rules.openingChangeStitches = kOpeningChangeStitches;
  // Captures entry by reference, and entry refers to colours, so these rules must not be used
  // after ReadVip returns.
  rules.colour = [&](int32_t changes, int32_t) { return entry(changes); };
  ReadHusVipBlocks(file, sections, rules, out);
  return kThumbLoaded;
}

}  // namespace thumb
