#include <gtest/gtest.h>

#include "TestBytes.h"

#include <random>
#include <utility>
#include <vector>

#include "pec.h"
#include "RuntimeError.h"

using namespace engine::pec;
using Rec = StitchWriter::Record;

namespace {

// A writer past its start: the first stitch at the origin sets the start point
// and is written as a move of nothing, which readers take for the first move.
StitchWriter StartedWriter() {
  StitchWriter w;
  EXPECT_EQ(w.Write({PecKind::Stitch, 0, 0, 0, 0}).bytes, Bytes({0, 0}));
  return w;
}

std::vector<StitchReader::Record> ReadAll(const std::string& data) {
  size_t at = 0;
  StitchReader reader([&] { return at < data.size() ? static_cast<unsigned char>(data[at++]) : -1; },
                      static_cast<int64_t>(data.size()));
  std::vector<StitchReader::Record> out;
  StitchReader::Record r;
  while (reader.Read(r)) out.push_back(r);
  return out;
}

}  // namespace

TEST(PecCoding, StitchValuesTakeTheShortOrLongForm) {
  const std::pair<long, std::string> xs[] = {{63, Bytes({0x3F})},         {-64, Bytes({0x40})},
                                             {64, Bytes({0x80, 0x40})},   {-65, Bytes({0x8F, 0xBF})},
                                             {-256, Bytes({0x8F, 0x00})}, {300, Bytes({0x81, 0x2C})}};
  for (const auto& [x, bytes] : xs) {
    StitchWriter w = StartedWriter();
    EXPECT_EQ(w.Write({PecKind::Stitch, x, 0}).bytes, bytes + Bytes({0})) << x;
  }
  // Y is written downwards: minus the upward move.
  const std::pair<long, std::string> ys[] = {{64, Bytes({0x40})},
                                             {-63, Bytes({0x3F})},
                                             {65, Bytes({0x8F, 0xBF})},
                                             {-300, Bytes({0x81, 0x2C})}};
  for (const auto& [y, bytes] : ys) {
    StitchWriter w = StartedWriter();
    EXPECT_EQ(w.Write({PecKind::Stitch, 0, y}).bytes, Bytes({0}) + bytes) << y;
  }
  EXPECT_EQ(EncodeValue(1500, kJumpFlag), Bytes({0xA5, 0xDC}));
  EXPECT_THROW(EncodeValue(2048), rt::RuntimeError);
}

TEST(PecCoding, JumpsFoldUntilTheyReachTheLimit) {
  StitchWriter w = StartedWriter();
  EXPECT_EQ(w.Write({PecKind::Jump, 100, -50}).bytes, "");
  EXPECT_EQ(w.Write({PecKind::Stitch, 0, 0}).bytes, Bytes({0xA0, 0x64, 0xA0, 0x32, 0, 0}));

  StitchWriter v = StartedWriter();
  EXPECT_EQ(v.Write({PecKind::Jump, 500, 0}).bytes, "");
  EXPECT_EQ(v.Write({PecKind::Jump, 500, 0}).bytes, "");
  // A jump that only ends a long travel brings no needle down: no 00 00 after it.
  EXPECT_EQ(v.Write({PecKind::Jump, 500, 0}).bytes, Bytes({0xA5, 0xDC, 0xA0, 0x00}));
  EXPECT_EQ(v.ByteCount(), 6);  // with the start's move of nothing
}

