#include "SourceHeaderCheck.h"

#include "ByteHelpers.h"
#include "Conversion.h"
#include "DesignSourceCheck.h"
#include "RuntimeError.h"
#include "Strings.h"

namespace engine {

void RaiseDamagedSource(int16_t code, const std::string& why) {
  std::string name = rt::Trim(FormatExtensionOfCode(code));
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
