#include "game/meta/lives/LivesSystem.h"

#include <algorithm>

#include "platform/engine/Instance.h"
#include "platform/engine/Time.h"
#include "platform/serial/Serial.h"

namespace game {

using platform::WallClock;

LivesSystem* LivesSystem::Instance() { return platform::Instance<LivesSystem>::Get(); }

void LivesSystem::Describe(platform::serial::Fields<LivesSystem>& f) {
  f("livesDatabase", &LivesSystem::livesDatabase, platform::serial::KeepWhenNull);
}

void LivesSystem::OnCreated() { platform::Instance<LivesSystem>::Claim(*this); }

void LivesSystem::OnStart() {
  if (Instance() != this) return;
  if (GameSystem* shell = GameSystem::Instance()) shell->PlayerModel.Save();
}

void LivesSystem::OnDestroyed() {
  if (Instance() != this) return;
  if (GameSystem* shell = GameSystem::Instance()) shell->PlayerModel.Save();
  platform::Instance<LivesSystem>::Release(*this);
}

bool LivesSystem::HasInfiniteLives() const {
  GameSystem* shell = GameSystem::Instance();
  return shell && shell->PlayerModel.InfiniteLivesEndTicks > WallClock::UtcNowTicks();
}

bool LivesSystem::HasLives() const {
  GameSystem* shell = GameSystem::Instance();
  return HasInfiniteLives() || (shell && shell->PlayerModel.Lives > 0);
}

bool LivesSystem::SpendLife() {
  GameSystem* shell = GameSystem::Instance();
  if (!shell) return false;
  if (HasInfiniteLives()) return true;
  PlayerModel& record = shell->PlayerModel;
  if (record.Lives <= 0) return false;
  if (record.Lives >= MaxLives())
    record.NextLifeTimeTicks = WallClock::UtcNowTicks() + SECONDS_PER_LIFE * WallClock::TICKS_PER_SECOND;
  --record.Lives;
  record.Save();
  return true;
}

void LivesSystem::ActivateInfiniteLives(int64_t seconds) {
  GameSystem* shell = GameSystem::Instance();
  if (!shell || seconds <= 0) return;
  PlayerModel& record = shell->PlayerModel;
  const int64_t now = WallClock::UtcNowTicks();
  record.InfiniteLivesEndTicks = std::max(record.InfiniteLivesEndTicks, now) + seconds * WallClock::TICKS_PER_SECOND;
  record.Save();
}

}  // namespace game
