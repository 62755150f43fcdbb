// Designs the engine writes in the 3-byte family and EXP load into the control
// with the extents and colour blocks the engine itself recorded for them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "../tajima/ConversionSupport.h"
#include "ThumbDesign.h"

namespace {

using enginetest::QepBuilder;
using std::string;

// The T04 and T05 wrappers open with the record 81 00 00, which the flag-last
// layout reads as a move of one unit up: the design lies one unit higher.
struct FormatCase {
  const char* extension;
  int leadInY;
};
const FormatCase kFormats[] = {{"dst", 0}, {"tap", 0}, {"t01", 0}, {"dsb", 0},
                               {"t03", 0}, {"u01", 0}, {"dsz", 0}, {"t04", 1},
                               {"t05", 1}, {"ksm", 0}, {"10o", 0}, {"exp", 0}};

// Three colour blocks with moves longer than one record holds, off centre.
string ThreeBlockQep() {
  return QepBuilder()
      .Colours(3, string("\xff\x00\x00\x00\xff\x00\x00\x00\xff", 9))
      .Stitch(0, 0)
      .Stitch(40, -30)
      .Stitch(400, -250)
      .Stitch(380, 120)
      .Record(2, 380, 120)
      .Record(1, -300, 160)
      .Stitch(-300, 160)
      .Stitch(-290, 400)
      .Stitch(-120, 380)
      .Record(2, -120, 380)
      .Stitch(-100, 300)
      .Stitch(250, 310)
      .Stitch(240, 290)
      .Bytes();
}

struct HeaderExtents {
  int plusX, minusX, plusY, minusY;
};

int TextField(const string& header, const char* label) {
  size_t at = header.find(label);
  EXPECT_NE(at, string::npos) << label;
  return at == string::npos ? 0 : std::atoi(header.c_str() + at + 3);
}

// The "+X:", "-X:", "+Y:" and "-Y:" lines of a DstTextHeader.
HeaderExtents TextHeaderExtents(const string& header) {
  return {TextField(header, "+X:"), TextField(header, "-X:"), TextField(header, "+Y:"),
          TextField(header, "-Y:")};
}

// The converter between files of the test's own folder, by their extensions.
class EngineFilesTest : public ConversionTest {};

}  // namespace

TEST_F(EngineFilesTest, EveryFormatLoadsWithTheExtentsAndBlocksTheEngineWrote) {
  enginetest::WriteBytes(Path("design.qep"), ThreeBlockQep());
  ASSERT_EQ(Convert(Path("design.qep"), Path("design.dst")), 0);
  // The engine's account of the design: the text header of its DST output.
  const string dstHeader = enginetest::ReadBytes(Path("design.dst"));
  const HeaderExtents expected = TextHeaderExtents(dstHeader);
  const int colours = TextField(dstHeader, "CO:");
  ASSERT_EQ(expected.plusX + expected.minusX, 700);
  ASSERT_EQ(colours, 3);

  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(c.extension);
    string file = Path(string("design.") + c.extension);
    ASSERT_EQ(Convert(Path("design.qep"), file), 0);
    string bytes = enginetest::ReadBytes(file);
    // DST, DSB, DSZ and KSM carry the engine's text header themselves.
    bool hasTextHeader = bytes.compare(0, 3, "LA:") == 0;
    HeaderExtents own = hasTextHeader ? TextHeaderExtents(bytes) : expected;
    if (hasTextHeader) {
      EXPECT_EQ(TextField(bytes, "CO:"), colours);
    }

    thumb::CThumbDesign design;
    ASSERT_EQ(design.LoadThumbDesign(file), 0);
    EXPECT_EQ(design.MaxX(), own.plusX);
    EXPECT_EQ(design.MinX(), -own.minusX);
    EXPECT_EQ(design.MaxY(), own.plusY + c.leadInY);
    EXPECT_EQ(design.MinY(), -own.minusY + c.leadInY);
    EXPECT_EQ(design.DesignWidth(), own.plusX + own.minusX);
    EXPECT_EQ(design.DesignHeight(), own.plusY + own.minusY);
    EXPECT_EQ(design.Colours(), colours);
  }
}
