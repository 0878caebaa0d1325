#include "game/gameplay/hud/ObjectivesWidget.h"

#include <algorithm>

#include "game/gameplay/shell/AudioSystem.h"
#include "game/gameplay/shell/GameplaySystem.h"
#include "platform/engine/SceneObject.h"

namespace game {

float ObjectivesWidget::Progress(int startAmount, int elementCount) {
  if (startAmount <= 0) return 1.0f;
  return std::clamp(static_cast<float>(startAmount - elementCount) / static_cast<float>(startAmount), 0.0f, 1.0f);
}

platform::Routine ObjectivesWidget::ShowObjectives(const std::vector<ObjectiveModel>& objectives) {
  _rows.clear();
  for (const ObjectiveModel& o : objectives) {
    Row row;
    row.element = o.ElementNumber;
    row.startAmount = o.ElementCount;
    row.counter = "x" + std::to_string(o.ElementCount);
    row.progress = o.ElementCount <= 0 ? 1.0f : 0.0f;
    _rows.push_back(std::move(row));
    if (AudioSystem* audio = AudioSystem::Instance()) audio->SoundService()->PlaySound(AudioClipConstants::OBJECTIVE_APPEARED);
  }
  co_await platform::WaitNextFrame();
}

std::vector<int> ObjectivesWidget::ShownElements() const {
  std::vector<int> elements;
  for (const Row& r : _rows) elements.push_back(r.element);
  return elements;
}

const ObjectivesWidget::Row* ObjectivesWidget::RowOf(int element) const {
  auto it = std::find_if(_rows.begin(), _rows.end(), [element](const Row& r) { return r.element == element; });
  return it == _rows.end() ? nullptr : &*it;
}

platform::Transform* ObjectivesWidget::GetTargetForElement(int element) const {
  return RowOf(element) ? &GetTransform() : nullptr;
}

void ObjectivesWidget::UpdateElement(int element) {
  GameplaySystem* run = GameplaySystem::Instance();
  if (!run) return;
  for (const ObjectiveModel& o : run->Objectives())
    if (o.ElementNumber == element) return UpdateElement(element, o.ElementCount);
}

void ObjectivesWidget::UpdateElement(int element, int elementCount) {
  Row* row = const_cast<Row*>(RowOf(element));
  if (!row) return;
  ++_updates;
  row->counter = "x" + std::to_string(elementCount);
  row->progress = Progress(row->startAmount, elementCount);
  // Icons of a completed objective still land and count; the completion shows once.
  if (elementCount == 0 && !row->completed) {
    row->completed = true;
    if (AudioSystem* audio = AudioSystem::Instance()) audio->SoundService()->PlaySound(AudioClipConstants::OBJECTIVE_COMPLETED);
  }
}

}  // namespace game
