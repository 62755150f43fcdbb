/*
 * Offers one-call helpers that run a byte vector through an engine, and seeded generators for test
 * input. Each helper call builds its own engine and storages, so no status or position carries
 * over to the next. Equal seeds give equal bytes, which keeps size limits and digests in the tests
 * stable.
 */
#pragma once
// Compress and expand byte strings through memory storages.
#include <cstdint>
#include <string>
#include <vector>

#include "CKLhCompressor.h"
#include "CKLhDecompressor.h"
#include "CKWinMemory.h"

using Bytes = std::vector<uint8_t>;

inline Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The output is filled in whatever the status, so a test can check what was decoded before a
// fault.
struct EngineResult {
  int32_t status;
  Bytes output;
};

inline EngineResult CompressBytes(const Bytes& input, int16_t level, int16_t fail = 0) {
  CKWinMemory in("input", input.data(), static_cast<int32_t>(input.size()));
  CKWinMemory out("output", nullptr, 0);
  CKLhCompressor compressor(level, fail);
  int32_t status = compressor.Compress(in, out);
  return {status, out.data()};
}

// The length bounds the packed bytes read, not the bytes written.
inline EngineResult ExpandBytes(const Bytes& input, int16_t level = 4, int32_t length = -1) {
  CKWinMemory in("input", input.data(), static_cast<int32_t>(input.size()));
  CKWinMemory out("output", nullptr, 0);
  CKLhDecompressor expander(level);
  int32_t status = expander.Decompress(in, out, length);
  return {status, out.data()};
}

// A small deterministic generator (xorshift32), so sizes in tests never move.
class TestRandom {
 public:
  // Xorshift can never leave state 0, so a seed of 0 becomes 1.
  explicit TestRandom(uint32_t seed) : state_(seed ? seed : 1) {}
  uint32_t Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  Bytes Fill(size_t n) {
    Bytes bytes(n);
    for (auto& b : bytes) b = static_cast<uint8_t>(Next() >> 24);
    return bytes;
  }

 private:
  uint32_t state_;
};

// Text of a few words in a seeded order: matches of every length and distance.
inline Bytes WordText(size_t n, uint32_t seed) {
  static const char* words[] = {"hoop ", "needle ", "thread ", "satin ", "fill ", "jump ", "trim ", "colour\n"};
  Bytes bytes;
  TestRandom random(seed);
  while (bytes.size() < n) {
    const char* w = words[random.Next() % 8];
    bytes.insert(bytes.end(), w, w + std::char_traits<char>::length(w));
  }
  // The last word may run past n and is cut here.
  bytes.resize(n);
  return bytes;
}
