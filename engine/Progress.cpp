#include "Progress.h"

#include "CallByName.h"
#include "Dispatch.h"
#include "ModuleState.h"
#include "Variant.h"

namespace engine {

bool ProgressReported() { return Module().progressOn && Module().progressObject != nullptr; }

void SetProgressProperty(const std::string& name, int32_t value) {
  com::LetProperty(*Module().progressObject, name, com::Variant::Long(value));
}

}  // namespace engine
