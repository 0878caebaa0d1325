#pragma once
// What the two component pools share: a copy of a template built and injected as one
// batch, so its components are injected before their creation hooks.
#include "platform/di/Container.h"
#include "platform/di/EngineInjection.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Template.h"

namespace framework::detail {

// A copy of `t` under `parent` (its local pose kept) injected with `injector` when given;
// null, logged, when the template is not an object template.
inline platform::SceneObject* InstantiateInjected(const platform::Template& t, platform::Transform* parent,
                                                  platform::di::Container* injector) {
  platform::Engine& engine = platform::Engine::Get();
  engine.BeginBatch();
  platform::SceneObject* copy = platform::Instantiate(t, parent);
  // The engine's own injection, when there is one, runs at EndBatch with the scene's
  // container; inject here only when it would not use ours.
  if (copy && injector) {
    auto* module = engine.FindModule<platform::di::EngineInjection>();
    if (!module || module->ContainerFor(*copy) != injector) platform::di::EngineInjection::InjectTree(*copy, *injector);
  }
  engine.EndBatch();
  return copy;
}

}  // namespace framework::detail
