// Offsets and counts read from a file lie inside it: a bad file gives -2 and
// never reads outside its bytes.
#include <gtest/gtest.h>

#include "DesignFiles.h"

using namespace thumb;
using readertest::FileBytes;

namespace {

// The extension in the name picks the reader, so it has to match the format the bytes imitate.
struct BadFile {
  const char* name;
  std::string bytes;
};

// Three section offsets at 20, 24 and 28 of a 60-byte file, so an offset of 60 is already at its
// end.
std::string HusWithSections(int64_t first, int64_t second, int64_t third) {
  return FileBytes().Bytes({0x5B, 0xAF, 0xC8, 0}).Le32(3).Le32(1).PadTo(20).Le32(first).Le32(second).Le32(third).PadTo(60).Str();
}

// Each entry breaks one format in its own way. In "wrapping.jef" adding 2 to the offset would wrap
// to 0 in 32 bits; in "odd.jef" 201 - 150 leaves 51 bytes, which do not divide into pairs; in
// "header.qep" the +X field holds a number too large for a double.
std::vector<BadFile> BadFiles() {
  std::vector<BadFile> files = {
      {"offset.jef", FileBytes().Le32(0x7FFFFFFF).PadTo(200).Str()},
      {"wrapping.jef", FileBytes().Le32(0xFFFFFFFE).PadTo(200).Str()},
      {"odd.jef", FileBytes().Le32(150).PadTo(201).Str()},
      {"offset.pes", FileBytes().Text("#PES0001").Le32(0xFFFFFF00).PadTo(700).Str()},
      {"short.pes", FileBytes().Text("#PES0001").Le32(200).PadTo(711).Str()},
      {"cut.pes", FileBytes().Text("#PES").Str()},
      {"marker.vp3", FileBytes().PadTo(6).Be16(4).PadTo(12).Bytes({0, 2, 1}).PadTo(300).Str()},
      {"chain.vp3", FileBytes().PadTo(6).Be16(0xFFF0).PadTo(300).Str()},
      {"negative.vp3", FileBytes().PadTo(6).Be16(4).PadTo(12).Bytes({0, 2, 0}).PadTo(20).Le16(-200).PadTo(300).Str()},
      {"image.shv", FileBytes().PadTo(86).Bytes({0, 0xFF, 0xFF, 1, 0xFF, 0xFF, 0xFF, 0xFF}).PadTo(300).Str()},
      {"name.shv", FileBytes().PadTo(86).Bytes({0x80}).PadTo(300).Str()},
      {"colours.shv", FileBytes().PadTo(86).Bytes({0, 2, 2}).PadTo(95).Bytes({250}).PadTo(200).Str()},
      {"beyond.hus", HusWithSections(60, 70, 90)},
      {"backwards.hus", HusWithSections(50, 40, 55)},
      {"huge.hus", HusWithSections(0xFFFFFFF0, 0xFFFFFFF8, 0xFFFFFFFF)},
      {"table.vip", FileBytes().Bytes({0x5D, 0xFC, 0x90, 1}).Le32(3).Le32(500).PadTo(60).Str()},
      {"header.qep", FileBytes().PadTo(512, ' ').Put(41, "9e999").Bytes({0, 0, 0, 0, 0}).Str()},
      {"short.pcs", FileBytes().Bytes({0x32, 3, 200}).PadTo(60).Str()},
  };
  return files;
}

TEST(BadFilesTest, StructuresOutsideTheFileGiveUnreadable) {
  thumbtest::TempFolder folder;
  for (const BadFile& bad : BadFiles()) {
    SCOPED_TRACE(bad.name);
    // A new design for each file, so no blocks can be left over from an earlier load.
    CThumbDesign design;
    EXPECT_EQ(readertest::LoadBytes(design, folder, bad.name, bad.bytes), kThumbUnreadable);
    // The result code alone would not show blocks kept from a load that failed halfway.
    EXPECT_TRUE(design.Blocks().empty());
  }
}

}  // namespace
