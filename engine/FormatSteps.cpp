#include "FormatSteps.h"

#include "ModuleState.h"

namespace engine {

ReadOutcome FormatSteps::ReadRecord(Conversion&) const { return ReadOutcome::End; }

void FormatSteps::EncodeRecord(Conversion&) const {}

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