TEST(PecCoding, FoldedJumpsBeyondTwelveBitsAreChained) {
  StitchWriter w = StartedWriter();
  w.Write({PecKind::Jump, 1100, 0});
  // 1100 + 2000 leaves the 12-bit range: two jumps reach the same place.
  std::string bytes = w.Write({PecKind::Stitch, 2000, -3000}).bytes;
  auto records = ReadAll(Bytes({0}) + Bytes({0}) + bytes);  // a leading stitch absorbs the first-record rule
  long x = 0, y = 0;
  for (const auto& r : records) {
    x += r.deltaX;
    y += r.deltaY;
  }
  EXPECT_EQ(x, 3100);
  EXPECT_EQ(y, -3000);
  EXPECT_EQ(records.back().kind, PecKind::Stitch);
  // A single stitch beyond the range is reached by jumps and sewn last.
  StitchWriter s = StartedWriter();
  auto pieces = ReadAll(Bytes({0, 0}) + s.Write({PecKind::Stitch, -5000, 0}).bytes);
  long sx = 0;
  for (const auto& r : pieces) sx += r.deltaX;
  EXPECT_EQ(sx, -5000);
  EXPECT_EQ(pieces.back().kind, PecKind::Stitch);
}

TEST(PecCoding, StartPointAndFirstJump) {
  StitchWriter near;
  EXPECT_EQ(near.Write({PecKind::Jump, 30, 0, 30, 0}).bytes, "");
  EXPECT_EQ(near.Write({PecKind::Stitch, 10, 0, 40, -7}).bytes, Bytes({0, 0}));
  EXPECT_EQ(near.StartX(), 40);
  EXPECT_EQ(near.StartY(), -7);

  StitchWriter far;
  std::string bytes = far.Write({PecKind::Stitch, 1003, 0, 1003, 0}).bytes;
  EXPECT_EQ(far.StartX(), 501);
  EXPECT_EQ(far.StartY(), 0);
  EXPECT_EQ(bytes, EncodeValue(502, kJumpFlag) + EncodeValue(0, kJumpFlag));
}

TEST(PecCoding, ColourChangesAlternateAndRepeatsAreDropped) {
  StitchWriter w = StartedWriter();
  EXPECT_EQ(w.Write({PecKind::ColourChange, 0, 0}).bytes, Bytes({0, 0, 0xFE, 0xB0, 0x02}));
  auto again = w.Write({PecKind::ColourChange, 0, 0});
  EXPECT_TRUE(again.droppedColourChange);
  EXPECT_EQ(again.bytes, "");
  w.Write({PecKind::Stitch, 5, 5});
  EXPECT_EQ(w.Write({PecKind::ColourChange, 0, 0}).bytes, Bytes({0, 0, 0xFE, 0xB0, 0x01}));
  w.Write({PecKind::Stitch, 5, 5});
  EXPECT_EQ(w.Write({PecKind::ColourChange, 0, 0}).bytes, Bytes({0, 0, 0xFE, 0xB0, 0x02}));
  // A colour change during pending jumps follows the jump that ends them.
  w.Write({PecKind::Jump, 100, 0});
  EXPECT_EQ(w.Write({PecKind::ColourChange, 0, 0}).bytes, "");
  EXPECT_EQ(w.Write({PecKind::Stitch, 1, 0}).bytes, Bytes({0xA0, 0x65, 0xA0, 0x00, 0xFE, 0xB0, 0x01, 0, 0}));
  // A colour change that repeats the last point writes 00 00 first.
  w.Write({PecKind::Stitch, 1, 0});
  Rec code23{PecKind::ColourChange, 0, 0};
  code23.code23 = true;
  EXPECT_EQ(w.Write(code23).bytes, Bytes({0, 0, 0, 0, 0xFE, 0xB0, 0x02}));
}

