/*
 * Keeps the engine in a heap-allocated holder that is never destroyed, so ReleaseEngine, not
 * static destruction, lets the object go.
 */
#include "EngineObject.h"

namespace hoopview {
namespace {

com::Ref<engine::_clsTrackset>& Holder() {
  static auto* holder = new com::Ref<engine::_clsTrackset>();
  return *holder;
}

}  // namespace

engine::_clsTrackset& Engine() {
  if (!Holder()) Holder() = com::Ref<engine::_clsTrackset>(new engine::clsTrackset());
  return *Holder();
}

void ReleaseEngine() { Holder() = nullptr; }

}  // namespace hoopview
