/*
 * Checks that a path's extension alone picks the reader index, in upper or lower case, with -1 for
 * an unknown or missing one.
 */
#include <gtest/gtest.h>

#include "ThumbFormat.h"

using namespace thumb;

TEST(ThumbFormatTest, ExtensionSelectsReaderIndex) {
  struct Case {
    const char* path;
    int index;
  };
  // The names starting with u share one index however long they are, as u05, U and UNKNOWN show.
  // Other extensions must match in full, so dst2 gives -1 although it begins with dst. No files
  // are created for these paths, so the result rests on their text.
  const Case cases[] = {
      {"/d/a.dst", kThumbDst},      {"/d/a.DST", kThumbDst},     {"/d/a.Dst", kThumbDst},
      {"/d/a.u05", kThumbBarudanU}, {"/d/a.U", kThumbBarudanU},  {"/d/a.UNKNOWN", kThumbBarudanU},
      {"/d/a.dst.bak", -1},         {"/d/design", -1},           {"/d/a.", -1},
      {"/d/a.vst", kThumbVst},      {"/d/a.qep", kThumbQep},     {"/d/a.exp", kThumbExp},
      {"/d/a.xxx", kThumbXxx},      {"/d/a.jef", kThumbJef},     {"/d/a.sew", kThumbSew},
      {"/d/a.emd", kThumbEmd},      {"/d/a.10o", kThumb10o},     {"/d/a.pcm", kThumbPcm},
      {"/d/a.pcs", kThumbPcs},      {"/d/a.pes", kThumbPes},     {"/d/a.shv", kThumbShv},
      {"/d/a.tap", kThumbTap},      {"/d/a.ksm", kThumbKsm},     {"/d/a.dsb", kThumbDsb},
      {"/d/a.dsz", kThumbDsz},      {"/d/a.t01", kThumbT01},     {"/d/a.t03", kThumbT03},
      {"/d/a.t04", kThumbT04},      {"/d/a.t05", kThumbT05},     {"/d/a.hus", kThumbHus},
      {"/d/a.vip", kThumbVip},      {"/d/a.vp3", kThumbVp3},     {"/d/a.dst2", -1},
      // Only the last path component counts.
      {"/d/folder.dst/design", -1}, {"folder.u01/design", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(GetThumbFormat(c.path), c.index) << c.path;
}
