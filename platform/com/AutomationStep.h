#pragma once
// One step of the automation host's command line:
//   Name=value      property let (an integer, True/False, or text)
//   Name            property get, or a method without arguments
//   Name(a, b, ...) method with arguments; an empty argument is left out
// A value in double quotes is always text ("12" stays the text 12).
#include <optional>
#include <string>
#include <vector>

#include "Variant.h"

namespace com {

struct AutomationStep {
  std::string name;
  uint16_t kinds = 0;
  std::vector<Variant> args;
};

// Empty when the step is not well formed (no name, an unclosed bracket).
std::optional<AutomationStep> ParseAutomationStep(const std::string& text);
Variant ParseAutomationValue(const std::string& text);

// Runs the step on `object`; the result to print, or a raised runtime error.
Variant RunAutomationStep(IDispatch& object, AutomationStep& step);

}  // namespace com
