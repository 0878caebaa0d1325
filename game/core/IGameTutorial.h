#pragma once
// The game's tutorial as the shell starts and ticks it; TutorialSystem serves it.

namespace game {

class IGameTutorial {
 public:
  // The served one; else the first one among the loaded objects; else none.
  static IGameTutorial* Current();

  virtual ~IGameTutorial() = default;
  virtual void Initialize() = 0;
  virtual void Tick(float deltaTime) = 0;
};

}  // namespace game
