#include "DesignMembers.h"

#include "RuntimeError.h"

// Stand-ins until the conversion road is built: every call fails with a clear error.
namespace engine {

int16_t ConvertDesign(const std::string&, const std::string&) {
  rt::Raise(rt::kObjectDoesNotSupport, "ConvertDesign is not available yet");
}

int16_t TransformDesign(Transform, const std::string&, const std::string&) {
  rt::Raise(rt::kObjectDoesNotSupport, "The design transforms are not available yet");
}

}  // namespace engine
