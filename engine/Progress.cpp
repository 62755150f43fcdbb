/*
 * Sets named properties on the caller's progress object; SetProgressProperty dereferences the
 * pointer directly, so ProgressReported must be true beforehand.
 */
#include "Progress.h"

#include "CallByName.h"
#include "Dispatch.h"
#include "ModuleState.h"
#include "Variant.h"

namespace engine {

bool ProgressReported(const ModuleState& engine) { return engine.progressOn && engine.progressObject != nullptr; }

void SetProgressProperty(ModuleState& engine, const std::string& name, int32_t value) {
  com::LetProperty(*engine.progressObject, name, com::Variant::Long(value));
}

}  // namespace engine
