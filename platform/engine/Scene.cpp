/*
 * Passes object creation on to the engine and looks up roots by name, giving null without a match.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/Engine.h"

namespace platform {

SceneObject& Scene::CreateObject(std::string name) { return _engine->CreateObjectIn(*this, std::move(name)); }

SceneObject* Scene::FindRoot(std::string_view name) const {
  for (auto& r : _roots)
    if (r->Name() == name) return r.get();
  return nullptr;
}

}  // namespace platform
