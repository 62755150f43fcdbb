#pragma once
// The LzHuff compressor of the compression kit: greedy LZ77 over a sliding
// window of 2^(level + 10) bytes with hash chains, coded with static Huffman
// codes one block of about 8 KB of symbols at a time.
//
// One compressor object serves one thread at a time; separate objects share
// nothing and may run on separate threads at once.
#include <cstddef>
#include <cstdint>
#include <new>

#include "CKEngine.h"

class CKLhCompressor : public CKCompressor {
 public:
  static constexpr int16_t kValidTag = 21;

  // level: -1 stored (plain copy), 0 to 4 a window of 1024 to 16384 bytes.
  // failUncompressible other than 0: output that would reach the input's size
  // is abandoned and the input is stored instead.
  explicit CKLhCompressor(int16_t level = 4, int16_t failUncompressible = 0);
  ~CKLhCompressor() override;

  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* block) noexcept;

  // Compresses all of input, from its current position, into output. Opens
  // input and creates output when they are not open and closes them again.
  // Returns 0 or a negative status code: -1990 for a bad level, -1999 when
  // memory runs out, or the storages' error. After a fallback to the stored
  // copy the level is -1 for every later call on this object.
  int32_t Compress(CKStorage& input, CKStorage& output) override;

  int16_t CompressionLevel() const { return level_; }
  int16_t FailUncompressible() const { return failUncompressible_; }
  int16_t tag() const { return tag_; }

  int32_t WriteEngineData(CKStorage& storage) override;
  int32_t ReadEngineData(CKStorage& storage) override;
  // A new compressor of this level and flag for engine type 1 or -1, else null.
  CKCompressor* Clone(int16_t engineType) const override;

 private:
  void CopyStored(CKStorage& input, CKStorage& output, int32_t inputStart, int32_t outputStart);

  int16_t level_;
  int16_t failUncompressible_;
  int16_t tag_ = kValidTag;
};
