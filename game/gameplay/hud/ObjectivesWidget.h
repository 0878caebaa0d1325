#pragma once
// The HUD's objectives panel: one row per objective of the running level, the landing
// point of the icons of its collectable, counting down as they land. Headless, a row is
// its objective's element with its counter text, progress and completion mark.
#include <string>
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
  struct Row {
    int element = 0;
    int startAmount = 0;
    std::string counter;  // "x" and the count still to collect
    float progress = 0;   // the bar, 0..1
    bool completed = false;
  };

  // The entrance; the start sequence waits for it.
  platform::Routine ShowObjectives(const std::vector<ObjectiveModel>& objectives);
  // The row of the element, or none: an element without a row gets no flight.
  platform::Transform* GetTargetForElement(int element) const;
  // Refreshes the element's row from the level run's objective after an icon landed.
  void UpdateElement(int element);
  void UpdateElement(int element, int elementCount);

  // The bar of an objective that started at `startAmount`. A start of 0 or less has
  // nothing to count down: its bar shows full rather than dividing by zero.
  static float Progress(int startAmount, int elementCount);

  std::vector<int> ShownElements() const;
  const Row* RowOf(int element) const;
  int Updates() const { return _updates; }

 private:
  std::vector<Row> _rows;
  int _updates = 0;
};

}  // namespace game
