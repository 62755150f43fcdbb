#pragma once
// Integer conversions as the runtime does them: 16-bit and 32-bit values are
// checked (overflow raises 6), conversion of a real to an integer rounds halves
// to the even neighbour, and Fix truncates toward zero.
#include <cstdint>
#include <string>

namespace rt {

int16_t CheckInt16(long long value);       // raises 6 outside -32768..32767
int32_t CheckInt32(long long value);       // raises 6 outside the 32-bit range
double RoundHalfEven(double value);         // 2.5 -> 2, 3.5 -> 4, -2.5 -> -2
double RoundHalfAway(double value);         // 2.5 -> 3, -2.5 -> -3 (text formatting)
int16_t CInt(double value);                 // half-even, then checked
int32_t CLng(double value);                 // half-even, then checked
double Fix(double value);                   // toward zero
double Int(double value);                   // toward minus infinity

// The leading number of a text as the runtime's Val reads it: blanks, tabs and
// line feeds are skipped anywhere, "&H" and "&O" prefixes are read, reading
// stops at the first character that cannot continue the number; no number is 0.
double Val(const std::string& text);

// A number as text with a fixed count of decimals, halves rounded away from
// zero ("0" gives 3 for 2.5, "0.00" gives 0.13 for 0.125).
std::string FormatFixed(double value, int decimals);

}  // namespace rt
