#pragma once
// The lives as the HUD spends them on a retry; the scene's LivesSystem serves it.

namespace game {

class ILives {
 public:
  // The scene's lives; none where no scene shows or spends them.
  static ILives* Current();

  virtual ~ILives() = default;
  // True when the player may play: a life was spent, or infinite lives run.
  virtual bool SpendLife() = 0;
};

}  // namespace game
