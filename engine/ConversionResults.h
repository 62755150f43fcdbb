#pragma once
// The results of the conversion members (ConvertDesign, the five transforms,
// their two steps and the stitch converter), and the record of the last error
// they trapped. A result is 0, one of the engine's own codes below, or the
// number of the run-time error that ended the work (rt::ErrorNumber: 3 and up).
#include <cstdint>
#include <string>

namespace engine {

inline constexpr int16_t kConverted = 0;
inline constexpr int16_t kInvalidPath = 1;        // the converter was given an empty path ("Invalid file")
inline constexpr int16_t kNoSourceToConvert = 2;  // the second step has no source, or a path names no format
inline constexpr int16_t kMemberTrapped = -1;     // an error in a member's own statements, outside both steps
inline constexpr int16_t kHoopRefused = -100;     // PES or SEW too big: nothing written
inline constexpr int16_t kJefTooBig = -101;       // JEF too big: written all the same
inline constexpr int16_t kPcsRangeRefusal = -17005;  // a position outside the PCS/PCM range: nothing written
// Codes earlier engines gave, which the desktop's reports still know: the
// PCS range refusal and a destination path that was not found.
inline constexpr int16_t kEarlierRangeRefusal = -17007;
inline constexpr int16_t kEarlierPathNotFound = -17008;

// A result after which the destination holds the design.
inline bool DesignWritten(int32_t result) { return result == kConverted || result == kJefTooBig; }

// Where a trapped error stopped a conversion member.
enum class ConversionStep {
  None,     // nothing trapped since the member started
  Member,   // ConvertDesign's own statements ("CD")
  Reading,  // the first step, the source into the QEP pivot ("RT")
  Writing,  // the second step, the pivot into the destination ("WTTD")
};

// The last error a conversion member trapped: the diagnostics text carries
// the same number and text as "|<prefix> Error Number: " and
// "|<prefix> Error Message: ". ConvertDesign and each transform start it afresh.
struct ConversionError {
  ConversionStep step = ConversionStep::None;
  int32_t number = 0;
  std::string text;
};

}  // namespace engine
