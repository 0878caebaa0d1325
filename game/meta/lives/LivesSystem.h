#pragma once
// The player's lives, 0 to the configured maximum. This cut spends lives; the refill over
// time and its listener come with the lives menu.
#include "game/gameplay/shell/GameSystem.h"
#include "platform/engine/Component.h"
#include "platform/engine/Resources.h"

namespace game {

class LivesSystem : public platform::Component {
 public:
  static constexpr int SECONDS_PER_LIFE = 900;

  static LivesSystem* Instance();

  platform::AssetRef<LivesDatabase> livesDatabase;

  int MaxLives() const { return livesDatabase ? livesDatabase->MaxLives : LivesDatabase().MaxLives; }
  bool HasInfiniteLives() const;
  bool HasLives() const;
  // False, changing nothing, with no life left; free while infinite lives run.
  bool SpendLife();
  void ActivateInfiniteLives(int64_t seconds);

  static void Describe(platform::serial::Fields<LivesSystem>& f);

 protected:
  void OnCreated() override;
  void OnStart() override;
  void OnDestroyed() override;
};

}  // namespace game
