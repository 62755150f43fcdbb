#include "FormatSteps.h"

#include "ModuleState.h"

namespace engine {

ReadOutcome FormatSteps::ReadRecord(Conversion&) const { return ReadOutcome::End; }

void FormatSteps::EncodeRecord(Conversion&) const {}

std::string FormatSteps::BareNameExtension() const {
  const std::string letters = Name();
  return letters.empty() ? std::string() : "." + letters;
}

void FormatSteps::WriteHeaderForWrappedSource(Conversion& c) const {
  c.dest.Write(std::string(kBlankHeaderSize, ' '));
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
