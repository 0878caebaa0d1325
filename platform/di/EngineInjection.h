#pragma once
// Injects the components of every batch the engine builds (a scene load, a template
// instantiation) before their creation hooks: with the container registered for the
// object's scene, else with the project container when one exists.
#include <unordered_map>

#include "platform/di/Container.h"
#include "platform/engine/Engine.h"

namespace platform::di {

class EngineInjection : public IEngineModule {
 public:
  explicit EngineInjection(Engine& engine);
  static EngineInjection& Of(Engine& engine) { return engine.Module<EngineInjection>(); }

  void SetSceneContainer(const Scene& scene, Container* container);
  Container* ContainerFor(const SceneObject& object) const;
  // Every IInjectable component of the tree, depth first.
  static void InjectTree(SceneObject& root, Container& container);

  void OnSceneUnloaded(Scene& scene) override { _sceneContainers.erase(&scene); }

 private:
  std::unordered_map<const Scene*, Container*> _sceneContainers;
};

}  // namespace platform::di
