#pragma once
// Sets the game's language when it is created: the language forced in the kernel settings
// in a development build, else the device's. A device whose culture is Turkish formats
// numbers and texts as American English instead. Failures are logged through the game's
// logging facade and the game goes on in the language it had.
#include <string>

#include "framework/kernel/boot/KernelSettings.h"
#include "platform/engine/Component.h"
#include "platform/engine/Resources.h"

namespace game {

class InitLocale : public platform::Component {
 public:
  static constexpr const char* TURKISH_ID = "tr-TR";
  static constexpr const char* ENGLISH_AMERICAN_ID = "en-US";

  platform::AssetRef<framework::KernelSettings> _kernelSettings;

  static void Describe(platform::serial::Fields<InitLocale>& f) { f("_kernelSettings", &InitLocale::_kernelSettings); }

  // The localisation code for a device language: "ES" for Basque, Catalan and Spanish,
  // "EN" for every other.
  static std::string GetLanguageCode(const std::string& deviceLanguage);
  // The forced language when debugBuild and one is forced, else the device's code.
  static std::string ChooseLanguage(bool debugBuild, framework::KernelSettings::LANGUAGE_CODE forced,
                                    const std::string& deviceLanguage);

 protected:
  void OnCreated() override;
};

}  // namespace game
