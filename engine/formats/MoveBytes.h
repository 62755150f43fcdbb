#pragma once
// Moves as the one-byte two's-complement values that the 2-byte record
// formats (EXP, VST, XXX, EMD, VP3, SHV) store.
#include <cstdint>
#include <string>

#include "RuntimeError.h"

namespace engine::formats {

// The byte of a move: a negative value is stored plus 256. Values outside
// -256..255 fit no byte and raise 5, as the runtime's character conversion does.
inline char SignedByte(long value) {
  if (value < -256 || value > 255) rt::Raise(rt::kInvalidArgument);
  return static_cast<char>(value < 0 ? value + 256 : value);
}

// A stored byte as a move: above 127 stands for the byte minus 256.
inline int SignedOf(char stored) {
  auto b = static_cast<unsigned char>(stored);
  return b > 127 ? b - 256 : b;
}

inline std::string MovePair(long x, long y) { return {SignedByte(x), SignedByte(y)}; }

}  // namespace engine::formats
