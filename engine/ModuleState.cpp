/*
 * Keeps one state object per thread, created on first use.
 */
#include "ModuleState.h"

namespace engine {

ModuleState& Module() {
  thread_local ModuleState state;
  return state;
}

}  // namespace engine
