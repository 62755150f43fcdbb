// Compression and expansion speed of LzHuff on 1 MB of text, random bytes and
// HUS-like attribute sections, with zlib measured in the same run as the
// baseline. Targets: level-0 compression at least as fast as zlib level 6,
// expansion at least half as fast as inflate.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "CKLhCompressor.h"
#include "CKLhDecompressor.h"
#include "CKWinMemory.h"

namespace {

using Bytes = std::vector<uint8_t>;
// Each generated input is exactly this long (1,048,576 bytes), so the speeds of the three kinds
// compare directly.
constexpr size_t kInputSize = 1 << 20;

// A 32-bit xorshift step that updates the caller's state and returns it. The state must start
// non-zero, since zero would stay zero. Starting from 1, the steps give 8193, 8193 and 270369. The
// fixed seeds below make the inputs, and so the ratios, the same in every run.
uint32_t NextRandom(uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

Bytes MakeText() {
  static const char* words[] = {"the ", "hoop ", "needle ", "thread ", "satin ", "stitch ", "design ", "colour ",
                                "fill ", "jump ", "trim ", "machine ", "file ", "of ", "and ", ".\n"};
  Bytes bytes;
  uint32_t state = 1;
  while (bytes.size() < kInputSize) {
    // The modulus must match the 16 entries of `words`; a larger one would read past the array.
    std::string w = words[NextRandom(state) % 16];
    bytes.insert(bytes.end(), w.begin(), w.end());
  }
  // The loop stops at or beyond the target size, so the last word may be cut off here.
  bytes.resize(kInputSize);
  return bytes;
}

Bytes MakeRandom() {
  Bytes bytes(kInputSize);
  uint32_t state = 2;
  // Takes the top byte of each 32-bit value.
  for (auto& b : bytes) b = static_cast<uint8_t>(NextRandom(state) >> 24);
  return bytes;
}

// Stitch attributes: long runs of 0x80 with the odd jump and colour change.
Bytes MakeAttributes() {
  Bytes bytes;
  uint32_t state = 3;
  while (bytes.size() < kInputSize) {
    uint32_t r = NextRandom(state);
    // The test for 60 comes first, so a multiple of both, such as 540, gives 0x84 and not 0x81.
    uint8_t value = (r % 60 == 0) ? 0x84 : (r % 9 == 0) ? 0x81 : 0x80;
    // Run length is 1 to 200, taken from the bits above the lowest eight: r = 540 gives 540 >> 8 =
    // 2, so three bytes.
    bytes.insert(bytes.end(), 1 + (r >> 8) % 200, value);
  }
  bytes.resize(kInputSize);
  return bytes;
}

// The first call builds all three inputs. The benchmarks call this before their timed loop, which
// keeps generation out of the times. `kind` must be 0 to 2, as it is not checked.
const Bytes& Input(int kind) {
  static const Bytes inputs[3] = {MakeText(), MakeRandom(), MakeAttributes()};
  return inputs[kind];
}

const char* KindName(int kind) { return kind == 0 ? "text" : kind == 1 ? "random" : "attributes"; }

Bytes LzHuffCompress(const Bytes& input, int16_t level) {
  CKWinMemory in("in", input.data(), static_cast<int32_t>(input.size()));
  CKWinMemory out("out", nullptr, 0);
  CKLhCompressor(level, 0).Compress(in, out);
  return out.data();
}

Bytes ZlibCompress(const Bytes& input) {
  // `size` goes in as the capacity, here zlib's worst case, and compress2 replaces it with the
  // packed length, to which `out` is then cut.
  uLongf size = compressBound(input.size());
  Bytes out(size);
  compress2(out.data(), &size, input.data(), input.size(), 6);
  out.resize(size);
  return out;
}

// The first argument picks the input and the second the level. The ratio is packed size over input
// size, so 0.25 means a quarter of the original and smaller is better.
void BM_LzHuffCompress(benchmark::State& state) {
  const Bytes& input = Input(static_cast<int>(state.range(0)));
  const auto level = static_cast<int16_t>(state.range(1));
  size_t packed = 0;
  for (auto _ : state) packed = LzHuffCompress(input, level).size();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
  state.SetLabel(std::string(KindName(static_cast<int>(state.range(0)))) + " ratio " +
                 std::to_string(static_cast<double>(packed) / input.size()));
}

void BM_LzHuffExpand(benchmark::State& state) {
  const Bytes& input = Input(static_cast<int>(state.range(0)));
  // Packed once outside the loop, so only expansion is timed.
  const Bytes packed = LzHuffCompress(input, static_cast<int16_t>(state.range(1)));
  for (auto _ : state) {
    CKWinMemory in("in", packed.data(), static_cast<int32_t>(packed.size()));
    CKWinMemory out("out", nullptr, 0);
    CKLhDecompressor(4).Decompress(in, out, -1);
    benchmark::DoNotOptimize(out.data().data());
  }
  // Counts expanded bytes, not packed ones, so the rate compares directly with BM_ZlibInflate.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
  state.SetLabel(KindName(static_cast<int>(state.range(0))));
}

void BM_ZlibCompress6(benchmark::State& state) {
  const Bytes& input = Input(static_cast<int>(state.range(0)));
  size_t packed = 0;
  for (auto _ : state) packed = ZlibCompress(input).size();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
  state.SetLabel(std::string(KindName(static_cast<int>(state.range(0)))) + " ratio " +
                 std::to_string(static_cast<double>(packed) / input.size()));
}

void BM_ZlibInflate(benchmark::State& state) {
  const Bytes& input = Input(static_cast<int>(state.range(0)));
  const Bytes packed = ZlibCompress(input);
  Bytes out(input.size());
  for (auto _ : state) {
    // Reset on each pass, because uncompress reads it as the capacity of `out` and overwrites it
    // with the expanded length.
    uLongf size = out.size();
    uncompress(out.data(), &size, packed.data(), packed.size());
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * input.size()));
  state.SetLabel(KindName(static_cast<int>(state.range(0))));
}

// Six runs: each of the three inputs at levels 0 and 4. DenseRange(0, 2) includes both ends, so
// the zlib runs cover the same three inputs.
BENCHMARK(BM_LzHuffCompress)->ArgsProduct({{0, 1, 2}, {0, 4}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibCompress6)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LzHuffExpand)->ArgsProduct({{0, 1, 2}, {0, 4}})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ZlibInflate)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
