#pragma once
// The kernel's settings asset ("Settings/KernelSettings"): the scenes it knows, the
// initial scene, the limits of the restart manager and the language forced in
// development builds.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/boot/SceneModel.h"
#include "platform/serial/Serial.h"

namespace framework {

class KernelSettings {
 public:
  enum class LANGUAGE_CODE : int32_t { DISABLED = 0, ES, EN, DE, PT, RU, IT, FR, ZH, ZH_TW, JA };

  std::vector<std::shared_ptr<SceneModel>> scenes;
  int32_t initialSceneId = 0;
  std::string defaultLoadingScreenName;
  float maxMinimizedDuration = 60;
  float maxInactivityDuration = 60;

 private:
  bool _blockCallOnInvalidSession = true;

 public:
  LANGUAGE_CODE forcedLanguage = LANGUAGE_CODE::DISABLED;

  static void Describe(platform::serial::Fields<KernelSettings>& f);

  // The first scene with that id / exactly that name, or null.
  std::shared_ptr<SceneModel> GetSceneById(int32_t id) const;
  std::shared_ptr<SceneModel> GetSceneByName(const std::string& name) const;
  // 0 when there is none, as for the first scene.
  int32_t GetSceneIndexById(int32_t id) const;
  bool autoStartTasks() const { return true; }
  bool BlockCallOnInvalidSession() const { return _blockCallOnInvalidSession; }

  // A copy with scene models of its own: the kernel writes their load progress, and the
  // asset cache must not see that.
  std::shared_ptr<KernelSettings> Clone() const;
};

PLATFORM_SERIAL_ENUM_NAMES(KernelSettings::LANGUAGE_CODE, DISABLED, ES, EN, DE, PT, RU, IT, FR, ZH, ZH_TW, JA)

}  // namespace framework
