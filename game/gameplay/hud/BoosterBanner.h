#pragma once
// The banner that introduces the booster a level unlocks: its icon and the text "TUTO_" +
// its kind's name, opened for a few seconds and closed. The scene's one service picks the
// booster of the running level and shows it.
#include <string>
#include <vector>

#include "game/gameplay/boosters/BoosterAsset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"
#include "platform/serial/Fwd.h"

namespace framework::Game::UI {
class TextLocalize;
}
namespace platform {
class Animator;
class SceneObject;
namespace ui {
class Image;
}
}  // namespace platform

namespace game {

class BoosterBanner : public platform::Component {
 public:
  static constexpr const char* TEXT_KEY_PREFIX = "TUTO_";
  static constexpr const char* TEXT_SHEET = "TUTO";

  // The popup's root: activated to open, deactivated once closed; its animator, when it
  // has one, gets "Open" and "Close".
  platform::Ref<platform::SceneObject> _popup;
  float _autoHideDelay = 3;
  platform::Ref<platform::ui::Image> _image;
  platform::Ref<framework::Game::UI::TextLocalize> _text;

  // Shows one banner and ends when it is hidden.
  platform::Routine Show(std::string sprite, std::string id);
  bool IsOpen() const { return _open; }

  static void Describe(platform::serial::Fields<BoosterBanner>& f);

 private:
  void SetOpen(bool open);
  bool _open = false;
};

class BoosterBannersService : public platform::Component {
 public:
  platform::Ref<BoosterBanner> _banner;

  static BoosterBannersService* Instance();

  // The banner of the first booster whose unlock level, written as a number, is the
  // running level's name; then one frame. Nothing but the frame when none unlocks here.
  platform::Routine Show(std::vector<const BoosterAsset*> boosters);

  static void Describe(platform::serial::Fields<BoosterBannersService>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;
};

}  // namespace game
