// Sources that hold no design: every format's reader refuses an empty file
// and one cut inside its fixed header, before the destination is touched.
#include <gtest/gtest.h>

#include <vector>

#include "DesignMembers.h"
#include "EngineTestSupport.h"
#include "StitchConvert.h"

namespace {

using namespace enginetest;
using engine::StitchConvert;
using engine::StitchConvertRequest;

const std::string kOldDesign = "the design that was there before";

class DamagedSources : public EngineTest {
 protected:
  // Converts `bytes` as a source of `code` onto a destination that already
  // holds a design; the result, with the destination checked to be as it was
  // on any failure.
  int16_t ConvertOntoOld(int16_t code, const std::string& bytes) {
    WriteBytes(Path("source"), bytes);
    WriteBytes(Path("old.qep"), kOldDesign);
    int16_t result = StitchConvert(engine::Module(), StitchConvertRequest{code, engine::kQep, Path("source"), Path("old.qep")});
    if (result != 0) EXPECT_EQ(ReadBytes(Path("old.qep")), kOldDesign) << "format " << code;
    return result;
  }
};

struct HeaderCase {
  int16_t code;
  size_t header;  // bytes before the first record; 0: records from the start
};

// The fixed header of every format the engine reads.
const std::vector<HeaderCase> kHeaders = {
    {engine::kDst, 512}, {engine::kDsb, 512}, {engine::kDsz, 512}, {engine::kKsm, 512},
    {engine::kQep, 512}, {engine::kQcd, 512}, {engine::kT01, 12},  {engine::kT03, 12},
    {engine::kT04, 12},  {engine::kT05, 12},  {engine::kCnd, 0},   {engine::kExp, 0},
    {engine::k10o, 0},   {engine::kTap, 0},   {engine::kNoExtension, 358}, {engine::kVst, 1024},
    {engine::kXxx, 256}, {engine::kEmd, 48},  {engine::kJef, 116}, {engine::kSew, 7544},
    {engine::kUxx, 256}, {engine::kPes, 12},  {engine::kPcm, 38},  {engine::kPcs, 4},
    {engine::kHus, 42},  {engine::kVip, 46},  {engine::kShv, 87},  {engine::kVp3, 5},
};

TEST_F(DamagedSources, AnEmptyFileOrOneCutInsideItsHeaderIsNoDesign) {
  ASSERT_EQ(kHeaders.size(), static_cast<size_t>(engine::kFormatCodeCount));
  for (const HeaderCase& k : kHeaders) {
    EXPECT_EQ(ConvertOntoOld(k.code, ""), rt::kInvalidFileFormat) << "empty, format " << k.code;
    if (k.header == 0) continue;
    EXPECT_EQ(ConvertOntoOld(k.code, std::string(k.header - 1, '\0')), rt::kInvalidFileFormat)
        << "cut, format " << k.code;
  }
}

std::string Le32(uint32_t v) {
  return std::string{static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                     static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
}

// A PES file whose PEC part starts at `pecOffset`, `total` bytes long.
std::string PesWithPecAt(uint32_t pecOffset, size_t total, const std::string& mark = "#PES0001") {
  std::string bytes = mark + Le32(pecOffset);
  bytes.resize(total, '\0');
  return bytes;
}

// A JEF header of 116 bytes whose stitches start at `offset`.
std::string JefWithStitchesAt(uint32_t offset, size_t total) {
  std::string bytes = Le32(offset) + Le32(10);
  bytes.resize(total, '\0');
  return bytes;
}

TEST_F(DamagedSources, HeadersThatFailTheirChecksOrPointPastTheEnd) {
  constexpr size_t kPecPart = 512 + 20;  // PEC header and its stitch header
  struct Case {
    const char* what;
    int16_t code;
    std::string bytes;
  };
  std::string random(2048, '\0');
  for (size_t i = 0; i < random.size(); ++i) random[i] = static_cast<char>((i * 7919 + 13) % 251);
  for (const Case& k : std::vector<Case>{
           {"PES of random bytes", engine::kPes, random},
           {"PES whose PEC part lies past the end", engine::kPes, PesWithPecAt(4000, 2048)},
           {"PES whose PEC stitch header is cut", engine::kPes, PesWithPecAt(12, 12 + kPecPart - 1)},
           {"JEF whose stitches start past the end", engine::kJef, JefWithStitchesAt(5000, 200)},
           {"JEF whose stitches start inside its header", engine::kJef, JefWithStitchesAt(8, 200)},
           {"VP3 without its mark", engine::kVp3, std::string(300, 'x')},
       }) {
    EXPECT_EQ(ConvertOntoOld(k.code, k.bytes), rt::kInvalidFileFormat) << k.what;
  }
}

TEST_F(DamagedSources, AValidHeaderWithoutStitchesIsAnEmptyDesign) {
  struct Case {
    const char* what;
    int16_t code;
    std::string bytes;
  };
  for (const Case& k : std::vector<Case>{
           {"DST header alone", engine::kDst, std::string(512, ' ')},
           {"JEF header alone", engine::kJef, JefWithStitchesAt(116, 116)},
       }) {
    EXPECT_EQ(ConvertOntoOld(k.code, k.bytes), 0) << k.what;
    EXPECT_EQ(QepRecords(Path("old.qep")), (std::vector<QepRecord>{{5, 0, 0}, {6, 0, 0}})) << k.what;
  }
}

// Through both conversion steps: the user's existing file stays as it was,
// and no pivot or temporary file is left behind.
TEST_F(DamagedSources, ConvertDesignKeepsTheExistingDestination) {
  WriteBytes(Path("rose.pes"), std::string(40, '\0'));
  WriteBytes(Path("rose.dst"), kOldDesign);
  EXPECT_EQ(engine::ConvertDesign(engine::Module(), Path("rose.pes"), Path("rose.dst")), rt::kInvalidFileFormat);
  EXPECT_EQ(ReadBytes(Path("rose.dst")), kOldDesign);
  EXPECT_TRUE(WorkFiles().empty());
  // The diagnostics say what is wrong with the file.
  EXPECT_NE(engine::Module().errorMessage.find(
                "|SC Error Number: 321|SC Error Message: Invalid file format: the file does not begin with #PES (PES)"),
            std::string::npos)
      << engine::Module().errorMessage;
}

}  // namespace
