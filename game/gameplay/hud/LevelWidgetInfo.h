#pragma once
// One level marker of the train player's level-up bar: the marker's object and the image
// whose fill shows that level's progress. Set in the scene; the bar reads both.
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace platform {
class SceneObject;
namespace ui {
class Image;
}
}  // namespace platform

namespace game {

struct LevelWidgetInfo {
  platform::Ref<platform::SceneObject> LevelObject;
  platform::Ref<platform::ui::Image> _fillObject;

  static void Describe(platform::serial::Fields<LevelWidgetInfo>& f);
};

}  // namespace game
