#pragma once
// The one-button consent popup, the single game-wide instance (IdfaConfirmationMenu::
// Instance). It survives scene changes and starts hidden. Each Show adds one click
// handler to the button (two Shows without a Hide call the callback twice per click);
// Hide removes every handler.
#include <functional>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

namespace framework {

class IdfaConfirmationMenu : public platform::Component {
 public:
  using Callback = std::function<void()>;

  platform::Ref<platform::ui::Button> button;
  platform::Ref<platform::ui::Text> label;
  platform::Ref<platform::SceneObject> background;
  platform::Ref<platform::SceneObject> content;

  static IdfaConfirmationMenu* Instance();
  static void Describe(platform::serial::Fields<IdfaConfirmationMenu>& f);

  void SetText(const std::string& text);
  void SetCallback(Callback callback) { _callback = std::move(callback); }
  void Show();
  void Hide();
  // Calls the stored callback, when there is one.
  void OnButtonClicked();

  void OnCreated() override;
  void OnDestroyed() override;

 private:
  using Listener = decltype(std::declval<platform::ui::Button&>().onClick.AddListener(nullptr));
  void SetVisible(bool visible);

  Callback _callback;
  std::vector<Listener> _clickListeners;
};

}  // namespace framework
