// Corrupt streams: each fault must end the expansion with -1989 and a detail
// text, never read or write outside a table, and keep what was decoded before.
#include <gtest/gtest.h>

#include "LzHuffTestSupport.h"

namespace {

// Writes fields most significant bit first, padding the last byte with zeros.
class StreamBuilder {
 public:
  StreamBuilder& Bits(int n, unsigned value) {
    for (int bit = n - 1; bit >= 0; --bit) {
      if (used_ % 8 == 0) bytes_.push_back(0);
      if ((value >> bit) & 1) bytes_.back() |= static_cast<uint8_t>(0x80 >> (used_ % 8));
      ++used_;
    }
    return *this;
  }
  // A block header whose three codes each name a single symbol.
  StreamBuilder& SingleSymbolBlock(unsigned count, unsigned symbol, unsigned slot = 0) {
    return Bits(16, count).Bits(5, 0).Bits(5, 0).Bits(9, 0).Bits(9, symbol).Bits(5, 0).Bits(5, slot);
  }
  Bytes Done() { return Bits(32, 0).bytes_; }

 private:
  Bytes bytes_;
  int used_ = 0;
};

struct CorruptCase {
  const char* fault;
  Bytes stream;
  const char* detail;
};

std::vector<CorruptCase> CorruptCases() {
  const char* kIncomplete = "Internal 1 error in LzHuff Decompression routine";
  return {
      {"code-length count above 19", StreamBuilder().Bits(16, 1).Bits(5, 20).Done(), "count too large"},
      {"distance count above 15",
       StreamBuilder().Bits(16, 1).Bits(5, 0).Bits(5, 0).Bits(9, 0).Bits(9, 510).Bits(5, 16).Done(),
       "count too large"},
      {"code-length single symbol 19", StreamBuilder().Bits(16, 1).Bits(5, 0).Bits(5, 19).Done(), "out of range"},
      {"symbol single symbol 511", StreamBuilder().SingleSymbolBlock(1, 511).Done(), "out of range"},
      {"distance single slot 15", StreamBuilder().SingleSymbolBlock(1, 510, 15).Done(), "out of range"},
      {"unary length 17", StreamBuilder().Bits(16, 1).Bits(5, 1).Bits(3, 7).Bits(11, 0x7FE).Done(), "above 16"},
      {"unary length past the look-ahead", StreamBuilder().Bits(16, 1).Bits(5, 1).Bits(16, 0xFFFF).Done(),
       "above 16"},
      {"zero run past 511 lengths",
       StreamBuilder().Bits(16, 1).Bits(5, 0).Bits(5, 2).Bits(9, 511).Bits(9, 511).Done(), "past the symbol"},
      // Four codes of length 1: the sum is 2 x 65536, which 16-bit arithmetic takes for complete.
      {"over-full code",
       StreamBuilder().Bits(16, 1).Bits(5, 4).Bits(3, 1).Bits(3, 1).Bits(3, 1).Bits(2, 0).Bits(3, 1).Done(),
       kIncomplete},
      {"incomplete code", StreamBuilder().Bits(16, 1).Bits(5, 2).Bits(3, 1).Bits(3, 0).Done(), kIncomplete},
      // All lengths 0 sum to 0, which wraps to "complete" as well.
      {"empty code", StreamBuilder().Bits(16, 1).Bits(5, 3).Bits(9, 0).Bits(2, 3).Done(), kIncomplete},
  };
}

TEST(LzHuffCorrupt, EachFaultGives1989WithADetail) {
  for (const CorruptCase& c : CorruptCases()) {
    CKWinMemory in("input", c.stream.data(), static_cast<int32_t>(c.stream.size()));
    CKWinMemory out("output", nullptr, 0);
    CKLhDecompressor expander(4);
    EXPECT_EQ(expander.Decompress(in, out, -1), -1989) << c.fault;
    EXPECT_NE(expander.status().detail().find(c.detail), std::string::npos)
        << c.fault << ": " << expander.status().detail();
    EXPECT_TRUE(out.data().empty()) << c.fault;
  }
}

TEST(LzHuffCorrupt, BytesBeforeTheFaultAreWritten) {
  Bytes stream = StreamBuilder().SingleSymbolBlock(3, 'a').Bits(16, 1).Bits(5, 25).Done();
  EngineResult result = ExpandBytes(stream);
  EXPECT_EQ(result.status, -1989);
  EXPECT_EQ(result.output, ToBytes("aaa"));
}

TEST(LzHuffCorrupt, SingleSymbolBlocksTakeNoBitsPerSymbol) {
  // 5 literals 'x', then a block of one match (length 4 at distance value 0)
  // and the end: slot 0 needs no extra bits.
  Bytes stream = StreamBuilder()
                     .SingleSymbolBlock(5, 'x')
                     .SingleSymbolBlock(1, 4 + 253)
                     .SingleSymbolBlock(1, 510)
                     .Done();
  EngineResult result = ExpandBytes(stream);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, ToBytes("xxxxxxxxx"));
}

TEST(LzHuffCorrupt, StreamCutShortEndsAfterFiveFailedReadsWithoutError) {
  Bytes abc = CompressBytes(ToBytes("abc"), 0).output;
  Bytes cut(abc.begin(), abc.end() - 1);
  EngineResult result = ExpandBytes(cut);
  EXPECT_EQ(result.status, 0);
  ASSERT_FALSE(result.output.empty());
  EXPECT_EQ(result.output[0], 'a');
  EXPECT_LT(result.output.size(), 200u);
}

TEST(LzHuffCorrupt, StatusIsNotClearedByALaterSuccess) {
  CKLhDecompressor expander(4);
  Bytes bad = CorruptCases()[0].stream;
  CKWinMemory badInput("input", bad.data(), static_cast<int32_t>(bad.size()));
  CKWinMemory out("output", nullptr, 0);
  EXPECT_EQ(expander.Decompress(badInput, out, -1), -1989);
  Bytes good = CompressBytes(ToBytes("abc"), 0).output;
  CKWinMemory goodInput("input", good.data(), static_cast<int32_t>(good.size()));
  CKWinMemory out2("output", nullptr, 0);
  EXPECT_EQ(expander.Decompress(goodInput, out2, -1), -1989);
  EXPECT_EQ(out2.data(), ToBytes("abc"));
}

}  // namespace
