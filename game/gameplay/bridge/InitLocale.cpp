#include "game/gameplay/bridge/InitLocale.h"

#include <exception>

#include "framework/kernel/logging/Debug.h"
#include "framework/kernel/util/LanguageUtil.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/system/Application.h"
#include "platform/text/Culture.h"
#include "platform/text/Localization.h"

namespace game {

std::string InitLocale::GetLanguageCode(const std::string& deviceLanguage) {
  return framework::LanguageUtil::GetLanguageCode(deviceLanguage);
}

std::string InitLocale::ChooseLanguage(bool debugBuild, framework::KernelSettings::LANGUAGE_CODE forced,
                                       const std::string& deviceLanguage) {
  using Code = framework::KernelSettings::LANGUAGE_CODE;
  if (debugBuild && forced != Code::DISABLED)
    if (const std::string_view* name = platform::serial::EnumToName(forced)) return std::string(*name);
  return GetLanguageCode(deviceLanguage);
}

void InitLocale::OnCreated() {
  try {
    const auto forced = _kernelSettings ? _kernelSettings->forcedLanguage
                                        : framework::KernelSettings::LANGUAGE_CODE::DISABLED;
    const std::string language =
        ChooseLanguage(framework::Debug::isDebugBuild(), forced, platform::Application::SystemLanguage());
    if (!platform::Localization::Shared().SetLanguage(language))
      framework::Debug::LogError("Local localization loading failed");
    // Names compare without regard to case, so compare the cultures themselves.
    if (&platform::Culture::Current() == platform::Culture::Find(TURKISH_ID))
      platform::Culture::SetCurrent(ENGLISH_AMERICAN_ID);
  } catch (const std::exception& error) {
    framework::Debug::LogError(std::string("Local localization loading exception: ") + error.what());
  }
}

}  // namespace game
