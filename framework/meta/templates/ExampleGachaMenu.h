#pragma once
// The sample screen of gacha prizes: an icon per resource prize in a grid and the model
// of a character prize in front of a preview camera. Hiding takes them all away again.
#include <functional>
#include <map>
#include <vector>

#include "framework/kernel/ui/Menu.h"
#include "framework/records/ChestRecords.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"

namespace platform {
class Camera;
class Template;
class Transform;
namespace ui {
class RectTransform;
}
}  // namespace platform

namespace framework {

class ExampleGachaMenu : public Game::UI::Menu {
 public:
  platform::Ref<platform::ui::RectTransform> iconGrid;
  platform::Ref<platform::Camera> previewCamera;
  platform::Ref<platform::Transform> characterPlaceHolder;
  platform::AssetRef<platform::Template> iconViewTemplate;       // an IconGachaView at its root
  platform::AssetRef<platform::Template> characterViewTemplate;  // a CharacterGachaView at its root
  static void Describe(platform::serial::Fields<ExampleGachaMenu>& f);

  void AssociatePrizes(const std::vector<GachaPrizesModel>& prizes);
  const std::vector<platform::Ref<platform::SceneObject>>& Icons() const { return _icons; }
  platform::SceneObject* CreatedCharacter() const { return _character.Get(); }

 protected:
  void InitializeInternal() override;
  void DisposeInternal() override {}
  void SubscribeToEventsInternal() override {}
  void UnSubscribeToEventsInternal() override {}
  platform::tween::Sequence ShowInternal() override;
  platform::tween::Sequence HideInternal() override;
  void ShowInstantlyInternal() override;
  void HideInstantlyInternal() override;
  void PreShow() override;
  void PostHide() override;

 private:
  void MakeIconView(const GachaPrizesModel& prize);
  void MakeCharacterView(const GachaPrizesModel& prize);

  std::map<GachaType, std::function<void(const GachaPrizesModel&)>> _makers;
  std::vector<platform::Ref<platform::SceneObject>> _icons;
  platform::Ref<platform::SceneObject> _character;
};

}  // namespace framework
