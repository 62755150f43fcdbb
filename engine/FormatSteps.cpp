/*
 * Fallbacks for steps a format does not override, and the exception by which a step abandons a
 * conversion.
 */
#include "FormatSteps.h"

#include "ModuleState.h"

namespace engine {

// Without an override the stream ends at the first read.
ReadOutcome FormatSteps::ReadRecord(Conversion&) const { return ReadOutcome::End; }

void FormatSteps::EncodeRecord(Conversion&) const {}

std::string FormatSteps::BareNameExtension() const {
  const std::string letters = Name();
  // "DST" gives ".DST"; an empty name must not become a lone dot.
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
  // The text must be set first, because the next call throws.
  ReplaceDiagnostics(c, diagnostics);
  RefuseConversion(c, result);
}

void ReplaceDiagnostics(Conversion& c, const std::string& text) { c.module->errorMessage = text; }

}  // namespace engine
