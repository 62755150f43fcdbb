#pragma once
// The numbers of the machine-disc layouts' directories, headers and cluster
// chains: single bytes and 16-bit words stored low byte first at a place of a
// sector image, and little-endian numbers appended to an image being built.
// Every layout (FDR, FMC, ZSK) keeps its numbers this way.
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine::disc {

// The byte at `at`, 0 to 255.
inline uint8_t ByteAt(const std::string& image, size_t at) { return static_cast<uint8_t>(image[at]); }

// The word at `at`, low byte first, read as 0 to 65535.
inline int UnsignedWordAt(const std::string& image, size_t at) {
  return ByteAt(image, at) | ByteAt(image, at + 1) << 8;
}

// The same two bytes read as a two's-complement number, -32768 to 32767.
inline int16_t SignedWordAt(const std::string& image, size_t at) {
  return static_cast<int16_t>(UnsignedWordAt(image, at));
}

// Stores the low 16 bits of `value` at `at`, low byte first.
inline void SetWordAt(std::string& image, size_t at, int value) {
  image[at] = static_cast<char>(value & 0xFF);
  image[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

// Appends the low `bytes` bytes of `value`, low byte first.
inline void AppendLittleEndian(std::string& image, long long value, size_t bytes) {
  for (size_t i = 0; i < bytes; ++i) image += static_cast<char>((value >> (8 * i)) & 0xFF);
}

// The low 16 bits of `value` as two bytes, low byte first.
inline std::string WordBytes(int value) {
  std::string word;
  AppendLittleEndian(word, value, 2);
  return word;
}

}  // namespace engine::disc
