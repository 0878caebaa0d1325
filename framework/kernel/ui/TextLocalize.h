#pragma once
// Fills the text label on its object with the localised text of `key` in `sheet` (the
// default sheet when empty; an empty key clears the label): when it starts and again on
// every change of language.
#include <string>

#include "platform/core/Connection.h"
#include "platform/engine/Component.h"
#include "platform/serial/Fwd.h"
#include "platform/text/Localization.h"

namespace framework::Game::UI {

class TextLocalize : public platform::Component {
 public:
  std::string key;
  std::string sheet;
  static void Describe(platform::serial::Fields<TextLocalize>& f);

  void Localize();
  // The language code itself is not needed: the tables answer in the current language.
  void SwitchLanguage(const std::string& code);

 protected:
  void OnStart() override;
  void OnDestroyed() override { _languageChanged.Dispose(); }

 private:
  platform::Connection _languageChanged;
};

}  // namespace framework::Game::UI
