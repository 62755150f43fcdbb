#pragma once
// What PCM and PCS share: 9-byte records of absolute Pfaff coordinates, cut
// into colour blocks at colour-change records.
#include <cstdint>
#include <functional>
#include <string>

#include "ReaderFrame.h"

namespace thumb {

constexpr int64_t kPfaffRecordBytes = 9;
constexpr uint8_t kPfaffColourChange = 3;

struct PfaffLayout {
  int64_t firstRecord = 0;
  int64_t recordCount = 0;  // whole records from firstRecord
  int32_t mode = 0;         // kPfaffModePcm or kPfaffModePcs
  int64_t coordinatesAt = 0;  // of the X triple within a record; Y follows 4 bytes on
  int64_t typeAt = 0;         // of the record type within a record
  // Of a colour-change record: the colour it changes to.
  std::function<ThumbColour(int64_t record)> changeColour;
  // PCS designs open with a colour change, which counts as one as well.
  bool countsOpeningChange = false;
};

// Reads the records into blocks, the first in `firstColour`.
void ReadPfaffRecords(std::string& buffer, const PfaffLayout& layout, ThumbColour firstColour,
                      DesignBuilder& out);

}  // namespace thumb
