/*
 * Forwards the game's language choice to the framework. The two static helpers pass their
 * arguments straight on, while OnCreated gathers the forced language, the build kind and the
 * system language and has the framework apply them.
 */
#include "game/gameplay/bridge/InitLocale.h"

#include "framework/kernel/boot/KernelTasks.h"
#include "framework/kernel/logging/Debug.h"
#include "framework/kernel/util/LanguageUtil.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/system/Application.h"

namespace game {

std::string InitLocale::GetLanguageCode(const std::string& deviceLanguage) {
  return framework::LanguageUtil::GetLanguageCode(deviceLanguage);
}

std::string InitLocale::ChooseLanguage(bool debugBuild, framework::KernelSettings::LANGUAGE_CODE forced,
                                       const std::string& deviceLanguage) {
  return framework::TaskInitLocale::ChooseLanguage(debugBuild, forced, deviceLanguage);
}

void InitLocale::OnCreated() {
  // Without a settings asset the forced language counts as DISABLED, which leaves the device's
  // language to decide.
  framework::TaskInitLocale::Apply(
      _kernelSettings ? _kernelSettings->forcedLanguage : framework::KernelSettings::LANGUAGE_CODE::DISABLED,
      framework::Debug::isDebugBuild(), platform::Application::SystemLanguage(), [](const std::string& line) { framework::Debug::LogError(line); });
}

}  // namespace game
