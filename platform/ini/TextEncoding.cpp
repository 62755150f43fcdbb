/*
 * Converts text between UTF-8, Windows-1252 and UTF-16, and recognises a file's form by its
 * byte-order mark. DecodeText strips the mark and turns UTF-16 into UTF-8; EncodeText goes the
 * other way from the form DecodeText reported, so a caller can change the text in between and keep
 * the file's form. Bytes without a mark pass through both unchanged and may still be Windows-1252,
 * which is why callers apply AsUtf8 to the pieces they need.
 */
#include "TextEncoding.h"

#include <cstdint>
#include <string_view>

namespace ini {
namespace {

// Code points of the bytes 0x80 to 0x9F; the rest of the page equals Latin-1.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Puts the lowest six bits in the last byte and works upwards: U+00E9 gives C3 A9, U+20AC gives E2
// 82 AC. The caller must pass no surrogate and nothing above U+10FFFF, since neither is checked.
void AppendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";
constexpr char32_t kReplacement = 0xFFFD;

// Needs two bytes from `at`. The bytes 41 00 give 0x0041 in little-endian order and 0x4100 in
// big-endian order.
char16_t Unit16(std::string_view bytes, size_t at, bool bigEndian) {
  auto lo = static_cast<uint8_t>(bytes[at + (bigEndian ? 1 : 0)]);
  auto hi = static_cast<uint8_t>(bytes[at + (bigEndian ? 0 : 1)]);
  return static_cast<char16_t>(lo | (hi << 8));
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  size_t i = 0;
  while (i + 1 < bytes.size()) {
    char16_t unit = Unit16(bytes, i, bigEndian);
    i += 2;
    if (unit >= 0xD800 && unit <= 0xDBFF && i + 1 < bytes.size()) {
      char16_t low = Unit16(bytes, i, bigEndian);
      if (low >= 0xDC00 && low <= 0xDFFF) {
        i += 2;
        // Each half carries ten bits: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600.
        AppendUtf8(out, 0x10000 + ((static_cast<char32_t>(unit) - 0xD800) << 10) + (low - 0xDC00));
        continue;
      }
    }
    // Only the unpaired half itself is replaced. The unit after it has not been consumed and is
    // read on its own in the next round.
    AppendUtf8(out, unit >= 0xD800 && unit <= 0xDFFF ? kReplacement : unit);
  }
  if (i < bytes.size()) AppendUtf8(out, kReplacement);
  return out;
}

// The code point at `i` of valid UTF-8, moving `i` past it.
char32_t NextCodePoint(std::string_view utf8, size_t& i) {
  auto b = static_cast<uint8_t>(utf8[i++]);
  if (b < 0x80) return b;
  size_t extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : 1;
  // The mask drops the length bits of the lead byte: 0x1F, 0x0F or 0x07 for one, two or three
  // bytes to follow.
  char32_t code = b & (0x3F >> extra);
  for (size_t k = 0; k < extra && i < utf8.size(); ++k) code = (code << 6) | (static_cast<uint8_t>(utf8[i++]) & 0x3F);
  return code;
}

void AppendUnit16(std::string& out, char16_t unit, bool bigEndian) {
  char lo = static_cast<char>(unit & 0xFF), hi = static_cast<char>(unit >> 8);
  out += bigEndian ? hi : lo;
  out += bigEndian ? lo : hi;
}

std::string Utf8ToUtf16(std::string_view text, bool bigEndian) {
  // NextCodePoint relies on valid UTF-8. The choice is made for the whole text, so one invalid
  // byte has all of it read as Windows-1252, and valid multi-byte characters elsewhere in it would
  // come out changed.
  const std::string utf8 = AsUtf8(text);
  std::string out;
  out.reserve(utf8.size() * 2);
  for (size_t i = 0; i < utf8.size();) {
    char32_t code = NextCodePoint(utf8, i);
    if (code >= 0x10000) {
      // The reverse of the pairing above: U+1F600 leaves 0xF600, whose upper ten bits 0x3D give
      // D83D and lower ten bits 0x200 give DE00.
      code -= 0x10000;
      AppendUnit16(out, static_cast<char16_t>(0xD800 + (code >> 10)), bigEndian);
      AppendUnit16(out, static_cast<char16_t>(0xDC00 + (code & 0x3FF)), bigEndian);
    } else {
      AppendUnit16(out, static_cast<char16_t>(code), bigEndian);
    }
  }
  return out;
}

}  // namespace

bool IsValidUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    uint8_t b = static_cast<uint8_t>(bytes[i]);
    size_t extra;
    char32_t code;
    if (b < 0x80) {
      ++i;
      continue;
    } else if ((b & 0xE0) == 0xC0) {
      extra = 1, code = b & 0x1F;
    } else if ((b & 0xF0) == 0xE0) {
      extra = 2, code = b & 0x0F;
    } else if ((b & 0xF8) == 0xF0) {
      extra = 3, code = b & 0x07;
    } else {
      return false;
    }
    // i + extra is the index of the sequence's last byte, so it must lie inside the text before
    // the loop reads it.
    if (i + extra >= bytes.size()) return false;  // cut off at the end
    for (size_t k = 1; k <= extra; ++k) {
      uint8_t c = static_cast<uint8_t>(bytes[i + k]);
      if ((c & 0xC0) != 0x80) return false;
      code = (code << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past the last code point are not UTF-8.
    static constexpr char32_t kLeast[4] = {0, 0x80, 0x800, 0x10000};
    // C1 81 would decode to 0x41, which fits in one byte; being below the least value for two
    // bytes, it is refused.
    if (code < kLeast[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return false;
    i += extra + 1;
  }
  return true;
}

std::string Windows1252ToUtf8(std::string_view bytes) {
  std::string out;
  // The reserve is only an estimate: a byte can grow to two or three, as 0x80 does, becoming
  // U+20AC.
  out.reserve(bytes.size() + bytes.size() / 2);
  for (char c : bytes) {
    uint8_t b = static_cast<uint8_t>(c);
    if (b >= 0x80 && b < 0xA0) AppendUtf8(out, kHighControls[b - 0x80]);
    else AppendUtf8(out, b);
  }
  return out;
}

std::string AsUtf8(std::string_view bytes) {
  return IsValidUtf8(bytes) ? std::string(bytes) : Windows1252ToUtf8(bytes);
}

DecodedText DecodeText(std::string_view bytes) {
  auto startsWith = [&](std::string_view mark) { return bytes.substr(0, mark.size()) == mark; };
  if (startsWith(kUtf8Mark)) return {TextForm::Utf8Bom, std::string(bytes.substr(kUtf8Mark.size()))};
  if (startsWith(kUtf16LeMark)) return {TextForm::Utf16Le, Utf16ToUtf8(bytes.substr(2), false)};
  if (startsWith(kUtf16BeMark)) return {TextForm::Utf16Be, Utf16ToUtf8(bytes.substr(2), true)};
  return {TextForm::Bytes, std::string(bytes)};
}

std::string EncodeText(std::string_view text, TextForm form) {
  switch (form) {
    case TextForm::Utf8Bom: return std::string(kUtf8Mark) + std::string(text);
    case TextForm::Utf16Le: return std::string(kUtf16LeMark) + Utf8ToUtf16(text, false);
    case TextForm::Utf16Be: return std::string(kUtf16BeMark) + Utf8ToUtf16(text, true);
    case TextForm::Bytes: break;
  }
  return std::string(text);
}

}  // namespace ini
