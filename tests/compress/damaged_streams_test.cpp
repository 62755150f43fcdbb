// The expander's exact behaviour on streams that are cut short, bounded or
// damaged: status, bytes written and their order are folded into one digest,
// so any change in when bytes are fetched, failed reads are counted or a fault
// is found shows up here, not only in round trips of sound streams.
#include <gtest/gtest.h>

#include "LzHuffTestSupport.h"

namespace {

constexpr int32_t kOutputBound = 1 << 18;

class Digest {
 public:
  void Add(uint64_t value) {
    for (int k = 0; k < 8; ++k) AddByte(static_cast<uint8_t>(value >> (8 * k)));
  }
  void Add(const Bytes& bytes) {
    Add(bytes.size());
    for (uint8_t b : bytes) AddByte(b);
  }
  uint64_t value() const { return hash_; }

 private:
  void AddByte(uint8_t b) { hash_ = (hash_ ^ b) * 0x100000001B3ull; }
  uint64_t hash_ = 0xCBF29CE484222325ull;
};

void Expand(Digest& digest, const Bytes& stream, int16_t level, int32_t length) {
  CKWinMemory in("input", stream.data(), static_cast<int32_t>(stream.size()));
  CKWinMemory out("output", nullptr, 0);
  out.Create(kOutputBound);
  CKLhDecompressor expander(level);
  digest.Add(static_cast<uint64_t>(static_cast<int64_t>(expander.Decompress(in, out, length))));
  out.Close();
  digest.Add(out.data());
}

std::vector<Bytes> SoundStreams() {
  Bytes periodic;
  Bytes pattern = TestRandom(5).Fill(700);
  while (periodic.size() < 30000) periodic.insert(periodic.end(), pattern.begin(), pattern.end());
  return {CompressBytes(WordText(20000, 17), 0).output, CompressBytes(WordText(40000, 17), 4).output,
          CompressBytes(TestRandom(3).Fill(3000), 0).output, CompressBytes(periodic, 2).output};
}

TEST(LzHuffDamaged, CutBoundedAndFlippedStreamsGiveTheirKnownResults) {
  Digest digest;
  TestRandom random(2024);
  for (const Bytes& stream : SoundStreams()) {
    for (int16_t level : {0, 4}) {
      Expand(digest, stream, level, -1);
      for (size_t cut = 0; cut < stream.size(); cut += 1 + stream.size() / 37) {
        Expand(digest, Bytes(stream.begin(), stream.begin() + static_cast<ptrdiff_t>(cut)), level, -1);
        Expand(digest, stream, level, static_cast<int32_t>(cut));
      }
      for (int flip = 0; flip < 40; ++flip) {
        Bytes damaged = stream;
        size_t bit = random.Next() % (damaged.size() * 8);
        damaged[bit / 8] ^= static_cast<uint8_t>(0x80 >> (bit % 8));
        Expand(digest, damaged, level, -1);
      }
    }
  }
  EXPECT_EQ(digest.value(), 0x47221CD034DF535Cull) << std::hex << digest.value();
}

}  // namespace
