#pragma once
// One entry of the biome list: the name and illustration, and while the biome is locked,
// the current biome's progress and the level at which this one unlocks.
#include <memory>

#include "game/meta/menus/BiomaWidgetModel.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace platform {
class SceneObject;
namespace ui {
class Image;
class Slider;
class Text;
}  // namespace ui
}  // namespace platform

namespace game {

class BiomaWidget : public platform::Component {
 public:
  platform::Ref<platform::ui::Image> _biomaIllustration;
  platform::Ref<platform::SceneObject> _lockedContent;
  platform::Ref<platform::ui::Slider> _biomaProgressSlider;
  platform::Ref<platform::ui::Text> _bionaNameLabel;
  platform::Ref<platform::ui::Text> _biomaProgressLabel;
  platform::Ref<platform::ui::Text> _biomaLevelUnlockedLabel;

  void SetData(std::shared_ptr<const IBiomaWidgetModel> model) { _model = std::move(model); }
  const IBiomaWidgetModel* Model() const { return _model.get(); }
  void Refresh();

  static void Describe(platform::serial::Fields<BiomaWidget>& f);

 private:
  std::shared_ptr<const IBiomaWidgetModel> _model;
};

}  // namespace game
