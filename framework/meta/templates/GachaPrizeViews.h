#pragma once
// Views of the prizes of a gacha or chest reply: an icon with the amount for a resource,
// a live model for a character. The prize's `json` names content, so it is loaded only
// through the assets root (paths that would leave it are refused like missing ones).
#include <string>

#include "framework/records/ChestRecords.h"
#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace platform {
class SceneObject;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace platform

namespace framework {

class GachaPrizeView : public platform::Component {
 public:
  GachaPrizesModel model;

  virtual void Setup(const GachaPrizesModel& prize) = 0;
  virtual void SetupJson() = 0;
  virtual void SetupValue() = 0;
  virtual void SetupHighlitght() = 0;
  void Show();
};

class IconGachaView : public GachaPrizeView {
 public:
  platform::Ref<platform::ui::Image> imgHolder;
  platform::Color highlightColor{1, 0.84f, 0, 1};
  platform::Ref<platform::ui::Text> valueText;
  std::string icon;  // the sprite shown
  static void Describe(platform::serial::Fields<IconGachaView>& f);

  void Setup(const GachaPrizesModel& prize) override;
  void SetupJson() override;
  void SetupValue() override;
  void SetupHighlitght() override;
};

class CharacterGachaView : public GachaPrizeView {
 public:
  static void Describe(platform::serial::Fields<CharacterGachaView>& f);
  platform::SceneObject* Character() const { return _character.Get(); }
  void SetCharacter(platform::SceneObject* character) { _character = character; }

  void Setup(const GachaPrizesModel& prize) override;
  void SetupJson() override;
  void SetupValue() override {}
  void SetupHighlitght() override {}

 private:
  platform::Ref<platform::SceneObject> _character;
};

}  // namespace framework
