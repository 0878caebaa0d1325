#pragma once
// The HUD's objectives panel: one row per objective of the running level, the landing
// point of the icons of its collectable. Headless, a row is its objective's element.
#include <vector>

#include "game/gameplay/shell/LevelModel.h"
#include "platform/engine/Component.h"
#include "platform/engine/Routine.h"

namespace platform {
class Transform;
}

namespace game {

class ObjectivesWidget : public platform::Component {
 public:
  // The entrance; the start sequence waits for it.
  platform::Routine ShowObjectives(const std::vector<ObjectiveModel>& objectives);
  // The row of the element, or none: an element without a row gets no flight.
  platform::Transform* GetTargetForElement(int element) const;
  void UpdateElement(int element);

  const std::vector<int>& ShownElements() const { return _elements; }
  int Updates() const { return _updates; }

 private:
  std::vector<int> _elements;
  int _updates = 0;
};

}  // namespace game
