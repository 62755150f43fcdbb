#include "EngineOperation.h"

#include "ModuleState.h"
#include "RuntimeError.h"

namespace engine {

EngineOperation::EngineOperation() {
  if (Module().busy)
    rt::Raise(rt::kInvalidArgument, "The conversion engine is busy with another design operation");
  Module().busy = true;
}

EngineOperation::~EngineOperation() { Module().busy = false; }

}  // namespace engine
