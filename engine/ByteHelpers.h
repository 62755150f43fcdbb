#pragma once
// Little-endian integers as byte strings, the file name of a path, the format
// code of a path and the source palette's components: the small routines that
// every codec uses.
#include <cstdint>
#include <string>

#include "RuntimeError.h"

namespace engine {

std::string Int16ToBytes(double value);       // truncates; -65536..65535 else error 5
// The two bytes of Int16ToBytes written to `out`, for codecs that build a
// record in place (inline: it runs for every record).
// Int16Bits is the same value as a number, low byte first when stored.
inline uint16_t Int16Bits(double value) {
  // Truncated, the value must lie in -65536..65535: so the value itself lies
  // strictly between -65537 and 65536 (NaN fails), and the cast truncates.
  if (!(value > -65537.0 && value < 65536.0)) rt::Raise(rt::kInvalidArgument);
  return static_cast<uint16_t>(static_cast<long>(value) & 0xFFFF);  // -65536 to -1 wrap as 65536 + v
}
inline void PutInt16Bytes(char* out, double value) {
  const uint16_t n = Int16Bits(value);
  out[0] = static_cast<char>(n & 0xFF);
  out[1] = static_cast<char>(n >> 8);
}
// The signed 16-bit number stored low byte first at `two`, for codecs that
// read a record in place (inline: it runs for every record).
inline int16_t Int16FromBytes(const char* two) {
  return static_cast<int16_t>(static_cast<uint8_t>(two[0]) | (static_cast<uint8_t>(two[1]) << 8));
}
int16_t BytesToInt16(const std::string& two);  // error 5 unless 2 bytes
std::string Int32ToBytes(double value);       // rounds halves to even
double BytesToInt32(const std::string& four);  // error 5 unless 4 bytes

std::string FileNameOfPath(const std::string& path);  // text after the last "/"

// The engine's number for a design format, from the last three characters of a
// path upper-cased (see kFormatExtensions); -2 when it names no format.
int16_t FormatCodeOfFile(const std::string& path);
// The three letters of a format code's extension ("" for 11, 17 and -2).
std::string FormatExtensionOfCode(int16_t code);

// Component 1 (red), 2 (green) or 3 (blue) of colour `colour` (from 1) of the
// source palette; another component gives 0 (the runtime's empty value), a
// colour outside the palette raises 5.
int16_t PaletteComponent(const std::string& palette, int component, int colour);

}  // namespace engine
