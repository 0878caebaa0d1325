#pragma once
// The game's tutorial system; its controllers come with the tutorial steps.
#include "platform/engine/Component.h"

namespace game {

class TutorialSystem : public platform::Component {
 public:
  // The one created in the loaded scenes, or none.
  static TutorialSystem* Instance();

  void Initialize() { _initialized = true; }
  void Tick(float deltaTime);
  bool IsInitialized() const { return _initialized; }
  float TickedTime() const { return _ticked; }

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  bool _initialized = false;
  float _ticked = 0;
};

}  // namespace game
