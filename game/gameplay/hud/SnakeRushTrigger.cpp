#include "game/gameplay/hud/SnakeRushTrigger.h"

#include <algorithm>
#include <limits>

#include "game/core/ILevelRun.h"
#include "game/gameplay/hud/GameplayUI.h"
#include "game/gameplay/services/AudioSystem.h"
#include "game/gameplay/snake/SnakeController.h"
#include "game/gameplay/snake/SnakeLevelSystem.h"
#include "platform/core/Random.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/serial/Serial.h"

namespace game {

using platform::Vec3;

void SnakeRushTrigger::RushLevel::Describe(platform::serial::Fields<RushLevel>& f) {
  f("Level", &RushLevel::Level);
  f("Objects", &RushLevel::Objects);
  f("Consumed", &RushLevel::Consumed);
}

void SnakeRushTrigger::Describe(platform::serial::Fields<SnakeRushTrigger>& f) {
  f("_snakeController", &SnakeRushTrigger::_snakeController);
  f("_levelSystem", &SnakeRushTrigger::_levelSystem);
  f("_rushLevels", &SnakeRushTrigger::_rushLevels);
  f("_minimumPlayerDistance", &SnakeRushTrigger::_minimumPlayerDistance);
  f("_relocationRadius", &SnakeRushTrigger::_relocationRadius);
  f("_relocationAttempts", &SnakeRushTrigger::_relocationAttempts);
}

void SnakeRushTrigger::FindPlayerSnake() {
  if (!_snakeController)
    if (ILevelRun* run = ILevelRun::Current())
      _snakeController.Reset(dynamic_cast<SnakeController*>(run->Player()));
  if (!_levelSystem)
    if (SnakeController* snake = _snakeController.Get()) _levelSystem.Reset(snake->LevelSystem());
}

void SnakeRushTrigger::Subscribe() {
  FindPlayerSnake();
  if (_levelChanged.Active()) return;
  if (SnakeLevelSystem* levels = _levelSystem.Get())
    _levelChanged = levels->SubscribeLevelChanged([this](int level, float progress) { OnLevelChanged(level, progress); });
}

void SnakeRushTrigger::OnCreated() { FindPlayerSnake(); }
void SnakeRushTrigger::OnEnabled() { Subscribe(); }
// The level's player is placed after the level's objects are created. The waves' snakes
// are made now, so that switching a wave on mid-level makes nothing.
void SnakeRushTrigger::OnStart() {
  Subscribe();
  std::vector<platform::SceneObject*> waves;
  size_t snakes = 0;
  for (RushLevel& rush : _rushLevels)
    for (const auto& object : rush.Objects)
      if (platform::SceneObject* o = object.Get()) {
        waves.push_back(o);
        _snakesBuffer.clear();
        o->GetComponentsInChildren<SnakeController>(_snakesBuffer, true);
        snakes = std::max(snakes, _snakesBuffer.size());
      }
  _snakesBuffer.clear();
  _snakesBuffer.reserve(snakes);
  SnakeController::WarmUpSwitchedOff(waves);
}

void SnakeRushTrigger::OnDisabled() {
  _levelChanged.Dispose();
  StopActiveRush();
}

void SnakeRushTrigger::OnLevelChanged(int level, float) {
  if (!IsActiveAndEnabled()) return;
  // Nothing is released once the level has been won or lost.
  ILevelRun* run = ILevelRun::Current();
  if (!run || !run->IsPlaying()) return;
  for (RushLevel& rush : _rushLevels)
    if (!rush.Consumed && rush.Level <= level) {
      StartRush(rush);
      return;
    }
}

void SnakeRushTrigger::StartRush(RushLevel& rush) {
  StopActiveRush();
  rush.Consumed = true;
  if (AudioSystem* audio = AudioSystem::Instance())
    if (ISoundService* sounds = audio->SoundService()) sounds->PlaySound(RushSoundId);
  _rushRoutine = StartRoutine(RushRoutine(&rush));
}

platform::Routine SnakeRushTrigger::RushRoutine(RushLevel* rush) {
  _currentRush = rush;
  SwitchObjects(*rush, true);
  if (ILevelRun* run = ILevelRun::Current(); run && run->IsPlaying())
    if (auto* hud = dynamic_cast<GameplayUI*>(run->Hud())) hud->ShowSnakeRush();
  // Forgotten once on: a later stop never switches a fired rush off again.
  _currentRush = nullptr;
  co_await platform::WaitNextFrame();
  _rushRoutine = {};
}

// The rush itself stops neither the player nor the countdown, so it releases neither:
// only what it switched on and has not yet handed over.
void SnakeRushTrigger::StopActiveRush() {
  StopRoutine(_rushRoutine);
  _rushRoutine = {};
  if (_currentRush) SwitchObjects(*_currentRush, false);
  _currentRush = nullptr;
}

void SnakeRushTrigger::SwitchObjects(RushLevel& rush, bool on) {
  if (on) {
    const SnakeController* player = _snakeController.Get();
    for (const auto& object : rush.Objects) {
      platform::SceneObject* o = object.Get();
      if (!o) continue;
      _snakesBuffer.clear();
      o->GetComponentsInChildren<SnakeController>(_snakesBuffer, true);
      for (SnakeController* snake : _snakesBuffer)
        if (snake != player) MoveAwayFromPlayer(*snake);
    }
    _snakesBuffer.clear();
  }
  for (const auto& object : rush.Objects)
    if (platform::SceneObject* o = object.Get()) o->SetActive(on);
}

void SnakeRushTrigger::MoveAwayFromPlayer(SnakeController& snake) {
  ILevelRun* run = ILevelRun::Current();
  IPlayerController* player = run ? run->Player() : nullptr;
  if (!player) return;
  platform::Transform* anchor = player->Transform();
  if (!anchor) anchor = player->Visual();
  if (!anchor) return;
  const float d = std::max(_minimumPlayerDistance, 0.0f);
  if (d == 0) return;
  const Vec3 centre = anchor->Position();
  platform::Transform& root = snake.GetTransform();
  const Vec3 from = root.Position();
  if (glm::distance(from, centre) >= d) return;

  platform::RandomStream& random = platform::Random::Gameplay();
  bool placed = false;
  Vec3 spot = from;
  for (int i = 0, tries = std::max(_relocationAttempts, 1); i < tries && !placed; ++i) {
    const platform::Vec2 p = random.InsideUnitCircle();
    if (glm::dot(p, p) < std::numeric_limits<float>::min()) continue;
    const platform::Vec2 dir = glm::normalize(p);
    const float r = _relocationRadius > 0 ? d + random.Range(0.0f, _relocationRadius) : d;
    const Vec3 candidate(centre.x + dir.x * r, from.y, centre.z + dir.y * r);
    if (glm::distance(candidate, centre) >= d) {
      spot = candidate;
      placed = true;
    }
  }
  if (!placed) {
    Vec3 away = from - centre;
    away.y = 0;
    const Vec3 dir = glm::length(away) > 0 ? glm::normalize(away) : Vec3(1, 0, 0);
    spot = Vec3(centre.x + dir.x * d, from.y, centre.z + dir.z * d);
  }
  if (platform::Rigidbody* body = snake.GetComponent<platform::Rigidbody>()) {
    body->SetPosition(spot);
    body->SetRotation(root.Rotation());
    body->velocity = Vec3(0);
    body->angularVelocity = Vec3(0);
  }
  root.SetPosition(spot);
}

}  // namespace game
