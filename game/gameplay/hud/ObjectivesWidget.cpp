#include "game/gameplay/hud/ObjectivesWidget.h"

#include <algorithm>

#include "game/gameplay/shell/AudioSystem.h"
#include "platform/engine/SceneObject.h"

namespace game {

platform::Routine ObjectivesWidget::ShowObjectives(const std::vector<ObjectiveModel>& objectives) {
  _elements.clear();
  for (const ObjectiveModel& o : objectives) {
    _elements.push_back(o.ElementNumber);
    if (AudioSystem* audio = AudioSystem::Instance()) audio->SoundService()->PlaySound(AudioClipConstants::OBJECTIVE_APPEARED);
  }
  co_await platform::WaitNextFrame();
}

platform::Transform* ObjectivesWidget::GetTargetForElement(int element) const {
  if (std::find(_elements.begin(), _elements.end(), element) == _elements.end()) return nullptr;
  return &GetTransform();
}

void ObjectivesWidget::UpdateElement(int element) {
  if (std::find(_elements.begin(), _elements.end(), element) != _elements.end()) ++_updates;
}

}  // namespace game
