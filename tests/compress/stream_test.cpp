/*
 * Packs small buffers, expands them again, and compares statuses, sizes and exact bytes, so a
 * change in the stream format shows up as a failed number. Most tests go through the CompressBytes
 * and ExpandBytes helpers. Those about the fail flag or error text also drive the compressor and
 * decompressor objects directly, because the level and the status detail live on them.
 */
#include <gtest/gtest.h>

#include "LzHuffTestSupport.h"

namespace {

const Bytes kEmptyStream = {0x00, 0x01, 0x00, 0x00, 0x1F, 0xE0, 0x00};
const Bytes kAbcStream = {0x00, 0x04, 0x28, 0x05, 0x3F, 0xF1, 0x37, 0xB0, 0xD0, 0x00, 0x6C};

TEST(LzHuffStream, EmptyInputIsTheSevenByteStream) {
  EngineResult packed = CompressBytes({}, 0);
  EXPECT_EQ(packed.status, 0);
  EXPECT_EQ(packed.output, kEmptyStream);
  EngineResult plain = ExpandBytes(kEmptyStream);
  EXPECT_EQ(plain.status, 0);
  EXPECT_TRUE(plain.output.empty());
}

TEST(LzHuffStream, AbcIsTheSameElevenBytesAtEveryLevel) {
  // Levels 0 to 4 are accepted; 5 and -3 are refused in the last test.
  for (int16_t level = 0; level <= 4; ++level) {
    EngineResult packed = CompressBytes(ToBytes("abc"), level);
    EXPECT_EQ(packed.status, 0);
    EXPECT_EQ(packed.output, kAbcStream) << "level " << level;
  }
  EXPECT_EQ(ExpandBytes(kAbcStream).output, ToBytes("abc"));
}

TEST(LzHuffStream, SeventyThousandEqualBytesGiveFortyEightBytes) {
  // 70000 is more than a 16-bit count can hold (65535), so the run cannot be described by one such
  // number.
  Bytes same(70000, 0x41);
  for (int16_t level = 0; level <= 4; ++level) {
    EngineResult packed = CompressBytes(same, level);
    EXPECT_EQ(packed.output.size(), 48u) << "level " << level;
    EXPECT_EQ(ExpandBytes(packed.output).output, same);
  }
}

TEST(LzHuffStream, RandomBytesGrowByAFewDozenWithoutTheFailFlag) {
  for (uint32_t seed : {1u, 2u, 3u}) {
    Bytes random = TestRandom(seed).Fill(5000);
    // Without a third argument the fail flag is off, so the larger output is kept and the status
    // is still 0.
    EngineResult packed = CompressBytes(random, 0);
    EXPECT_EQ(packed.status, 0);
    EXPECT_GT(packed.output.size(), 5000u);
    EXPECT_LT(packed.output.size(), 5100u);
    EXPECT_EQ(ExpandBytes(packed.output).output, random);
  }
  // Golden size for one fixed input: any change to matching or coding moves it.
  Bytes random = TestRandom(1).Fill(5000);
  EngineResult packed = CompressBytes(random, 0);
  EXPECT_EQ(packed.output.size(), 5043u);
  EXPECT_EQ(ExpandBytes(packed.output).output, random);
}

TEST(LzHuffStream, FailFlagStoresUncompressibleInputAndKeepsLevelMinusOne) {
  Bytes random = TestRandom(7).Fill(5000);
  CKWinMemory in("input", random.data(), static_cast<int32_t>(random.size()));
  CKWinMemory out("output", nullptr, 0);
  // The second argument turns the fail flag on. These bytes would grow when coded, so the input
  // comes out unchanged instead.
  CKLhCompressor compressor(0, 1);
  EXPECT_EQ(compressor.Compress(in, out), 0);
  EXPECT_EQ(out.data(), random);
  // The level -1 stays on the object, which is why its next call copies too.
  EXPECT_EQ(compressor.CompressionLevel(), -1);

  // Later calls on the same object copy, even for compressible input.
  Bytes text = ToBytes(std::string(3000, 'z'));
  CKWinMemory in2("input", text.data(), static_cast<int32_t>(text.size()));
  CKWinMemory out2("output", nullptr, 0);
  EXPECT_EQ(compressor.Compress(in2, out2), 0);
  EXPECT_EQ(out2.data(), text);
}

TEST(LzHuffStream, FailFlagOnEmptyInputGivesEmptyOutput) {
  EngineResult packed = CompressBytes({}, 0, 1);
  EXPECT_EQ(packed.status, 0);
  EXPECT_TRUE(packed.output.empty());
}

TEST(LzHuffStream, FailFlagKeepsCompressibleOutput) {
  Bytes text = ToBytes(std::string(5000, 'q'));
  // A run of one letter shrinks, so the flag has nothing to replace and both outputs must match.
  EngineResult flagged = CompressBytes(text, 0, 1);
  EXPECT_EQ(flagged.output, CompressBytes(text, 0).output);
}

// Walks the first block's header to read its 16-bit symbol count.
uint16_t BlockSymbolCount(const Bytes& stream, size_t byteOffset) {
  // High byte first: 0x1C, 0x58 gives 28 * 256 + 88 = 7256. Both bytes must lie inside the stream;
  // there is no range check.
  return static_cast<uint16_t>((stream[byteOffset] << 8) | stream[byteOffset + 1]);
}

TEST(LzHuffStream, LiteralsOnlyGiveBlocksOf7256Symbols) {
  // Pairs (a, b) for every b under each a: no three bytes ever repeat, so
  // every symbol is a literal.
  Bytes input;
  for (int a = 0; input.size() < 20000; ++a)
    for (int b = 0; b < 256 && input.size() < 20000; ++b) {
      // Each a adds 512 bytes, so a ends at 39 with 16 pairs. The 20000 literals are more than one
      // block holds, so the first block is full.
      input.push_back(static_cast<uint8_t>(a));
      input.push_back(static_cast<uint8_t>(b));
    }
  EngineResult packed = CompressBytes(input, 0);
  ASSERT_EQ(ExpandBytes(packed.output).output, input);
  EXPECT_EQ(BlockSymbolCount(packed.output, 0), 7256);
}

TEST(LzHuffStream, IllegalLevelsGive1990WithTheLevelInTheText) {
  for (int16_t level : {5, -3}) {
    CKWinMemory in("input", "abc", 3);
    CKWinMemory out("output", nullptr, 0);
    CKLhCompressor compressor(level, 0);
    EXPECT_EQ(compressor.Compress(in, out), -1990);
    EXPECT_EQ(compressor.status().detail(),
              "Incorrect compression level parameter passed to compressor.  Compression level = " +
                  std::to_string(level));
    CKLhDecompressor expander(level);
    EXPECT_EQ(expander.Decompress(in, out, -1), -1990);
    EXPECT_EQ(expander.status().detail(),
              "Incorrect compression level parameter passed to compressor.  Compression level = " +
                  std::to_string(level));
    // Tell gives -1 on a closed storage, so the early error return must close what it was given.
    EXPECT_EQ(in.Tell(), -1) << "the storages are closed again";
  }
}

}  // namespace
