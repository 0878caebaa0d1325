#include "framework/kernel/util/LanguageUtil.h"

#include "platform/system/Application.h"

namespace framework {

std::string LanguageUtil::GetDeviceLanguage() { return platform::Application::SystemLanguage(); }

std::string LanguageUtil::GetLanguageCode(std::string_view deviceLanguage) {
  if (deviceLanguage == "Basque" || deviceLanguage == "Catalan" || deviceLanguage == "Spanish") return "ES";
  return "EN";
}

}  // namespace framework
