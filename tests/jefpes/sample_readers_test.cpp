// The format readers over the real sample files, record by record.
#include <gtest/gtest.h>

#include "BinaryFile.h"
#include "ByteHelpers.h"
#include "SampleDesign.h"
#include "jef.h"
#include "pes_reader.h"
#include "sew.h"

using namespace engine;

namespace {

struct Read {
  std::vector<sample::Point> positions;
  int colourChanges = 0;
};

// Adds up the record deltas from the origin into absolute positions, one for each record whatever
// its kind. The start shift is taken off the first record only; for JEF it is zero.
Read ReadTwoByteDesign(const std::string& path, int64_t firstRecord, int firstShiftX, int firstShiftY) {
  rt::BinaryFile file(path, rt::BinaryFile::Mode::Read);
  file.Seek(firstRecord);
  Read out;
  double x = 0, y = 0;
  jef::Record r;
  bool first = true;
  // The callback hands over one byte at a time, so ReadRecord decides how many bytes a record
  // takes; the loop ends when it returns false.
  while (jef::ReadRecord([&] { return file.ReadByte(); }, r)) {
    if (first) {
      r.deltaX = static_cast<int16_t>(r.deltaX - firstShiftX);
      // The y delta is subtracted below, so the shift is added here to lower the resulting
      // position: a delta of 5 with a shift of 3 gives y = -8 instead of -5.
      r.deltaY = static_cast<int16_t>(r.deltaY + firstShiftY);
      first = false;
    }
    x += r.deltaX;
    y -= r.deltaY;
    out.colourChanges += r.colourChanges;
    out.positions.push_back({x, y});
  }
  return out;
}

}  // namespace

TEST(SampleReaders, JefFilesSewTheDesign) {
  const std::pair<const char*, size_t> files[] = {
      {"random1.jef", 0}, {"random1-ew.jef", 0}, {"random1-janome.jef", 2}, {"random1-me.jef", 0},
      {"random1-premier.jef", 0}};
  for (const auto& [name, firstStitch] : files) {
    const std::string path = sample::Path(name);
    rt::BinaryFile file(path, rt::BinaryFile::Mode::Read);
    // The first two bytes of a JEF file hold the offset of its first stitch record.
    const int16_t first = BytesToInt16(file.ReadAt(0, 2));
    Read r = ReadTwoByteDesign(path, first, 0, 0);
    EXPECT_EQ(sample::Mismatch(r.positions, firstStitch), "") << name;
    EXPECT_GE(r.colourChanges, 9) << name;
  }
}

TEST(SampleReaders, SewFilesSewTheDesign) {
  for (const char* name : {"random1-me.sew", "random1-wilcom.SEW"}) {
    // SEW records start right after the fixed-size header, and the first one includes the start
    // offset that is removed here.
    Read r = ReadTwoByteDesign(sample::Path(name), sew::kHeaderSize, sew::kStartOffsetX, sew::kStartOffsetY);
    EXPECT_EQ(sample::Mismatch(r.positions), "") << name;
    EXPECT_GE(r.colourChanges, 9) << name;
  }
}

TEST(SampleReaders, PesFilesSewTheDesignFromTheirPecPart) {
  // Premier's older versions keep one colour in the PEC part.
  const std::pair<const char*, int> files[] = {
      {"random1.pes", 9},           {"random1-brother-v1.pes", 9},  {"random1-brother-v2.pes", 9},
      {"random1-brother-v3.pes", 9}, {"random1-brother-v4.pes", 9},  {"random1-brother-v5.pes", 9},
      {"random1-brother-v6.pes", 9}, {"random1-ew.pes", 9},          {"random1-me.pes", 9},
      {"random1-premier-v2.pes", 0}, {"random1-premier-v4.pes", 0},  {"random1-premier-v6.pes", 9},
      {"random1-premier-v9.pes", 9}, {"random1-premier-v10.pes", 0}, {"random1-wilcom-v1.PES", 9},
      {"random1-wilcom-v4.PES", 9},  {"random1-wilcom-v5.PES", 9},   {"random1-wilcom-v6.PES", 9}};
  for (const auto& [name, changes] : files) {
    rt::BinaryFile file(sample::Path(name), rt::BinaryFile::Mode::Read);
    pes::PesReader reader;
    pes::PesReader::Start start = reader.ReadHeader(file, false);
    double x = start.posX, y = start.posY;
    // The start position from the header is itself the first entry, unlike in ReadTwoByteDesign,
    // where the first entry comes from a record. Without it the list would be one position short
    // at the front.
    std::vector<sample::Point> positions{{x, y}};
    int colourChanges = 0;
    pes::PesReader::Record r;
    while (reader.ReadRecord(r)) {
      x += r.deltaX;
      y -= r.deltaY;
      if (r.type == 2) ++colourChanges;
      positions.push_back({x, y});
    }
    EXPECT_EQ(sample::Mismatch(positions), "") << name;
    EXPECT_EQ(colourChanges, changes) << name;
  }
}
