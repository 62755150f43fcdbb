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
constexpr int64_t kFirstRecordAt = 48;
constexpr int64_t kTypeAt = 7;
constexpr int64_t kFlagAt = 8;
constexpr int64_t kChangeThreadAt = 2;

// The end: a record after the first whose X bytes and flag are all zero.
bool IsEndRecord(const DesignBytes& file, int64_t at) {
  return at > kFirstRecordAt && file.U8(at) == 0 && file.U8(at + 1) == 0 && file.U8(at + 2) == 0 &&
         file.U8(at + kFlagAt) == 0;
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
  layout.typeAt = kTypeAt;
  layout.changeColour = [&](int64_t i) {
    return PcmThreadColour(static_cast<uint8_t>(bytes[static_cast<size_t>(
        kFirstRecordAt + i * kPfaffRecordBytes + kChangeThreadAt)]));
  };
  ReadPfaffRecords(bytes, layout, firstColour, out);
  return kThumbLoaded;
}

}  // namespace thumb
