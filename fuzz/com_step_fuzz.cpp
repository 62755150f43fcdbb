// Any command-line step parses or is refused; its values convert as the runtime does.
#include "AutomationStep.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  auto step = com::ParseAutomationStep(text);
  if (!step) return 0;
  for (const auto& v : step->args) {
    try {
      (void)v.ToInt16();
      (void)v.ToString();
    } catch (const rt::RuntimeError&) {
    }
  }
  return 0;
}
