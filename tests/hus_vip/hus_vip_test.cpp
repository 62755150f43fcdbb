/*
 * Tests the conversion between QEP and the HUS and VIP formats, whose files hold a header, a
 * colour table and three compressed sections: attributes, x moves and y moves. Some tests convert
 * a generated design and take the result apart with ExpandSections; others assemble a file with
 * BuildContainer, damage it and expect a refusal. Sample files and a separately written colour key
 * check the engine against other programs, which a round trip through its own code cannot do.
 * Several tests also check that no temporary section file remains, after success as well as after
 * failure.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "CompressionMembers.h"
#include "EngineTestSupport.h"
#include "HusVip.h"
#include "StitchConvert.h"

namespace {

using namespace enginetest;
using engine::StitchConvert;
using engine::StitchConvertRequest;

// One byte per record in each string: the bytes at the same index in attributes, x and y belong
// together.
struct Sections {
  std::string attributes, x, y;
};

// The three sections of a HUS or VIP file, expanded.
Sections ExpandSections(const std::string& file) {
  // The offsets at 20, 24 and 28 count from the start of the file. Each of the first two sections
  // ends where the next begins, and the third runs to the end of the file.
  uint32_t o1 = static_cast<uint32_t>(Int32At(file, 20)), o2 = static_cast<uint32_t>(Int32At(file, 24)),
           o3 = static_cast<uint32_t>(Int32At(file, 28));
  return {engine::DecompressMemExtern(file.substr(o1, o2 - o1)), engine::DecompressMemExtern(file.substr(o2, o3 - o2)),
          engine::DecompressMemExtern(file.substr(o3))};
}

// A HUS or VIP file from plain sections and a colour table.
std::string BuildContainer(const char* magic, size_t headerSize, int colours, const std::string& table,
                           const Sections& plain) {
  // The sections are packed first, because the second and third offsets depend on the packed
  // sizes. With a 42-byte header and a 2-byte table the attributes start at 44. Header fields not
  // set here, such as the extents at 12 to 18, stay zero.
  std::string packed[3] = {engine::CompressMemExtern(plain.attributes), engine::CompressMemExtern(plain.x),
                           engine::CompressMemExtern(plain.y)};
  std::string file(headerSize, '\0');
  file.replace(0, 4, magic, 4);
  file.replace(4, 4, engine::Int32ToBytes(static_cast<double>(plain.attributes.size())));
  file.replace(8, 4, engine::Int32ToBytes(colours));
  size_t first = headerSize + table.size();
  file.replace(20, 4, engine::Int32ToBytes(static_cast<double>(first)));
  file.replace(24, 4, engine::Int32ToBytes(static_cast<double>(first + packed[0].size())));
  file.replace(28, 4, engine::Int32ToBytes(static_cast<double>(first + packed[0].size() + packed[1].size())));
  return file + table + packed[0] + packed[1] + packed[2];
}

class HusVipTest : public EngineTest {
 protected:
  int16_t Convert(const std::string& from, const std::string& to, int16_t fromCode, int16_t toCode) {
    return StitchConvert(engine::Module(), StitchConvertRequest{fromCode, toCode, from, to});
  }
  // A QEP design of two colours: 60 stitches, a colour change, 38 stitches.
  void WriteTwoColourQep(const std::string& path) {
    QepBuilder qep;
    qep.Colours(2, std::string("\xFF\x00\x00\x00\x00\xFF", 6));
    int x = 0, y = 0;
    // x steps by -3 to 3 and y by -2 to 2, so each move is small. Record 60 is the colour change,
    // and it carries a move of its own (1, -2): a converter that dropped the move of a colour
    // change would shift the 38 stitches after it.
    for (int i = 0; i < 99; ++i) {
      x += (i % 7) - 3;
      y += (i % 5) - 2;
      if (i == 60) qep.Record(engine::kColourChange, x, y);
      else qep.Stitch(x, y);
    }
    qep.WriteTo(path);
  }
  bool NoSectionFilesLeft() const {
    // Section files are known by the start of their name, $temp.s, whatever follows it.
    for (const std::string& name : WorkFiles())
      if (name.rfind("$temp.s", 0) == 0) return false;
    return true;
  }
};

TEST_F(HusVipTest, HusFromQepHasHeaderColourTableAndEqualSections) {
  WriteTwoColourQep(Path("two.qep"));
  ASSERT_EQ(Convert(Path("two.qep"), Path("two.hus"), engine::kQep, engine::kHus), 0);
  std::string hus = ReadBytes(Path("two.hus"));
  EXPECT_EQ(hus.substr(0, 4), std::string("\x5B\xAF\xC8\x00", 4));
  const double records = Int32At(hus, 4);
  EXPECT_EQ(Int32At(hus, 8), 2);
  // The first section follows the 42-byte header and two table entries of two bytes each: 42 + 4 =
  // 46.
  EXPECT_EQ(Int32At(hus, 20), 46);
  EXPECT_EQ(hus.substr(32, 10), std::string(10, '\0'));
  // The extents start from 0, so they include the origin even if no stitch lies there.
  int maxX = 0, minX = 0, maxY = 0, minY = 0;
  for (const QepRecord& r : QepBody(Path("two.qep"))) {
    maxX = std::max(maxX, r.x), minX = std::min(minX, r.x), maxY = std::max(maxY, r.y), minY = std::min(minY, r.y);
  }
  // The y extents are stored with the sign turned. In this design x runs from -6 to 0 and y from
  // -3 to 0, so the four fields hold 0, 3, -6 and 0.
  EXPECT_EQ(Int16At(hus, 12), maxX);
  EXPECT_EQ(Int16At(hus, 14), -minY);
  EXPECT_EQ(Int16At(hus, 16), minX);
  EXPECT_EQ(Int16At(hus, 18), -maxY);
  Sections s = ExpandSections(hus);
  // The record count in the header includes the closing 0x90 mark, so the three sections have
  // exactly that length.
  EXPECT_EQ(s.attributes.size(), records);
  EXPECT_EQ(s.x.size(), records);
  EXPECT_EQ(s.y.size(), records);
  EXPECT_EQ(static_cast<uint8_t>(s.attributes.back()), 0x90);
  EXPECT_NE(s.attributes.find('\x84'), std::string::npos);
  // Red and blue are the nearest HUS threads, each as index and a 0 byte.
  EXPECT_EQ(hus[43], '\0');
  EXPECT_EQ(hus[45], '\0');
  EXPECT_TRUE(NoSectionFilesLeft());
}

TEST_F(HusVipTest, VipScramblesItsRgbTable) {
  WriteTwoColourQep(Path("two.qep"));
  ASSERT_EQ(Convert(Path("two.qep"), Path("two.vip"), engine::kQep, engine::kVip), 0);
  std::string vip = ReadBytes(Path("two.vip"));
  EXPECT_EQ(vip.substr(0, 4), std::string("\x5D\xFC\x90\x01", 4));
  // VIP has a 46-byte header and four bytes a colour, so two colours put the first section at 46 +
  // 8 = 54.
  EXPECT_EQ(Int32At(vip, 20), 54);
  EXPECT_EQ(vip.substr(32, 14), std::string(14, '\0'));
  // Unscrambled, each entry is red, green, blue and a zero byte. The string's length is given
  // because it contains zero bytes.
  EXPECT_EQ(engine::UnscrambleVipColours(vip.substr(46, 8)), std::string("\xFF\x00\x00\x00\x00\x00\xFF\x00", 8));
  EXPECT_EQ(ExpandSections(vip).attributes.size(), Int32At(vip, 4));
}

// Positions are compared record by record. The sections store moves, so one wrong move would show
// in each later record as well.
TEST_F(HusVipTest, QepThroughHusAndVipKeepsEveryPosition) {
  WriteTwoColourQep(Path("two.qep"));
  for (int16_t code : {engine::kHus, engine::kVip}) {
    std::string middle = Path(code == engine::kHus ? "two.hus" : "two.vip");
    ASSERT_EQ(Convert(Path("two.qep"), middle, engine::kQep, code), 0);
    ASSERT_EQ(Convert(middle, Path("back.qep"), code, engine::kQep), 0);
    std::vector<QepRecord> before = QepBody(Path("two.qep")), after = QepBody(Path("back.qep"));
    ASSERT_FALSE(after.empty());
    // The end mark is a record of its own: the last stitch is still sewn.
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < after.size(); ++i) {
      EXPECT_EQ(after[i].type, before[i].type) << i;
      EXPECT_EQ(after[i].x, before[i].x) << i;
      EXPECT_EQ(after[i].y, before[i].y) << i;
    }
    EXPECT_TRUE(NoSectionFilesLeft());
  }
}

TEST_F(HusVipTest, RealDesignsOfOtherProgramsAreRead) {
  for (const char* name : {"random1-me.hus", "random1-premier.hus", "random1-wilcom.HUS", "random1-me.vip",
                           "random1-premier.vip", "random1-wilcom.VIP"}) {
    std::filesystem::copy_file(std::string(HOOP_SAMPLES_DIR) + "/" + name, Path(name));
    std::string lower = name;
    // The format code comes from the name, which is written in either case; whatever is not HUS is
    // taken as VIP.
    int16_t code = (lower.find("hus") != std::string::npos || lower.find("HUS") != std::string::npos) ? engine::kHus
                                                                                                        : engine::kVip;
    ASSERT_EQ(Convert(Path(name), Path("out.qep"), code, engine::kQep), 0) << name;
    size_t stitches = 0;
    for (const QepRecord& r : QepBody(Path("out.qep"))) stitches += r.type == engine::kStitch;
    EXPECT_GE(stitches, 30u) << name;
    EXPECT_EQ(Int16At(ReadBytes(Path("out.qep")), 103), 10) << name << ": the colours of its table";
  }
}

// The x moves 5, 3, 1 put the records at 5, 8 and 9, with 0x90 in the middle read as a jump. When
// its move is changed to 0, the same attribute ends the design: only the first stitch remains and
// the third record is not read.
TEST_F(HusVipTest, EndAttributeEndsOnlyWithoutAMove) {
  // 144 with a move is a jump; the design then ends with the section.
  Sections plain{std::string("\x80\x90\x80", 3), std::string("\x05\x03\x01", 3), std::string("\x00\x00\x00", 3)};
  WriteBytes(Path("end.hus"), BuildContainer("ABCD", 42, 1, std::string(2, '\0'), plain));
  ASSERT_EQ(Convert(Path("end.hus"), Path("end.qep"), engine::kHus, engine::kQep), 0) << "any magic is read";
  std::vector<QepRecord> body = QepBody(Path("end.qep"));
  ASSERT_EQ(body.size(), 3u);
  EXPECT_EQ(body[1].type, engine::kJump);
  EXPECT_EQ(body[2].x, 9);

  plain.x = std::string("\x05\x00\x01", 3);
  WriteBytes(Path("stop.hus"), BuildContainer("ABCD", 42, 1, std::string(2, '\0'), plain));
  ASSERT_EQ(Convert(Path("stop.hus"), Path("stop.qep"), engine::kHus, engine::kQep), 0);
  EXPECT_EQ(QepBody(Path("stop.qep")).size(), 1u);
}

TEST_F(HusVipTest, SectionOffsetsAndColourCountOutsideTheFileAreRefused) {
  Sections plain{std::string("\x80\x80", 2), std::string("\x01\x01", 2), std::string("\x01\x01", 2)};
  // An intact file must convert first; otherwise the refusals below could come from something
  // other than the changed field.
  const std::string file = BuildContainer("\x5B\xAF\xC8\x00", 42, 1, std::string(2, '\0'), plain);
  WriteBytes(Path("good.hus"), file);
  ASSERT_EQ(Convert(Path("good.hus"), Path("good.qep"), engine::kHus, engine::kQep), 0);
  // Each case overwrites one four-byte field of the good file, where the table takes bytes 42 and
  // 43 and the first section starts at 44. An offset of 43 therefore cuts into the table, and a
  // count of 2 needs a table up to 46, past the start of the sections.
  struct {
    const char* fault;
    size_t field;
    double value;
  } cases[] = {
      {"second section before the first", 24, 10},
      {"third section past the end", 28, 2000000000.0},
      {"first section inside the colour table", 20, 43},
      {"colour table running into the sections", 8, 2},
      {"negative colour count", 8, -1},
      {"first section before the file", 20, -5},
  };
  for (const auto& bad : cases) {
    std::string damaged = file;
    damaged.replace(bad.field, 4, engine::Int32ToBytes(bad.value));
    WriteBytes(Path("bad.hus"), damaged);
    EXPECT_EQ(Convert(Path("bad.hus"), Path("bad.qep"), engine::kHus, engine::kQep), rt::kInvalidFileFormat) << bad.fault;
    EXPECT_FALSE(std::filesystem::exists(Path("bad.qep"))) << bad.fault;
    EXPECT_TRUE(NoSectionFilesLeft()) << bad.fault;
  }
}

// Compression is made to fail halfway, after the first section. The conversion must then report an
// error, leave no output file and remove the plain section file $temp.sd1. The blocking folder has
// something inside it, so it stays in place for both formats.
TEST_F(HusVipTest, AFailedSectionCompressionLeavesNoDesign) {
  WriteTwoColourQep(Path("two.qep"));
  // A folder in the place of the second compressed section cannot be replaced.
  std::filesystem::create_directories(WorkPath("$temp.sc2") + "/held");
  for (int16_t code : {engine::kHus, engine::kVip}) {
    std::string out = Path(code == engine::kHus ? "two.hus" : "two.vip");
    EXPECT_NE(Convert(Path("two.qep"), out, engine::kQep, code), 0);
    EXPECT_FALSE(std::filesystem::exists(out));
    EXPECT_FALSE(std::filesystem::exists(WorkPath("$temp.sd1")));
  }
}

TEST_F(HusVipTest, ABombSectionIsRefusedAtTheHeadersCount) {
  // Blocks of 65535 copies of one 256-byte match: a few bytes that expand to
  // hundreds of megabytes unless the expansion is bounded.
  std::string bomb;
  // Appends the n low bits of value, highest bit first, and starts a new byte after every eight.
  // The count of bits written lives in the lambda between calls, so blocks follow each other
  // without padding.
  auto bits = [&bomb, used = 0](int n, unsigned value) mutable {
    for (int bit = n - 1; bit >= 0; --bit, ++used) {
      if (used % 8 == 0) bomb += '\0';
      if ((value >> bit) & 1) bomb.back() = static_cast<char>(bomb.back() | (0x80 >> (used % 8)));
    }
  };
  bits(16, 1), bits(5, 0), bits(5, 0), bits(9, 0), bits(9, 0x80), bits(5, 0), bits(5, 0);  // one stitch attribute
  // A block takes 16+5+5+9+9+5+5 = 54 bits and stands for 65535 * 256 = 16,776,960 bytes. The 40
  // blocks are 270 bytes in the file and would expand to about 671 million.
  for (int block = 0; block < 40; ++block)
    bits(16, 0xFFFF), bits(5, 0), bits(5, 0), bits(9, 0), bits(9, 256 + 253), bits(5, 0), bits(5, 0);
  bits(32, 0);
  std::string packedMoves = engine::CompressMemExtern(std::string(1, '\0'));
  std::string file(42, '\0');
  // The header is otherwise well formed: one colour, a table of two bytes at 42, and sections from
  // 44 on in the right order. The refusal must therefore come from the size of the expanded
  // section and not from an offset.
  file.replace(4, 4, engine::Int32ToBytes(1000));
  file.replace(8, 4, engine::Int32ToBytes(1));
  file.replace(20, 4, engine::Int32ToBytes(44));
  file.replace(24, 4, engine::Int32ToBytes(static_cast<double>(44 + bomb.size())));
  file.replace(28, 4, engine::Int32ToBytes(static_cast<double>(44 + bomb.size() + packedMoves.size())));
  file += std::string(2, '\0') + bomb + packedMoves + packedMoves;
  WriteBytes(Path("bomb.hus"), file);
  // Expanded one byte past the count of 1000, the section disagrees with it.
  EXPECT_EQ(Convert(Path("bomb.hus"), Path("bomb.qep"), engine::kHus, engine::kQep), rt::kInvalidFileFormat);
  EXPECT_FALSE(std::filesystem::exists(Path("bomb.qep")));
  EXPECT_TRUE(NoSectionFilesLeft());
  // A count beyond what any design holds is refused before anything expands.
  file.replace(4, 4, engine::Int32ToBytes(10'000'000));
  WriteBytes(Path("bomb.hus"), file);
  EXPECT_EQ(Convert(Path("bomb.hus"), Path("bomb.qep"), engine::kHus, engine::kQep), rt::kInvalidFileFormat);
  EXPECT_TRUE(NoSectionFilesLeft());
}

// The table is 404 bytes long, four more than the key, so its end uses the start of the key again.
// The key is loaded here because this test does not use the fixture.
TEST(VipColourKey, ScramblingIsUndoneAndTheKeyWrapsAfter400Bytes) {
  engine::LoadVipColourKey();
  ASSERT_EQ(engine::VipColourKey().size(), 400u);
  std::string table;
  for (int i = 0; i < 404; ++i) table += static_cast<char>(i * 7);
  EXPECT_EQ(engine::UnscrambleVipColours(engine::ScrambleVipColours(table)), table);
  std::string zeros(401, '\0');
  std::string scrambled = engine::ScrambleVipColours(zeros);
  // With zero input each byte is the key byte XOR the previous output.
  EXPECT_EQ(static_cast<uint8_t>(scrambled[400]),
            static_cast<uint8_t>(engine::VipColourKey()[0] ^ scrambled[399]));
}

// The expected bytes for "abc" pin the packed format itself, since a round trip would also pass if
// both directions changed together. An empty string must survive the trip as well.
TEST_F(HusVipTest, CompressionMembersOverFilesAndBytes) {
  std::string abc = engine::CompressMemExtern("abc");
  EXPECT_EQ(abc, std::string("\x00\x04\x28\x05\x3F\xF1\x37\xB0\xD0\x00\x6C", 11));
  EXPECT_EQ(engine::DecompressMemExtern(abc), "abc");
  EXPECT_EQ(engine::DecompressMemExtern(engine::CompressMemExtern("")), "");

  std::string text;
  // The text repeats every six characters, so the packer has long matches to find over its 5000
  // bytes.
  for (int i = 0; i < 5000; ++i) text += static_cast<char>("stitch"[i % 6] + i % 3);
  WriteBytes(Path("plain.bin"), text);
  EXPECT_EQ(engine::CompressFileExtern(Path("plain.bin"), Path("packed.bin")), 0);
  EXPECT_EQ(engine::DecompressFileExtern(Path("packed.bin"), Path("back.bin")), 0);
  EXPECT_EQ(ReadBytes(Path("back.bin")), text);

  // A missing source is no error for CompressFileExtern: it returns 0 and leaves an empty file. A
  // caller that must notice the failure needs CompressFileStatus, which gives a negative number
  // for it.
  EXPECT_EQ(engine::CompressFileExtern(Path("missing.bin"), Path("empty.bin")), 0);
  EXPECT_EQ(ReadBytes(Path("empty.bin")), "");
  // The status the destination step looks at.
  EXPECT_EQ(engine::CompressFileStatus(Path("plain.bin"), Path("packed2.bin")), 0);
  EXPECT_LT(engine::CompressFileStatus(Path("missing.bin"), Path("empty2.bin")), 0);
}

}  // namespace

namespace {

// The first 40 bytes of the table real VIP files scramble their colours with,
// as three writers' files show, written out here on their own: a reader of
// another program's making.
const uint8_t kRealVipKey[40] = {0x2E, 0x82, 0xE4, 0x6F, 0x38, 0xA9, 0xDC, 0xC6, 0x7B, 0xB6, 0x28, 0xAC, 0xFD, 0xAA,
                                 0x8A, 0x4E, 0x76, 0x2E, 0xF0, 0xE4, 0x25, 0x1B, 0x8A, 0x68, 0x4E, 0x92, 0xB9, 0xB4,
                                 0x95, 0xF0, 0x3E, 0xEF, 0xF7, 0x40, 0x24, 0x18, 0x39, 0x31, 0xBB, 0xE1};

// Each plain byte is the scrambled byte XOR the key byte XOR the scrambled byte before it, with 0
// before the first. For a table starting E0 10 the scrambled bytes are CE and 5C: 5C ^ 82 ^ CE
// gives 10 again. Only 40 key bytes are known here, so a table longer than ten colours would come
// back cut.
std::string UnscrambleAsOthersDo(const std::string& scrambled) {
  std::string plain;
  uint8_t previous = 0;
  for (size_t i = 0; i < scrambled.size() && i < sizeof kRealVipKey; ++i) {
    const auto s = static_cast<uint8_t>(scrambled[i]);
    plain += static_cast<char>(s ^ kRealVipKey[i] ^ previous);
    previous = s;
  }
  return plain;
}

// The palette a conversion into QEP gives, R, G, B a colour.
std::string QepPalette(const std::string& qep) { return qep.substr(113, 3 * static_cast<size_t>(Int16At(qep, 103))); }

}  // namespace

// Real VIP files read with the colours their writer gave the same design's
// VP3 file; random1-premier.vip (no VP3 of that writer) with its PES file's
// pattern: colours 1 and 2 alike, 4 and 7 alike, the others all different.
TEST_F(HusVipTest, RealVipFilesReadWithTheirWritersColours) {
  const std::pair<const char*, const char*> pairs[] = {{"random1-me.vip", "random1-me.vp3"},
                                                       {"random1-wilcom.VIP", "random1-wilcom.VP3"}};
  for (const auto& [vip, vp3] : pairs) {
    // Both files hold the same design from the same writer, so after conversion the two QEP
    // palettes can be compared byte for byte.
    for (const char* name : {vip, vp3}) std::filesystem::copy_file(std::string(HOOP_SAMPLES_DIR) + "/" + name, Path(name));
    ASSERT_EQ(Convert(Path(vip), Path("vip.qep"), engine::kVip, engine::kQep), 0) << vip;
    ASSERT_EQ(Convert(Path(vp3), Path("vp3.qep"), engine::kVp3, engine::kQep), 0) << vp3;
    EXPECT_EQ(QepPalette(ReadBytes(Path("vip.qep"))), QepPalette(ReadBytes(Path("vp3.qep")))) << vip;
    // Ten colours of three bytes each; without this check two empty palettes would count as equal.
    EXPECT_EQ(QepPalette(ReadBytes(Path("vip.qep"))).size(), 30u) << vip;
  }
  std::filesystem::copy_file(std::string(HOOP_SAMPLES_DIR) + "/random1-premier.vip", Path("premier.vip"));
  ASSERT_EQ(Convert(Path("premier.vip"), Path("premier.qep"), engine::kVip, engine::kQep), 0);
  const std::string palette = QepPalette(ReadBytes(Path("premier.qep")));
  ASSERT_EQ(palette.size(), 30u);
  auto colour = [&palette](int n) { return palette.substr(3 * static_cast<size_t>(n - 1), 3); };
  // Each pair is compared once, 45 in all. A wrong key would break the pattern, since equal
  // colours at different places in the table are scrambled with different key bytes.
  for (int a = 1; a <= 10; ++a)
    for (int b = a + 1; b <= 10; ++b) {
      const bool alike = (a == 1 && b == 2) || (a == 4 && b == 7);
      EXPECT_EQ(colour(a) == colour(b), alike) << a << " and " << b;
    }
}

// Another program unscrambles the colour table we write into our colours.
TEST_F(HusVipTest, OurVipColoursReadBackWithTheRealKey) {
  // The colours differ in every channel, so swapped channels or entries would show. Scrambling and
  // unscrambling with the engine's own functions would agree under any shared key; only the
  // separate key above shows that other programs can read the table.
  QepBuilder qep;
  const std::string colours("\xE0\x10\x20\x10\xC0\x30\x20\x30\xF0", 9);
  qep.Colours(3, colours);
  qep.Stitch(10, 10).Stitch(20, 10).Record(engine::kColourChange, 20, 10).Stitch(30, 20).Record(engine::kColourChange, 30, 20);
  qep.Stitch(40, 20).Stitch(50, 30);
  qep.WriteTo(Path("three.qep"));
  ASSERT_EQ(Convert(Path("three.qep"), Path("three.vip"), engine::kQep, engine::kVip), 0);
  const std::string vip = ReadBytes(Path("three.vip"));
  ASSERT_EQ(Int32At(vip, 8), 3);
  // Three entries of four bytes start at 46, and these 12 bytes are within the 40 the separate key
  // covers.
  EXPECT_EQ(UnscrambleAsOthersDo(vip.substr(46, 12)),
            std::string("\xE0\x10\x20\x00\x10\xC0\x30\x00\x20\x30\xF0\x00", 12));
}
