#include "FormatSteps.h"

#include "ModuleState.h"
#include "RuntimeError.h"

namespace engine {

ReadOutcome FormatSteps::ReadRecord(Conversion&) const { return ReadOutcome::End; }

void FormatSteps::EncodeRecord(Conversion&) const {}

void UnavailableFormat::Fail() const {
  rt::Raise(rt::kObjectDoesNotSupport, std::string("Format ") + name_ + " is not available yet");
}

void RefuseConversion(Conversion& c, int16_t result) {
  c.result = result;
  throw ConversionRefused{result};
}

void RefuseConversion(Conversion& c, int16_t result, const std::string& diagnostics) {
  ReplaceDiagnostics(diagnostics);
  RefuseConversion(c, result);
}

void ReplaceDiagnostics(const std::string& text) { Module().errorMessage = text; }

}  // namespace engine
