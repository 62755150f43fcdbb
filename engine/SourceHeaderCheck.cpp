/*
 * Puts the shared damaged-file rules in front of the engine's conversion and turns their verdict
 * into a runtime error. CheckSourceHeader hands the rules the format code, the file's length and a
 * callback that reads a range of bytes; an empty answer lets the source pass, and any other text
 * goes to RaiseDamagedSource as the reason. The conversion also calls RaiseDamagedSource directly
 * for damage that shows only once the records have been read.
 */
#include "SourceHeaderCheck.h"

#include "ByteHelpers.h"
#include "Conversion.h"
#include "DesignSourceCheck.h"
#include "RuntimeError.h"
#include "Strings.h"

namespace engine {

// The shared damaged-file rules name formats by the same numbers.
constexpr bool SameCode(sourcecheck::DesignFormatCode shared, FormatCodes own) {
  // The two enumerations are unrelated types, so they are compared as plain integers.
  return static_cast<int>(shared) == static_cast<int>(own);
}
// CheckSourceHeader passes its code on as a bare number. If a format were renumbered in one
// enumeration only, a source would be tested by another format's rules, so such a change stops the
// build here.
static_assert(SameCode(sourcecheck::kDst, kDst) && SameCode(sourcecheck::kDsb, kDsb) &&
              SameCode(sourcecheck::kDsz, kDsz) && SameCode(sourcecheck::kKsm, kKsm) &&
              SameCode(sourcecheck::kQep, kQep) && SameCode(sourcecheck::kT01, kT01) &&
              SameCode(sourcecheck::kCnd, kCnd) && SameCode(sourcecheck::kExp, kExp) &&
              SameCode(sourcecheck::kQcd, kQcd) && SameCode(sourcecheck::kT03, kT03) &&
              SameCode(sourcecheck::k10o, k10o) && SameCode(sourcecheck::kNoExtension, kNoExtension) &&
              SameCode(sourcecheck::kVst, kVst) && SameCode(sourcecheck::kXxx, kXxx) &&
              SameCode(sourcecheck::kEmd, kEmd) && SameCode(sourcecheck::kJef, kJef) &&
              SameCode(sourcecheck::kSew, kSew) && SameCode(sourcecheck::kUxx, kUxx) &&
              SameCode(sourcecheck::kPes, kPes) && SameCode(sourcecheck::kPcm, kPcm) &&
              SameCode(sourcecheck::kPcs, kPcs) && SameCode(sourcecheck::kHus, kHus) &&
              SameCode(sourcecheck::kVip, kVip) && SameCode(sourcecheck::kShv, kShv) &&
              SameCode(sourcecheck::kTap, kTap) && SameCode(sourcecheck::kT04, kT04) &&
              SameCode(sourcecheck::kT05, kT05) && SameCode(sourcecheck::kVp3, kVp3) &&
              SameCode(sourcecheck::kFormatCount, kFormatCodeCount),
              "the damaged-file rules and the engine number formats alike");

void RaiseDamagedSource(int16_t code, const std::string& why) {
  std::string name = rt::Trim(FormatExtensionOfCode(code));
  // A code with a blank extension would otherwise end the message in empty parentheses; it ends in
  // "(no extension)" instead.
  if (name.empty()) name = "no extension";
  rt::Raise(rt::kInvalidFileFormat, rt::ErrorText(rt::kInvalidFileFormat) + ": " + why + " (" + name + ")");
}

void CheckSourceHeader(int16_t code, rt::BinaryFile& source) {
  std::string why = sourcecheck::DamageOf(code, source.Length(), [&source](int64_t offset, size_t count) {
    return source.ReadAt(offset, count);
  });
  if (!why.empty()) RaiseDamagedSource(code, why);
}

}  // namespace engine
