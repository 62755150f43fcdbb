#pragma once
// The stitch stream converter: one design file into another in one streaming
// pass over the source's records (three for PES output).
#include <cstdint>
#include <string>

namespace engine {

struct ModuleState;

struct StitchConvertRequest {
  int16_t sourceCode = -2;      // DesignFormatCode of the source
  int16_t destCode = -2;        // DesignFormatCode of the destination
  std::string sourcePath;
  std::string destPath;
  int32_t rotateCode = 0;       // 0 none, 1 clockwise 90, 2 counter-clockwise 90
  int32_t flipCode = 0;         // 0 none, 1 mirror X, 2 mirror Y
  bool centreFlag = false;      // centre the design (QEP source only)
  // The caller's files behind the ones converted: the design whose override
  // colours colour the source, where the design's ColourOverrideFile and
  // ColFile go, and the design its header fields name. Empty: none.
  std::string sidecarSourcePath;
  std::string sidecarDestPath;
  std::string colDestPath;
  std::string designName;
};

// Returns a result of ConversionResults.h: kConverted, kInvalidPath for an
// empty path, kNoSourceToConvert for a code that names no format, a refusal
// (kHoopRefused, kJefTooBig, kPcsRangeRefusal), or the number of the runtime
// error that ended the conversion (the destination is then deleted).
// `resolvedSourcePath`, when given, receives the source path as opened.
// `engine` is the state of the object asking: its settings are read, its
// diagnostics and hoop text written. Never raises.
int16_t StitchConvert(ModuleState& engine, const StitchConvertRequest& request,
                      std::string* resolvedSourcePath = nullptr);

// StitchConvert of `from` into `to` with no transform, each file's format
// taken from its name; the sidecars are those of `from` and `to`.
int16_t StitchConvertFiles(ModuleState& engine, const std::string& from, const std::string& to);

}  // namespace engine
