#pragma once
// The button of one booster kind on the level's HUD: its icon and the owned count, locked
// with its unlock level until the player reaches it, the booster used on a tap (spent
// through the player record and counted for the level's end), and the remaining duration
// on its slider while a timed booster works. The pre-level menu reuses it as a choice.
#include <string>

#include "game/gameplay/boosters/BoosterAsset.h"
#include "platform/core/Connection.h"
#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/serial/Fwd.h"

namespace platform {
class ParticleSystem;
class SceneObject;
namespace ui {
class Button;
class Image;
class Slider;
class Text;
}  // namespace ui
}  // namespace platform

namespace game {

class SingleBoosterWidget : public platform::Component {
 public:
  platform::AssetRef<game::BoosterAsset> _boosterAsset;
  platform::Ref<platform::ui::Image> _itemImage;
  platform::Ref<platform::SceneObject> _itemLocked;
  platform::Ref<platform::SceneObject> _itemUnlocked;
  platform::Ref<platform::ui::Text> _itemAmount;
  platform::Ref<platform::ui::Text> _itemLevelLocked;
  platform::Ref<platform::ui::Button> _button;
  platform::Ref<platform::ui::Slider> _slider;
  platform::Ref<platform::ui::Image> _progressBarImage;
  platform::Ref<platform::SceneObject> _usingContent;
  platform::Ref<platform::ParticleSystem> _usingParticles;
  platform::Color _usingColor = platform::Color::White();
  platform::Color _notUsingColor = platform::Color::White();
  bool _boosterSelected = false;

  const game::BoosterAsset* BoosterAsset() const { return _boosterAsset.Get(); }
  bool IsSelected() const { return _boosterSelected; }
  bool IsLocked() const { return _locked; }
  void UpdateAmount();
  // The tap: uses the booster when one is owned and it is not already working.
  void ApplyBooster();

  static void Describe(platform::serial::Fields<SingleBoosterWidget>& f);

 protected:
  void OnEnabled() override;
  void OnStart() override;
  void OnFrame() override;

 private:
  int Count() const;
  void ShowUsing(bool usingIt);

  IBoosterStatus* _status = nullptr;
  bool _locked = true;
  platform::Connection _click;
};

}  // namespace game
