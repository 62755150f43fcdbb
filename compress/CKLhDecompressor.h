#pragma once
// The LzHuff expander of the compression kit: turns a compressed stream back
// into the bytes it was made from. An expander reads the streams of every
// compressor level whose window is no larger than its own; level 4 reads all.
//
// One expander object serves one thread at a time; separate objects share
// nothing and may run on separate threads at once.
#include <cstddef>
#include <cstdint>
#include <new>

#include "CKEngine.h"

class CKLhDecompressor : public CKDecompressor {
 public:
  static constexpr int16_t kValidTag = 22;

  // level: -1 stored (plain copy), 0 to 4 a window of 2^(level + 10) bytes.
  // Any other level is accepted here and refused by Decompress with -1990.
  explicit CKLhDecompressor(int16_t level = 4);
  ~CKLhDecompressor() override;

  // The class allocator; the nothrow form returns null when memory runs out.
  static void* operator new(std::size_t size);
  static void* operator new(std::size_t size, const std::nothrow_t&) noexcept;
  static void operator delete(void* block) noexcept;

  // Expands the compressed stream in input into output. length is the largest
  // number of compressed bytes read from input (-1: no bound; the stream's end
  // symbol ends it). Opens input and creates output when they are not open and
  // closes them again. Returns 0 or a negative status code: -1990 for a bad
  // level, -1999 when memory runs out, -1989 for a corrupt stream (the bytes
  // decoded before the fault are written), or the storages' error. The status
  // is not cleared by a later successful call.
  int32_t Decompress(CKStorage& input, CKStorage& output, int32_t length) override;

  int16_t CompressionLevel() const { return level_; }
  int16_t tag() const { return tag_; }

  int32_t WriteEngineData(CKStorage& storage) override;
  int32_t ReadEngineData(CKStorage& storage) override;
  // A new expander of this level for engine type 1 or -1, else null.
  CKDecompressor* Clone(int16_t engineType) const override;

 private:
  int32_t CopyStored(CKStorage& input, CKStorage& output, int32_t length);

  int16_t level_;
  int16_t tag_ = kValidTag;
};
