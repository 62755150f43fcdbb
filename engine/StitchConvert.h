#pragma once
// The stitch stream converter: one design file into another in one streaming
// pass over the source's records (three for PES output).
#include <cstdint>
#include <string>

namespace engine {

struct StitchConvertRequest {
  int16_t sourceCode = -2;      // DesignFormatCode of the source
  int16_t destCode = -2;        // DesignFormatCode of the destination
  std::string sourcePath;
  std::string destPath;
  int32_t rotateCode = 0;       // 0 none, 1 clockwise 90, 2 counter-clockwise 90
  int32_t flipCode = 0;         // 0 none, 1 mirror X, 2 mirror Y
  bool centreFlag = false;      // centre the design (QEP source only)
};

// Returns a result of ConversionResults.h: kConverted, kInvalidPath for an
// empty path, kNoSourceToConvert for a code that names no format, a refusal
// (kHoopRefused, kJefTooBig, kPcsRangeRefusal), or the number of the runtime
// error that ended the conversion (the destination is then deleted).
// `resolvedSourcePath`, when given, receives the source path as opened.
// Not re-entrant (module state); never raises.
int16_t StitchConvert(const StitchConvertRequest& request, std::string* resolvedSourcePath = nullptr);

// StitchConvert of `from` into `to` with no transform, each file's format
// taken from its name.
int16_t StitchConvertFiles(const std::string& from, const std::string& to);

}  // namespace engine
