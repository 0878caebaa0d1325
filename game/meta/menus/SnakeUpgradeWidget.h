#pragma once
// One upgrade button of the main menu: the level label, the cost, and grey images and a
// disabled button while the step is unaffordable.
#include <string>
#include <vector>

#include "platform/core/Connection.h"
#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace platform::ui {
class Text;
class Button;
class Image;
}  // namespace platform::ui

namespace game {

class SnakeUpgradeWidget : public platform::Component {
 public:
  enum class eFormat : int { PlusInteger = 0, Percent = 1 };

  std::vector<platform::Ref<platform::ui::Image>> _images;
  std::string _disableMat;
  platform::Ref<platform::ui::Text> _level;
  platform::Ref<platform::ui::Text> _cost;
  platform::Color _costAffordableColor = platform::Color(1, 1, 1, 1);
  platform::Color _costUnaffordableColor = platform::Color(1, 0, 0, 1);
  platform::Ref<platform::ui::Button> _button;

  platform::ui::Button* Button() const { return _button.Get(); }
  void Refresh(int level, double cost, eFormat format);
  static std::string GetFormattedValue(int level, eFormat format);

  static void Describe(platform::serial::Fields<SnakeUpgradeWidget>& f);
};

// The menu's sound switch: mutes or unmutes music and effects together.
class SoundButton : public platform::Component {
 public:
  platform::Ref<platform::ui::Button> _button;
  platform::Ref<platform::SceneObject> _enableView;
  platform::Ref<platform::SceneObject> _disableView;

  void UpdateView();
  void OnClick();

  static void Describe(platform::serial::Fields<SoundButton>& f);

 protected:
  void OnStart() override;
  void OnDestroyed() override;

 private:
  platform::Connection _listener;
};

// The menu's help entry: a click opens the help's questions and answers once the
// framework is up, and does nothing before.
class HelpButton : public platform::Component {
 public:
  platform::Ref<platform::ui::Button> _button;

  static void Describe(platform::serial::Fields<HelpButton>& f);

 protected:
  void OnStart() override;
  void OnDestroyed() override;

 private:
  platform::Connection _listener;
};

}  // namespace game
