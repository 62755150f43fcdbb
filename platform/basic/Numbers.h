#pragma once
// Integer conversions as the runtime does them: 16-bit and 32-bit values are
// checked (overflow raises 6), conversion of a real to an integer rounds halves
// to the even neighbour, and Fix truncates toward zero.
#include <cmath>
#include <cstdint>
#include <string>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rt {

// The checks run for every record of a conversion: they are inline, and only
// the raising is out of line.
[[noreturn]] void RaiseOverflow();

inline int16_t CheckInt16(long long value) {  // raises 6 outside -32768..32767
  if (value < -32768 || value > 32767) RaiseOverflow();
  return static_cast<int16_t>(value);
}
inline int32_t CheckInt32(long long value) {  // raises 6 outside the 32-bit range
  if (value < INT32_MIN || value > INT32_MAX) RaiseOverflow();
  return static_cast<int32_t>(value);
}
inline double RoundHalfEven(double value) { return std::nearbyint(value); }  // 2.5 -> 2, -2.5 -> -2
// RoundHalfEven for a value well inside the 32-bit range, without the library
// call: adding and taking away 1.5 * 2^52 leaves the whole number nearest to
// the value, halves to even, as the processor rounds every sum by default.
// (Strict floating point keeps the pair apart: never build with -ffast-math.)
inline double RoundHalfEvenSmall(double value) {
  constexpr double kShift = 6755399441055744.0;
  return (value + kShift) - kShift;
}
// The same, straight to a whole number of the 32-bit range.
inline int32_t RoundedToInt32(double value) {
#if defined(__SSE2__)
  return _mm_cvtsd_si32(_mm_set_sd(value));  // rounds as the processor does: halves to even
#else
  return static_cast<int32_t>(RoundHalfEvenSmall(value));
#endif
}
double RoundHalfAway(double value);         // 2.5 -> 3, -2.5 -> -3 (text formatting)
inline int16_t CInt(double value) {         // half-even, then checked
  if (value >= -32768.0 && value <= 32767.0) return static_cast<int16_t>(RoundedToInt32(value));
  double r = RoundHalfEven(value);
  if (!(r >= -32768.0 && r <= 32767.0)) RaiseOverflow();  // NaN fails too
  return static_cast<int16_t>(r);
}
inline int32_t CLng(double value) {         // half-even, then checked
  // Inside the range the rounded value stays inside it.
  if (value >= -2147483648.0 && value <= 2147483647.0) return RoundedToInt32(value);
  double r = RoundHalfEven(value);
  if (!(r >= -2147483648.0 && r <= 2147483647.0)) RaiseOverflow();
  return static_cast<int32_t>(r);
}
inline double Fix(double value) { return std::trunc(value); }  // toward zero
inline double Int(double value) { return std::floor(value); }  // toward minus infinity

// The leading number of a text as the runtime's Val reads it: blanks, tabs and
// line feeds are skipped anywhere, "&H" and "&O" prefixes are read, reading
// stops at the first character that cannot continue the number; no number is 0.
double Val(const std::string& text);

// A number as text with a fixed count of decimals, halves rounded away from
// zero ("0" gives 3 for 2.5, "0.00" gives 0.13 for 0.125).
std::string FormatFixed(double value, int decimals);

}  // namespace rt
