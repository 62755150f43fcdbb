#pragma once
// The frame shared by the readers of the 3-byte record family (DST, TAP, T01,
// DSB, T03, U??, DSZ, T04, T05, KSM, 10O). The formats differ only in how a
// record is laid out and in the rules below; each format's file fills them in.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ReaderFrame.h"

namespace thumb {

struct ThreeByteRecord {
  int16_t dx = 0;
  int16_t dy = 0;  // the file's Y, growing upwards
  uint8_t flag = 0;
};

// A record that gives each move's size apart from its sign: the flag byte's
// `xNegative` and `yNegative` bits make the move negative.
inline ThreeByteRecord SignedRecord(int x, int y, uint8_t flag, uint8_t xNegative, uint8_t yNegative) {
  return {static_cast<int16_t>(flag & xNegative ? -x : x), static_cast<int16_t>(flag & yNegative ? -y : y),
          flag};
}

using RecordDecoder = ThreeByteRecord (*)(const uint8_t* record);
using FlagTest = bool (*)(uint8_t flag);

struct ThreeByteRules {
  RecordDecoder decode = nullptr;
  size_t minimumLength = 0;
  size_t firstRecord = 0;
  FlagTest isEndMark = nullptr;    // ends the extents pass; none: read to the end
  FlagTest endsBlock = nullptr;    // the record belongs to the block it ends
  FlagTest isColourChange = nullptr;
  FlagTest stopsReading = nullptr;  // after the block this record ends; none: end of file
  size_t keepAbove = 0;            // a block is kept when it has more points
  bool stepsOverOpening = false;   // a block-ending record that opens a block makes none
  FlagTest makesNoPoint = nullptr;  // records that neither move nor draw in the block pass
  FlagTest leadsIn = nullptr;       // records before the first block that make none and change nothing
  bool cyclesDefaultColours = false;  // DST: default colours repeat after entry 93
  bool numbersNeedles = false;        // U??: blocks go by the needle numbers in the file
  // When set, a block with no stitch record is no block: a needle select
  // before the first stitch, two in a row, or one with nothing sewn after it
  // before the end. Its moves still count; a leading one still moves the
  // colours on, and a colour change counts as a needle change only when a
  // sewn block follows it.
  FlagTest makesStitch = nullptr;
};

// The rules of the formats whose one end record ends the extents pass, closes
// the last block and stops reading.
struct EndMarkedFormat {
  RecordDecoder decode;
  FlagTest isEnd;
  FlagTest endsBlock;
  FlagTest isColourChange;
};
ThreeByteRules EndMarkedRules(const EndMarkedFormat& format, size_t header, size_t keepAbove);

int32_t ReadThreeByteDesign(const std::string& path, const ThreeByteRules& rules,
                            DesignBuilder& out);

}  // namespace thumb
