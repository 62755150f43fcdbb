/*
 * Reads numbers from text and writes them with fixed decimals. Val hands prefixed literals to
 * ReadRadix and otherwise gathers the usable characters into a string before converting it;
 * FormatFixed does its own rounding first, so snprintf prints an already rounded value.
 */
#include "Numbers.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <limits>

#include "RuntimeError.h"

namespace rt {

void RaiseOverflow() { Raise(kOverflow); }

double RoundHalfAway(double value) { return std::round(value); }

namespace {

bool IsSkippable(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Starts just after the prefix and stops at the first character that is no digit of the radix; no
// digits give 0. "&HFFFF" is 65535 - 65536 = -1, while "&H10000" stays 65536.
double ReadRadix(const std::string& t, size_t i, int radix) {
  long long v = 0;
  int digits = 0;
  for (; i < t.size(); ++i) {
    char c = static_cast<char>(std::toupper(static_cast<unsigned char>(t[i])));
    if (IsSkippable(c)) continue;
    int d = -1;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    if (d < 0 || d >= radix || digits >= 16) break;
    v = v * radix + d;
    ++digits;
  }
  // Hexadecimal and octal literals are 16-bit when they fit, as the runtime reads them.
  if (v <= 0xFFFF && v > 0x7FFF) v -= 0x10000;
  return static_cast<double>(v);
}

}  // namespace

double Val(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && IsSkippable(text[i])) ++i;
  if (i + 1 < text.size() && text[i] == '&') {
    char p = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
    if (p == 'H') return ReadRadix(text, i + 2, 16);
    if (p == 'O') return ReadRadix(text, i + 2, 8);
  }
  // "1 2.5D2x" gathers as "12.5E2" and gives 1250; D becomes E because strtod knows no D exponent.
  std::string n;
  bool dot = false, exp = false, digits = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (IsSkippable(c)) continue;
    // A sign counts only first or straight after the exponent letter: "3-2" stops at 3.
    if ((c == '+' || c == '-') && (n.empty() || (exp && (n.back() == 'E')))) {
      n += c;
    } else if (c >= '0' && c <= '9') {
      n += c;
      digits = true;
    } else if (c == '.' && !dot && !exp) {
      n += c;
      dot = true;
    } else if ((c == 'e' || c == 'E' || c == 'd' || c == 'D') && digits && !exp) {
      n += 'E';
      exp = true;
    } else {
      break;
    }
  }
  if (!digits) return 0.0;
  while (!n.empty() && (n.back() == 'E' || n.back() == '+' || n.back() == '-')) n.pop_back();
  return std::strtod(n.c_str(), nullptr);
}

std::string FormatFixed(double value, int decimals) {
  double scale = std::pow(10.0, decimals);
  // A small nudge keeps values like 0.125 (stored just below) rounding as written.
  double scaled = value * scale;
  // 1.005 at two decimals scales to 100.49999999999999; the nudge lifts it past the half, giving
  // 101 and "1.01".
  double r = RoundHalfAway(scaled + (scaled >= 0 ? 1e-9 : -1e-9));
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.*f", decimals, r / scale);
  std::string s = buf;
  // -0.001 at two decimals prints as "-0.00"; the sign goes when only zeros are left.
  if (s.size() > 1 && s[0] == '-' && s.find_first_not_of("-0.") == std::string::npos) s.erase(0, 1);
  return s;
}

}  // namespace rt
