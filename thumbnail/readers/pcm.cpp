// PCM: thread numbers of PcmThreads and 9-byte records of absolute Pfaff
// coordinates, most significant byte first.
#include "../ThreadColours.h"
#include "DesignBytes.h"
#include "PfaffCoordinates.h"
#include "PfaffRecords.h"
#include "Readers.h"

namespace thumb {
namespace {

// The first record's thread number must lie inside the file.
constexpr size_t kPcmMinimumBytes = 42;
constexpr int64_t kFirstThreadAt = 41;
// As the engine reads them: the colour-change record of the first block at
// 38, then the records from 47, each 0, X (3 bytes), 0, Y (3 bytes), flag.
constexpr int64_t kFirstRecordAt = 47;
constexpr int64_t kCoordinatesAt = 1;
constexpr int64_t kFlagAt = 8;
constexpr int64_t kChangeThreadAt = 3;

// The end: a record whose X bytes and flag are all zero (a colour change to
// thread 0 has its flag).
bool IsEndRecord(const DesignBytes& file, int64_t at) {
  return file.U8(at + 1) == 0 && file.U8(at + 2) == 0 && file.U8(at + 3) == 0 && file.U8(at + kFlagAt) == 0;
}

int64_t CountRecords(const DesignBytes& file) {
  int64_t count = 0;
  for (int64_t at = kFirstRecordAt; file.Has(at, kPfaffRecordBytes) && !IsEndRecord(file, at);
       at += kPfaffRecordBytes)
    ++count;
  return count;
}

}  // namespace

int32_t ReadPcm(const std::string& path, DesignBuilder& out) {
  std::string bytes;
  if (int32_t r = ReadDesignBytes(path, kPcmMinimumBytes, bytes); r != kThumbLoaded) return r;
  out.ResetFigures();
  PfaffLayout layout;
  ThumbColour firstColour;
  {
    DesignBytes file(bytes);
    layout.firstRecord = kFirstRecordAt;
    layout.recordCount = CountRecords(file);
    firstColour = PcmThreadColour(file.U8(kFirstThreadAt));
  }
  layout.mode = kPfaffModePcm;
  layout.coordinatesAt = kCoordinatesAt;
  layout.typeAt = kFlagAt;
  layout.changeColour = [&](int64_t i) {
    return PcmThreadColour(static_cast<uint8_t>(bytes[static_cast<size_t>(
        kFirstRecordAt + i * kPfaffRecordBytes + kChangeThreadAt)]));
  };
  ReadPfaffRecords(bytes, layout, firstColour, out);
  return kThumbLoaded;
}

}  // namespace thumb