TEST(PecCoding, ReaderDecodesForms) {
  auto records = ReadAll(Bytes({0x10, 0x20, 0x3F, 0x40, 0x8F, 0xBF, 0x81, 0x2C, 0xFE, 0xB0, 0x02, 0x00, 0x00,
                                0xA5, 0xDC, 0xA0, 0x00, 0x91, 0x00, 0x05}));
  ASSERT_EQ(records.size(), 7u);
  EXPECT_EQ(records[0].kind, PecKind::Stitch);  // a first record without a flag is a stitch
  EXPECT_EQ(records[0].deltaX, 16);
  EXPECT_EQ(records[0].deltaY, -32);
  EXPECT_EQ(records[1].kind, PecKind::Stitch);
  EXPECT_EQ(records[1].deltaX, 63);
  EXPECT_EQ(records[1].deltaY, 64);
  EXPECT_EQ(records[2].deltaX, -65);
  EXPECT_EQ(records[2].deltaY, -300);
  // FE B0 and its byte are a change without move; the empty move after it is its own record.
  EXPECT_EQ(records[3].kind, PecKind::ColourChange);
  EXPECT_EQ(records[3].deltaX, 0);
  EXPECT_EQ(records[3].deltaY, 0);
  EXPECT_EQ(records[4].kind, PecKind::Stitch);
  EXPECT_EQ(records[5].kind, PecKind::Jump);
  EXPECT_EQ(records[5].deltaX, 1500);
  EXPECT_EQ(records[6].kind, PecKind::Jump);  // the trim flag reads as a jump
  EXPECT_EQ(records[6].deltaX, 256);
  EXPECT_EQ(records[6].deltaY, -5);
  // A first record with the jump or trim flag is a jump.
  EXPECT_EQ(ReadAll(Bytes({0x90, 0x10, 0x00})).front().kind, PecKind::Jump);
  // A trim-flagged jump with a truncated Y ends the data.
  EXPECT_EQ(ReadAll(Bytes({0x00, 0x00, 0x91})).size(), 1u);
  // A stray byte in place of Y starts the record again.
  auto stray = ReadAll(Bytes({0x00, 0x00, 0x05, 0xC3, 0x06, 0x07}));
  ASSERT_EQ(stray.size(), 2u);
  EXPECT_EQ(stray[1].deltaX, 6);
  EXPECT_EQ(stray[1].deltaY, -7);
}

TEST(PecCoding, WrittenStitchPositionsReadBackUnchanged) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> kind(0, 9), small(-150, 150), large(-2500, 2500);
  StitchWriter w;
  std::string data;
  std::vector<std::pair<long, long>> expected;
  long x = 0, y = 0;  // PEC coordinates, Y down
  bool first = true;
  long startX = 0, startY = 0;
  for (int i = 0; i < 3000; ++i) {
    const int k = kind(random);
    const PecKind pk = k < 6 ? PecKind::Stitch : PecKind::Jump;
    const long dx = k == 9 ? large(random) : small(random), dy = k == 9 ? large(random) : small(random);
    x += dx;
    y -= dy;
    data += w.Write({pk, dx, dy, static_cast<double>(x), static_cast<double>(y)}).bytes;
    if (pk == PecKind::Stitch) {
      if (first) {
        startX = x;
        startY = y;
        first = false;
      }
      if (expected.empty() || expected.back() != std::pair{x, y}) expected.emplace_back(x, y);
    }
  }
  ASSERT_LT(std::max(std::labs(startX), std::labs(startY)), 800);
  EXPECT_EQ(w.ByteCount(), static_cast<int64_t>(data.size()));
  long rx = w.StartX(), ry = w.StartY();
  std::vector<std::pair<long, long>> actual;
  bool firstRead = true;
  for (const auto& r : ReadAll(data)) {
    rx += r.deltaX;
    ry -= r.deltaY;
    if ((r.kind == PecKind::Stitch || firstRead) && (actual.empty() || actual.back() != std::pair{rx, ry}))
      actual.emplace_back(rx, ry);
    firstRead = false;
  }
  // Every stitch comes back in order, the first one (the start point) too;
  // the only extra points are the needle drops at the ends of folded jumps.
  size_t matched = 0;
  for (const auto& p : actual)
    if (matched < expected.size() && p == expected[matched]) ++matched;
  EXPECT_EQ(matched, expected.size());
  EXPECT_LT(actual.size(), expected.size() * 2);
  EXPECT_EQ(actual.back(), expected.back());
}
