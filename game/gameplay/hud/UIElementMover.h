#pragma once
// Flies icons to on-screen targets and calls back when each lands. Headless, a flight is
// its timing (appear, move, disappear, on real time); the pooled icons come with the UI.
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/serial/Fwd.h"

namespace platform {
class Transform;
}

namespace game {

class UIElementMover : public platform::Component {
 public:
  float appearDuration = 0.3f;
  float moveDuration = 0.8f;
  float disappearDuration = 0.3f;

  static UIElementMover* Instance();

  // onArrival runs once, when the icon reaches the target and before it shrinks away.
  void SpawnImage(const std::string& sprite, platform::Transform* target, std::function<void()> onArrival);
  // Flights started and not finished.
  int PendingElements() const { return _activeItemCounter; }

  static void Describe(platform::serial::Fields<UIElementMover>& f);

 protected:
  void OnCreated() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  struct Flight {
    float elapsed = 0;
    bool arrived = false;
    std::function<void()> onArrival;
  };
  std::vector<Flight> _flights;
  int _activeItemCounter = 0;
};

}  // namespace game
