#pragma once
// VST designs: a 1024-byte header, then 3-byte records (X, -Y as signed bytes,
// a code). The engine's own format for designs read from machine discs.
#include <cstdint>
#include <string>

#include "ReadMove.h"

namespace engine::formats {

constexpr int64_t kVstHeaderSize = 1024;
constexpr int64_t kVstNameOffset = 16;
constexpr size_t kVstNameLength = 15;
constexpr int64_t kVstWidthOffset = 32;
constexpr int64_t kVstHeightOffset = 36;
constexpr int64_t kVstYearOffset = 40;
constexpr int64_t kVstStampOffset = 46;
constexpr int64_t kVstColourCountOffset = 78;
constexpr int64_t kVstCentreXOffset = 80;
constexpr int64_t kVstCentreYOffset = 82;
constexpr int64_t kVstEndXOffset = 84;
constexpr int64_t kVstEndYOffset = 86;
constexpr int64_t kVstPaletteOffset = 123;

enum VstCode : unsigned char {
  kVstCodeStitch = 10,
  kVstCodeTrim = 20,
  kVstCodeJump = 30,
  kVstCodeColour23 = 40,
  kVstCodeColourChange = 60,
  kVstCodeFunction71 = 71,
};

// The figures the trailer writes into the header.
struct VstHeaderFields {
  std::string name;  // file name of the caller's destination
  long minSumX = 0, maxSumX = 0, minSumY = 0, maxSumY = 0;
  int colourCount = 1;
  long endX = 0, endY = 0;
  int year = 0, month = 0, day = 0, hour = 0, minute = 0;
};

// The 123 bytes of the header before its palette.
std::string VstHeaderFieldBytes(const VstHeaderFields& fields);

// One output record and the records it needs before it (a pending code-23
// change, a trim, the move of a colour change).
std::string EncodeVstRecord(int type, long dx, long dy, bool& code23Pending);

// What a VST record means for the destination being written.
struct VstRecordEffects {
  bool code23Pending = false;
  bool trimPending = false;
  int qepFunction = 0;  // a machine-function record to write into QEP output at once (9 or 10)
};
void DecodeVstRecord(const std::string& three, bool destIsQep, bool destIsJef, ReadMove& out, VstRecordEffects& effects);

}  // namespace engine::formats
