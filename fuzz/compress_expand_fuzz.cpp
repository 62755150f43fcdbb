// Any byte string handed to the expander must end cleanly: no read or write
// outside a table, no endless loop.
#include <cstddef>
#include <cstdint>

#include "CKLhDecompressor.h"
#include "CKWinMemory.h"

namespace {
// Streams may legitimately expand a lot; the bound keeps each run small.
constexpr int32_t kOutputBound = 1 << 20;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CKWinMemory input("input", data, static_cast<int32_t>(size));
  CKWinMemory output("output", nullptr, 0);
  output.Create(kOutputBound);
  CKLhDecompressor expander(4);
  expander.Decompress(input, output, -1);
  return 0;
}
