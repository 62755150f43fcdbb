/*
 * Compresses generated data at each level and checks that expansion gives it back, then tests
 * window reach, start position and input bound. The window grows with the level, and an expander
 * needs one at least as large as the distances in its stream. Most tests use the one-call helpers;
 * those that depend on a storage's position set up the storages themselves.
 */
#include <gtest/gtest.h>

#include <string>

#include "LzHuffTestSupport.h"

namespace {

struct Sample {
  const char* name;
  Bytes bytes;
};

Bytes StitchAttributes(size_t n, uint32_t seed) {
  // Mostly stitches, with jumps and colour changes in runs, ending in the end mark.
  TestRandom random(seed);
  Bytes bytes;
  // The extra 1 keeps room for the end mark, so the result has exactly n bytes for any n of at
  // least 1.
  while (bytes.size() + 1 < n) {
    uint32_t r = random.Next();
    // The test for 50 comes first, so a multiple of both, such as 350, gives 0x84. The run length
    // below uses higher bits of the same number and lies between 1 and 40.
    uint8_t value = (r % 50 == 0) ? 0x84 : (r % 7 == 0) ? 0x81 : 0x80;
    size_t run = 1 + (r >> 8) % 40;
    for (size_t k = 0; k < run && bytes.size() + 1 < n; ++k) bytes.push_back(value);
  }
  bytes.push_back(0x90);
  return bytes;
}

Bytes SmallMoves(size_t n, uint32_t seed) {
  TestRandom random(seed);
  Bytes bytes(n);
  // Gives signed values from -15 to 15 stored as bytes: a remainder of 0 becomes -15, which is
  // 0xF1.
  for (auto& b : bytes) b = static_cast<uint8_t>(static_cast<int8_t>(random.Next() % 31) - 15);
  return bytes;
}

Bytes LongRepeats(size_t n) {
  // A 9000-byte random phrase repeated: matches only the larger windows reach.
  Bytes phrase = TestRandom(99).Fill(9000);
  Bytes bytes;
  while (bytes.size() < n) bytes.insert(bytes.end(), phrase.begin(), phrase.end());
  bytes.resize(n);
  return bytes;
}

std::vector<Sample> Samples() {
  std::vector<Sample> samples = {
      {"one byte", {0x7F}},
      {"two bytes", {0x01, 0x02}},
      {"all values", {}},
      {"random 1", TestRandom(1).Fill(1)},
      {"random 300", TestRandom(2).Fill(300)},
      {"random 70000", TestRandom(3).Fill(70000)},
      {"attributes", StitchAttributes(60000, 4)},
      {"moves", SmallMoves(40000, 5)},
      {"text", WordText(100000, 42)},
      {"long repeats", LongRepeats(50000)},
      {"zeros 1025", Bytes(1025, 0)},
      {"window plus one", TestRandom(6).Fill(16385)},
  };
  // Fills the "all values" entry by its index, so that entry must stay third in the list.
  for (int v = 0; v < 256; ++v) samples[2].bytes.push_back(static_cast<uint8_t>(v));
  // Short periodic patterns, which give overlapping matches across window ends.
  for (size_t period : {1, 2, 3, 5, 255, 256, 257, 1023, 1024, 1025}) {
    // The period also serves as the seed, so each pattern is fixed but differs from the others.
    Bytes pattern = TestRandom(static_cast<uint32_t>(period)).Fill(period);
    Bytes bytes;
    while (bytes.size() < 40000) bytes.insert(bytes.end(), pattern.begin(), pattern.end());
    samples.push_back({"period", bytes});
  }
  return samples;
}

TEST(LzHuffRoundTrip, EveryLevelGivesTheInputBack) {
  for (const Sample& sample : Samples()) {
    for (int16_t level = -1; level <= 4; ++level) {
      EngineResult packed = CompressBytes(sample.bytes, level);
      ASSERT_EQ(packed.status, 0) << sample.name << " level " << level;
      EngineResult plain = ExpandBytes(packed.output, level);
      ASSERT_EQ(plain.status, 0) << sample.name << " level " << level;
      ASSERT_EQ(plain.output, sample.bytes) << sample.name << " level " << level;
      // A stream made at level -1 is expanded only at -1 above.
      if (level >= 0) {
        // The largest window reads the streams of every level.
        ASSERT_EQ(ExpandBytes(packed.output, 4).output, sample.bytes) << sample.name << " level " << level;
      }
    }
  }
}

TEST(LzHuffRoundTrip, StructuredDataShrinks) {
  EXPECT_LT(CompressBytes(StitchAttributes(60000, 4), 0).output.size(), 6000u);
  EXPECT_LT(CompressBytes(WordText(100000, 42), 0).output.size(), 40000u);
}

TEST(LzHuffRoundTrip, LevelZeroStreamExpandsAtEveryLevel) {
  Bytes input = WordText(30000, 42);
  Bytes packed = CompressBytes(input, 0).output;
  for (int16_t level = 0; level <= 4; ++level) EXPECT_EQ(ExpandBytes(packed, level).output, input) << level;
}

TEST(LzHuffRoundTrip, LevelFourStreamNeedsItsWindow) {
  // The repeats lie 9000 bytes apart, which a level 4 stream can refer to but a level 0 window
  // cannot hold.
  Bytes input = LongRepeats(30000);
  Bytes packed = CompressBytes(input, 4).output;
  EXPECT_EQ(ExpandBytes(packed, 4).output, input);
  // Match lengths do not depend on the window, so the size still comes out right while the copied
  // bytes are wrong. A correct size is therefore no proof that the level was high enough.
  EngineResult small = ExpandBytes(packed, 0);
  EXPECT_EQ(small.output.size(), input.size());
  EXPECT_NE(small.output, input);
}

TEST(LzHuffRoundTrip, MatchesNeverReachPastTheWindow) {
  // The phrase repeats 1024 bytes apart: at level 0 that is just out of reach,
  // so the stream must stay near the size of the random data.
  Bytes phrase = TestRandom(11).Fill(1024);
  Bytes input = phrase;
  input.insert(input.end(), phrase.begin(), phrase.end());
  Bytes packed = CompressBytes(input, 0).output;
  EXPECT_GT(packed.size(), 2000u);
  EXPECT_EQ(ExpandBytes(packed, 0).output, input);
  // Level 1 reaches back 1024 bytes, so the second half becomes matches and the stream costs
  // little more than the 1024 random bytes of the first.
  EXPECT_LT(CompressBytes(input, 1).output.size(), 1200u);
}

TEST(LzHuffRoundTrip, ContinuesFromTheInputsPosition) {
  Bytes input = WordText(5000, 42);
  CKWinMemory in("input", input.data(), static_cast<int32_t>(input.size()));
  CKWinMemory out("output", nullptr, 0);
  in.Open();
  // The compressor does not rewind a storage the caller has opened, so only the 4000 bytes from
  // here on are packed.
  in.Seek(1000);
  CKLhCompressor compressor(0, 0);
  EXPECT_EQ(compressor.Compress(in, out), 0);
  EXPECT_EQ(ExpandBytes(out.data()).output, Bytes(input.begin() + 1000, input.end()));
}

TEST(LzHuffRoundTrip, BoundedExpansionStopsAtTheBound) {
  Bytes input = TestRandom(12).Fill(3000);
  Bytes packed = CompressBytes(input, 0).output;
  // The bound counts packed bytes, so the packed size is enough for the whole input.
  EngineResult full = ExpandBytes(packed, 4, static_cast<int32_t>(packed.size()));
  EXPECT_EQ(full.output, input);
  // A bound of 700 bytes: refills of 512 and 188 bytes, then only failed
  // reads; the call still succeeds with what was decoded.
  CKWinMemory in("input", packed.data(), static_cast<int32_t>(packed.size()));
  CKWinMemory out("output", nullptr, 0);
  // Opened here so that it stays open after the call and Tell can show how much was consumed.
  in.Open();
  EXPECT_EQ(CKLhDecompressor(4).Decompress(in, out, 700), 0);
  EXPECT_EQ(in.Tell(), 700);
  EXPECT_LT(out.data().size(), input.size());
  // Random bytes take about eight bits each, so 700 packed bytes, less the code tables in front,
  // still yield 600 correct ones. Whatever the failed reads add at the end is not compared.
  EXPECT_TRUE(std::equal(out.data().begin(), out.data().begin() + 600, input.begin()));
}

}  // namespace
