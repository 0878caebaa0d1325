/*
 * Describes the settings fields for serialisation and finds scenes by walking the list in order.
 * The searches skip null entries, and with a repeated id or name the first one wins.
 */
#include "framework/kernel/boot/KernelSettings.h"

namespace framework {

void KernelSettings::Describe(platform::serial::Fields<KernelSettings>& f) {
  f("scenes", &KernelSettings::scenes);
  f("initialSceneId", &KernelSettings::initialSceneId);
  f("defaultLoadingScreenName", &KernelSettings::defaultLoadingScreenName);
  f("maxMinimizedDuration", &KernelSettings::maxMinimizedDuration);
  f("maxInactivityDuration", &KernelSettings::maxInactivityDuration);
  f("_blockCallOnInvalidSession", &KernelSettings::_blockCallOnInvalidSession);
  // Stored by name, such as ZH_TW, so a new enumerator also needs adding to the name list in the
  // header.
  f("forcedLanguage", &KernelSettings::forcedLanguage, platform::serial::EnumAsName);
}

std::shared_ptr<SceneModel> KernelSettings::GetSceneById(int32_t id) const {
  for (const auto& scene : scenes)
    if (scene && scene->id == id) return scene;
  return nullptr;
}

std::shared_ptr<SceneModel> KernelSettings::GetSceneByName(const std::string& name) const {
  for (const auto& scene : scenes)
    if (scene && scene->sceneName == name) return scene;
  return nullptr;
}

int32_t KernelSettings::GetSceneIndexById(int32_t id) const {
  for (size_t i = 0; i < scenes.size(); ++i)
    if (scenes[i] && scenes[i]->id == id) return static_cast<int32_t>(i);
  // With scene ids 1, 2 and 3, id 2 gives index 1, while both id 1 and an unknown 42 give 0.
  return 0;
}

std::shared_ptr<KernelSettings> KernelSettings::Clone() const {
  // This copies only the pointers; until the loop replaces them, both settings share their scene
  // models.
  auto copy = std::make_shared<KernelSettings>(*this);
  for (auto& scene : copy->scenes)
    if (scene) scene = std::make_shared<SceneModel>(*scene);
  return copy;
}

}  // namespace framework
