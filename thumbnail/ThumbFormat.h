#pragma once
// The control's reader index, chosen by the text after the last '.' of a file
// name. It is not the engine's format code.
#include <string>

namespace thumb {

enum ThumbFormatIndex : int {
  kNoThumbFormat = -1,
  kThumbVst = 0,
  kThumbQep = 1,
  kThumbExp = 2,
  kThumbDst = 3,
  kThumbXxx = 4,
  kThumbJef = 5,
  kThumbSew = 6,
  kThumbEmd = 7,
  kThumbBarudanU = 8,  // any extension whose first character is U
  kThumb10o = 9,
  kThumbPcm = 10,
  kThumbPcs = 11,
  kThumbPes = 12,
  kThumbShv = 13,
  kThumbTap = 14,
  kThumbKsm = 15,
  kThumbDsb = 16,
  kThumbDsz = 17,
  kThumbT01 = 18,
  kThumbT03 = 19,
  kThumbT04 = 20,
  kThumbT05 = 21,
  kThumbHus = 22,
  kThumbVip = 23,
  kThumbVp3 = 24,
};

// The index for `path`, compared without regard to case; only the last path
// component is looked at, so a dot in a folder name never counts.
ThumbFormatIndex GetThumbFormat(const std::string& path);

}  // namespace thumb
