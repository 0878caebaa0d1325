#pragma once
// The game's loading curtain: covers the screen while the shell changes scenes and is
// lifted by the level's start sequence or by the shell after the menu loads. Headless it
// keeps its opacity; the fruit mode pours nothing yet and behaves as the simple mode.
#include <functional>

#include "platform/engine/Component.h"
#include "platform/serial/Fwd.h"

namespace game {

class LoadingScreen : public platform::Component {
 public:
  static LoadingScreen* Instance();

  float fadeDuration = 0.5f;

  void Show(std::function<void()> onComplete = nullptr, bool simple = true);
  void Hide();

  // Covering the screen (shown or fading in or out).
  bool IsShown() const { return _shown; }
  float Opacity() const { return _opacity; }

  static void Describe(platform::serial::Fields<LoadingScreen>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  platform::Routine Fade(float to);
  platform::Routine HideRoutine();

  float _opacity = 0;
  bool _shown = false;
};

}  // namespace game
