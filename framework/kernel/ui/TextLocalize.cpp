/*
 * Puts the looked-up text into the label: OnStart does it once, then registers a listener whose
 * calls come back through SwitchLanguage to the same Localize.
 */
#include "framework/kernel/ui/TextLocalize.h"

#include "platform/engine/SceneObject.h"
#include "platform/serial/Serial.h"
#include "platform/ui/Text.h"

namespace framework::Game::UI {

void TextLocalize::Describe(platform::serial::Fields<TextLocalize>& f) {
  f("key", &TextLocalize::key)("sheet", &TextLocalize::sheet);
}

void TextLocalize::Localize() {
  platform::ui::Text* label = GetComponent<platform::ui::Text>();
  if (!label) return;
  label->SetText(key.empty() ? std::string() : platform::Localization::Shared().GetText(key, sheet));
}

void TextLocalize::SwitchLanguage(const std::string&) { Localize(); }

void TextLocalize::OnStart() {
  Localize();
  // The listener holds a reference instead of this, so a call arriving after the component is gone
  // does nothing.
  platform::Ref<TextLocalize> self(this);
  _languageChanged = platform::Localization::Shared().AddLanguageChangedListener([self](const std::string& code) {
    if (TextLocalize* t = self.Get()) t->SwitchLanguage(code);
  });
}

}  // namespace framework::Game::UI
