// Compressing any bytes and expanding the result gives the bytes back. The
// first input byte picks the level (-1 to 4) and the fail flag.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "CKLhCompressor.h"
#include "CKLhDecompressor.h"
#include "CKWinMemory.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const int16_t level = static_cast<int16_t>(data[0] % 6) - 1;
  const int16_t fail = (data[0] >> 7) & 1;
  CKWinMemory plain("plain", data + 1, static_cast<int32_t>(size - 1));
  CKWinMemory packed("packed", nullptr, 0);
  CKLhCompressor compressor(level, fail);
  if (compressor.Compress(plain, packed) != 0) std::abort();

  // A stored copy must be expanded as one; the compressor tells by its level.
  CKWinMemory back("back", nullptr, 0);
  CKLhDecompressor expander(compressor.CompressionLevel() < 0 ? -1 : 4);
  if (expander.Decompress(packed, back, -1) != 0) std::abort();
  if (back.data().size() != size - 1) std::abort();
  if (size > 1 && std::memcmp(back.data().data(), data + 1, size - 1) != 0) std::abort();
  return 0;
}
