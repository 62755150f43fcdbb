#pragma once
// Progress reports to the caller's progress object: its properties are set
// by name, late-bound, with a 32-bit value.
#include <cstdint>
#include <string>

namespace engine {

struct ModuleState;

// True when the caller asked for progress and gave an object.
bool ProgressReported(const ModuleState& engine);
// Sets property `name` of the caller's progress object; a failed call raises
// the runtime error it carries.
void SetProgressProperty(ModuleState& engine, const std::string& name, int32_t value);

}  // namespace engine
