/*
 * Gathers templates from the player record's chosen boosters and win streak into one list, then
 * throws them in turn from the level player's head. Both SpawnRewards overloads end in the Spawn
 * routine, which makes each object, has ChooseLandingSpot pick a target and tweens the object
 * there. An object's collider is off from its creation until the tween completes. Where nothing
 * can be thrown, the completion callback still runs.
 */
#include "game/meta/winstreak/WinStreakRewardSystem.h"

#include <algorithm>
#include <cmath>

#include "game/core/ILevelRun.h"
#include "game/core/IPlayerController.h"
#include "game/core/PlayerRecordService.h"
#include "game/gameplay/boosters/BoosterAsset.h"
#include "game/meta/winstreak/WinStreakInfoMenu.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/Instance.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/serial/Serial.h"
#include "platform/tween/ShapedTweens.h"

namespace game {

// These strings are the keys under which serialized settings fill the fields, so a renamed key no
// longer matches existing content.
void WinStreakRewardSystem::Describe(platform::serial::Fields<WinStreakRewardSystem>& f) {
  f("_streak1Templates", &WinStreakRewardSystem::_streak1Templates);
  f("_streak2Templates", &WinStreakRewardSystem::_streak2Templates);
  f("_streak3Templates", &WinStreakRewardSystem::_streak3Templates);
  f("_spawnArc", &WinStreakRewardSystem::_spawnArc);
  f("_distanceRange", &WinStreakRewardSystem::_distanceRange);
  f("_jumpPower", &WinStreakRewardSystem::_jumpPower);
  f("_jumpDuration", &WinStreakRewardSystem::_jumpDuration);
  f("_spawnDelay", &WinStreakRewardSystem::_spawnDelay);
}

namespace {
constexpr int LANDING_TRIES = 5;
constexpr float DEFAULT_CLEARANCE = 0.5f;
}  // namespace

WinStreakRewardSystem* WinStreakRewardSystem::Instance() { return platform::Instance<WinStreakRewardSystem>::Get(); }

void WinStreakRewardSystem::OnCreated() {
  // The level-start role is taken only when the claim on the single instance succeeds.
  if (platform::Instance<WinStreakRewardSystem>::Claim(*this)) platform::Instance<ILevelStartRewards>::Serve(*this);
}

void WinStreakRewardSystem::OnDestroyed() {
  platform::Instance<ILevelStartRewards>::Release(*this);
  platform::Instance<WinStreakRewardSystem>::Release(*this);
}

bool WinStreakRewardSystem::AreRewardsUnlocked() const {
  const PlayerRecordService* records = PlayerRecordService::Instance();
  return records && records->Record().CurrentLevel >= WIN_STRIKE_UNLOCK;
}

void WinStreakRewardSystem::SpawnRewards(std::function<void()> onComplete) {
  Templates pickups;
  if (PlayerRecordService* records = PlayerRecordService::Instance()) {
    // One of each kind chosen, whatever the number of assets of that kind in the list.
    bool seen[VondleGameConstants::BOOSTER_KIND_COUNT] = {};
    // Copied by value, so the loop does not depend on what ConsumeBoosters does to the record
    // meanwhile.
    const auto chosen = records->Record().PreGameSelectedBoosters;
    for (const auto& booster : chosen) {
      if (!booster) continue;
      const auto index = static_cast<size_t>(booster->Type);
      // A negative type would become a huge size_t, so this one comparison rejects values on both
      // sides of the range before `seen` is read. With two hourglass assets chosen, the second is
      // neither consumed nor thrown.
      if (index >= std::size(seen) || seen[index]) continue;
      seen[index] = true;
      records->ConsumeBoosters(booster->Type, 1, "chosen for the level");
      if (booster->PickupTemplate) pickups.push_back(booster->PickupTemplate.asset);
    }
    // Runs even if every entry was skipped, and before the save, so the stored record no longer
    // holds the choice.
    records->Change<BoostersSection>("chosen boosters used", [](BoostersSection& b) { b.PreGameSelectedBoosters.clear(); });
    records->Save();
  }
  SpawnRewards(std::move(onComplete), std::move(pickups));
}

void WinStreakRewardSystem::SpawnRewards(std::function<void()> onComplete, Templates additionalTemplates) {
  Templates templates = std::move(additionalTemplates);
  if (AreRewardsUnlocked()) {
    // The service is not null here: AreRewardsUnlocked returns true only when there is one.
    const int streak = PlayerRecordService::Instance()->Record().CurrentWinStreak;
    // A streak of 0 or above 3 adds nothing. At streak 2 with one booster pickup passed in, the
    // pickup is thrown first and the streak-2 objects follow.
    const auto* rewards = streak == 1   ? &_streak1Templates
                          : streak == 2 ? &_streak2Templates
                          : streak == 3 ? &_streak3Templates
                                        : nullptr;
    if (rewards)
      for (const auto& reward : *rewards)
        if (reward) templates.push_back(reward.asset);
  }
  // Spawn dereferences each template without a test, so nulls from the caller or from empty assets
  // must go before it starts.
  std::erase(templates, nullptr);
  // The level's start waits for the callback: with nothing to throw, or no way to run the
  // throws, it comes now.
  if (templates.empty() || !IsActiveAndEnabled()) {
    if (!templates.empty()) platform::Log::Warning("#WinStreak# the reward system is inactive: nothing is thrown");
    if (onComplete) onComplete();
    return;
  }
  StartRoutine(Spawn(std::move(templates), std::move(onComplete)));
}

// Both parameters are taken by value so that they live in the coroutine's frame; references would
// dangle once SpawnRewards has returned.
platform::Routine WinStreakRewardSystem::Spawn(Templates templates, std::function<void()> onComplete) {
  // Each throw keeps to its place on one schedule from the call, so waits that end a
  // frame late do not add up.
  const double start = platform::Time::TimeSinceStart();
  int waits = 0;
  auto nextWait = [&] {
    // With a delay of 0.1 the waits are due 0.1, 0.2 and 0.3 s after the start. If the first ends
    // at 0.116, the second lasts 0.084. When a due time has already passed, the max gives a wait
    // of zero.
    const double at = start + static_cast<double>(_spawnDelay) * ++waits;
    return platform::WaitSeconds(static_cast<float>(std::max(0.0, at - platform::Time::TimeSinceStart())));
  };
  co_await nextWait();
  // Looked up after the first wait, so the run and its player need not exist yet when SpawnRewards
  // is called.
  const ILevelRun* run = ILevelRun::Current();
  const IPlayerController* player = run ? run->Player() : nullptr;
  const platform::Transform* head = player ? player->Transform() : nullptr;
  if (!head) {
    // Nothing to throw from; the level's start must still go on.
    platform::Log::Warning("#WinStreak# no player to throw the rewards from");
    if (onComplete) onComplete();
    co_return;
  }
  // Read once: every throw starts where the head was when the throws began.
  const platform::Vec3 origin = head->Position();
  const platform::Vec3 forward = head->Forward();
  for (const auto& t : templates) {
    if (platform::SceneObject* object = platform::Instantiate(*t, origin, platform::Quat(1, 0, 0, 0))) {
      platform::Collider* collider = object->GetComponent<platform::Collider>();
      if (collider) collider->SetEnabled(false);
      const platform::Vec3 spot = ChooseLandingSpot(origin, forward, collider);
      // The completion handler runs after the flight, when the object may be gone, so it holds a
      // Ref and tests it again instead of keeping the raw pointer.
      platform::Ref<platform::Collider> landing(collider);
      platform::tween::Jump(object->GetTransform(), spot, _jumpPower, 1, _jumpDuration)
          .SetEase(platform::tween::Ease::OutQuad)
          .OnComplete([landing] {
            if (platform::Collider* c = landing.Get()) c->SetEnabled(true);
          });
    }
    // Waited after a failed creation too, and after the last throw: three templates at a delay of
    // 0.1 bring the callback at about 0.4 s.
    co_await nextWait();
  }
  if (onComplete) onComplete();
}

platform::Vec3 WinStreakRewardSystem::DrawSpot(const platform::Vec3& origin, const platform::Vec3& forward) const {
  platform::RandomStream& random = platform::Random::Gameplay();
  // An arc of 180 gives a yaw from -90 to 90. Turning about UP keeps the height component of
  // `forward`, so a level `forward` gives a spot at the head's height.
  const float yaw = random.Range(-_spawnArc / 2, _spawnArc / 2);
  const float distance = random.Range(_distanceRange.x, _distanceRange.y);
  platform::Vec3 direction = platform::math::AngleAxis(yaw, platform::math::UP) * forward;
  const float length = glm::length(direction);
  // A `forward` of no length would divide by zero; the spot is then the origin itself.
  direction = length > 1e-5f ? direction / length : platform::Vec3(0);
  return origin + direction * distance;
}

platform::Vec3 WinStreakRewardSystem::ChooseLandingSpot(const platform::Vec3& origin, const platform::Vec3& forward,
                                                        const platform::Collider* collider) const {
  for (int i = 0; i < LANDING_TRIES; ++i) {
    const platform::Vec3 spot = DrawSpot(origin, forward);
    if (IsSpotClear(origin, spot, collider)) return spot;
  }
  // A crowded level still gets every object.
  return DrawSpot(origin, forward);
}

bool WinStreakRewardSystem::IsSpotClear(const platform::Vec3& origin, const platform::Vec3& spot,
                                        const platform::Collider* collider) const {
  float radius = DEFAULT_CLEARANCE;
  if (collider) {
    const platform::Vec3 e = collider->Bounds().extents;
    // Bounds of 4 by 1 by 1 have extents 2, 0.5 and 0.5, so the radius is 2.
    radius = std::max({e.x, e.y, e.z});
  }
  platform::PhysicsWorld& world = platform::PhysicsWorld::Current();
  // Only the count matters here; the contents of _overlaps are not read.
  if (world.OverlapSphere(spot, radius, _overlaps, platform::Layers::ALL, platform::QueryTriggers::Ignore) > 0)
    return false;
  const platform::Vec3 toSpot = spot - origin;
  const float distance = glm::length(toSpot);
  // Guards the division below: a spot at the origin has no path to test.
  if (distance <= 1e-5f) return true;
  // The ray ends at the spot, so colliders beyond it do not count. With a crate of size 1 centred
  // 4 ahead, a spot 8 ahead is refused because the ray meets the crate at 3.5.
  return !world.Raycast(platform::Ray{origin, toSpot / distance}, distance, platform::Layers::ALL,
                        platform::QueryTriggers::Ignore);
}

std::vector<std::shared_ptr<const platform::Template>> WinStreakRewardSystem::GetWinStreakRewardsLostByLevelFailed() const {
  const PlayerRecordService* records = PlayerRecordService::Instance();
  const int streak = records ? records->Record().CurrentWinStreak : 0;
  // One step ahead of SpawnRewards: at streak 2 that throws _streak2Templates, while this returns
  // _streak3Templates. A missing record service counts as streak 0.
  const auto& source = streak == 0 ? _streak1Templates : streak == 1 ? _streak2Templates : _streak3Templates;
  std::vector<std::shared_ptr<const platform::Template>> lost;
  lost.reserve(source.size());
  for (const auto& reward : source)
    if (reward) lost.push_back(reward.asset);
  return lost;
}

void RegisterWinStreakComponents() {
  platform::ComponentRegistry::Register<WinStreakRewardSystem>("WinStreakRewardSystem");
  platform::ComponentRegistry::Register<WinStreakInfoMenu>("WinStreakInfoMenu");
}

}  // namespace game
