#include "Progress.h"

#include "ModuleState.h"
#include "RuntimeError.h"

namespace engine {

namespace {

void NoLateBinding(com::IDispatch*, const std::string& name, int32_t) {
  rt::Raise(rt::kObjectDoesNotSupport, "Object doesn't support this property or method: " + name);
}

PropertyLetter& Letter() {
  thread_local PropertyLetter letter = NoLateBinding;
  return letter;
}

}  // namespace

bool ProgressReported() { return Module().progressOn && Module().progressObject != nullptr; }

void SetProgressProperty(const std::string& name, int32_t value) { Letter()(Module().progressObject, name, value); }

PropertyLetter SetPropertyLetter(PropertyLetter letter) {
  PropertyLetter previous = Letter();
  Letter() = letter ? letter : NoLateBinding;
  return previous;
}

}  // namespace engine
