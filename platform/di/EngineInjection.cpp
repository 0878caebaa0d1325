/*
 * Hooks into the engine's batch creation and injects the components of each new object tree. A
 * container registered for the scene wins over the project container; with neither, the tree is
 * left alone.
 */
#include "platform/di/EngineInjection.h"

#include "platform/di/Context.h"
#include "platform/di/Injectable.h"

namespace platform::di {

EngineInjection::EngineInjection(Engine& engine) {
  // The hook captures this, so the module must stay alive as long as the engine may run it.
  engine.AddBeforeCreationHook([this](const std::vector<SceneObject*>& roots) {
    for (SceneObject* root : roots)
      if (Container* c = ContainerFor(*root)) InjectTree(*root, *c);
  });
}

void EngineInjection::SetSceneContainer(const Scene& scene, Container* container) {
  if (container) _sceneContainers[&scene] = container;
  else _sceneContainers.erase(&scene);
}

Container* EngineInjection::ContainerFor(const SceneObject& object) const {
  if (auto it = _sceneContainers.find(object.GetScene()); it != _sceneContainers.end()) return it->second;
  // While the project installs, its bindings may be incomplete, so it is not offered yet.
  return ProjectContext::Exists() && !ProjectContext::IsInstalling() ? &ProjectContext::Instance() : nullptr;
}

void EngineInjection::InjectTree(SceneObject& root, Container& container) {
  for (auto& c : root.Components())
    if (auto* injectable = dynamic_cast<IInjectable*>(c.get())) injectable->Inject(container);
  for (auto& child : root.Children()) InjectTree(*child, container);
}

}  // namespace platform::di
