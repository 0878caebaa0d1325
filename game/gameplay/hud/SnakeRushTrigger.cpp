/*
 * Releases waves of scene objects as the player's snake gains levels, and plays camera sequences
 * that halt the action. A level change runs through OnLevelChanged, StartRush and RushRoutine to
 * SwitchObjects, which moves a wave's snakes off the player before turning them on.
 * PlayZoomSequence and PlayFocusSequence are separate entries that take over the camera. The three
 * share _rushRoutine, so they first call StopActiveRush to end what is running. What a sequence
 * stops, pauses or overrides is recorded in members, so that an interruption at a wait can put
 * back just that.
 */
#include "game/gameplay/hud/SnakeRushTrigger.h"

#include <algorithm>
#include <limits>

#include "game/core/ILevelRun.h"
#include "game/gameplay/hud/GameplayUI.h"
#include "game/gameplay/services/AudioSystem.h"
#include "game/gameplay/services/TimeCounter.h"
#include "game/gameplay/snake/SnakeController.h"
#include "game/gameplay/snake/SnakeLevelSystem.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowCamera.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"

namespace game {

using platform::Vec3;
namespace tween = platform::tween;

namespace {
// Matches by object identity. Callers pass a non-null item, as null would match a reference that
// holds nothing.
template <class T>
bool Holds(const std::vector<platform::Ref<T>>& list, const T* item) {
  return std::any_of(list.begin(), list.end(), [item](const platform::Ref<T>& r) { return r.Get() == item; });
}
}  // namespace

void SnakeRushTrigger::RushLevel::Describe(platform::serial::Fields<RushLevel>& f) {
  f("Level", &RushLevel::Level);
  f("ZoomOutSize", &RushLevel::ZoomOutSize);
  f("ZoomOutDuration", &RushLevel::ZoomOutDuration);
  f("HoldDuration", &RushLevel::HoldDuration);
  f("ZoomInDuration", &RushLevel::ZoomInDuration);
  f("FocusTravelDuration", &RushLevel::FocusTravelDuration);
  f("FocusHoldDuration", &RushLevel::FocusHoldDuration);
  f("FocusTargets", &RushLevel::FocusTargets);
  f("Objects", &RushLevel::Objects);
  f("Consumed", &RushLevel::Consumed);
}

void SnakeRushTrigger::Describe(platform::serial::Fields<SnakeRushTrigger>& f) {
  f("_snakeController", &SnakeRushTrigger::_snakeController);
  f("_levelSystem", &SnakeRushTrigger::_levelSystem);
  f("_zoomOutEase", &SnakeRushTrigger::_zoomOutEase);
  f("_zoomInEase", &SnakeRushTrigger::_zoomInEase);
  f("_focusTravelDuration", &SnakeRushTrigger::_focusTravelDuration);
  f("_focusHoldDuration", &SnakeRushTrigger::_focusHoldDuration);
  f("_focusMoveEase", &SnakeRushTrigger::_focusMoveEase);
  f("_rushLevels", &SnakeRushTrigger::_rushLevels);
  f("_minimumPlayerDistance", &SnakeRushTrigger::_minimumPlayerDistance);
  f("_relocationRadius", &SnakeRushTrigger::_relocationRadius);
  f("_relocationAttempts", &SnakeRushTrigger::_relocationAttempts);
}

// Fills just the empty references, so ones already set are kept. The level system is reached
// through the snake and may stay empty until a later call finds one.
void SnakeRushTrigger::FindPlayerSnake() {
  if (!_snakeController)
    if (ILevelRun* run = ILevelRun::Current())
      _snakeController.Reset(dynamic_cast<SnakeController*>(run->Player()));
  if (!_levelSystem)
    if (SnakeController* snake = _snakeController.Get()) _levelSystem.Reset(snake->LevelSystem());
}

void SnakeRushTrigger::Subscribe() {
  FindPlayerSnake();
  // OnEnabled and OnStart both come here; without this check the second call would subscribe
  // again.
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
  // The buffer is sized for the largest single object, as SwitchObjects clears it between objects:
  // objects with 3 and 7 snakes reserve 7, not 10.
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
  // The handler captures this, so the connection must not outlast the trigger; cutting it first
  // also keeps a level change from starting a rush during the stop.
  _levelChanged.Dispose();
  StopActiveRush();
}

void SnakeRushTrigger::OnLevelChanged(int level, float) {
  if (!IsActiveAndEnabled()) return;
  // Nothing is released once the level has been won or lost.
  ILevelRun* run = ILevelRun::Current();
  if (!run || !run->IsPlaying()) return;
  // List order decides, not the lowest level, and one call starts one rush. With levels 3 and 5 in
  // that order, a jump from 2 to 6 starts the first; the second waits for the next level change.
  for (RushLevel& rush : _rushLevels)
    if (!rush.Consumed && rush.Level <= level) {
      StartRush(rush);
      return;
    }
}

void SnakeRushTrigger::StartRush(RushLevel& rush) {
  StopActiveRush();
  // Marked before anything is switched on, so a level change raised meanwhile cannot start the
  // same rush again.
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
  // Ending a frame later lets StartRush store the handle first. Were the routine to finish inside
  // StartRoutine, the handle stored afterwards would belong to a finished routine.
  co_await platform::WaitNextFrame();
  _rushRoutine = {};
}

// The rush itself stops neither the player nor the countdown: only a camera sequence's
// own holds are released, and what the rush switched on and has not yet handed over.
void SnakeRushTrigger::StopActiveRush() {
  // The routine stops before its tween is killed, so the kill cannot resume it at its wait for
  // that tween.
  StopRoutine(_rushRoutine);
  _rushRoutine = {};
  _cameraTween.Kill();
  EndCameraTour();
  _focusTargetsBuffer.clear();
  ReleaseSequenceHolds();
  RestoreCamera();
  // RushRoutine has no wait between setting and clearing _currentRush, so this applies when the
  // stop comes from within the switching on, for instance from an object that disables the trigger
  // as it wakes.
  if (_currentRush) SwitchObjects(*_currentRush, false);
  _currentRush = nullptr;
}

void SnakeRushTrigger::PlayZoomSequence(const RushLevel& rush) {
  ILevelRun* run = ILevelRun::Current();
  if (!IsActiveAndEnabled() || !run || !run->IsPlaying()) return;
  StopActiveRush();
  _rushRoutine = StartRoutine(ZoomSequence(rush));
}

void SnakeRushTrigger::PlayFocusSequence(const RushLevel* rush, const std::vector<platform::Transform*>& targets) {
  ILevelRun* run = ILevelRun::Current();
  if (!IsActiveAndEnabled() || !run || !run->IsPlaying()) return;
  StopActiveRush();
  // Filled after StopActiveRush, which empties this buffer. Null and repeated targets are dropped,
  // so the tour visits a target once.
  for (platform::Transform* t : targets)
    if (t && !Holds(_focusTargetsBuffer, t)) _focusTargetsBuffer.emplace_back(t);
  if (_focusTargetsBuffer.empty()) return;
  // A rush's own times win when positive; otherwise the trigger's apply. A rush travel of 0 and a
  // trigger travel of 1.5 give 1.5.
  const float travel = rush && rush->FocusTravelDuration > 0 ? rush->FocusTravelDuration : _focusTravelDuration;
  const float hold = rush && rush->FocusHoldDuration > 0 ? rush->FocusHoldDuration : _focusHoldDuration;
  _rushRoutine = StartRoutine(FocusSequence(travel, hold));
}

void SnakeRushTrigger::GatherFocusTargets(const RushLevel& rush, std::vector<platform::Transform*>& out) const {
  out.clear();
  auto add = [&out](platform::Transform* t) {
    if (t && std::find(out.begin(), out.end(), t) == out.end()) out.push_back(t);
  };
  // One live entry in FocusTargets is enough to use that list alone; the wave's snakes are the
  // fallback.
  if (std::any_of(rush.FocusTargets.begin(), rush.FocusTargets.end(), [](const auto& t) { return t.Get(); })) {
    for (const auto& t : rush.FocusTargets) add(t.Get());
    return;
  }
  const SnakeController* player = _snakeController.Get();
  std::vector<SnakeController*> snakes;
  for (const auto& object : rush.Objects) {
    platform::SceneObject* o = object.Get();
    if (!o) continue;
    snakes.clear();
    o->GetComponentsInChildren<SnakeController>(snakes, true);
    for (SnakeController* snake : snakes)
      if (snake != player) add(snake->Visual() ? snake->Visual() : &snake->GetTransform());
  }
}

// The rush is taken by value because the routine lives on across its waits, when the caller's
// reference may no longer be valid.
platform::Routine SnakeRushTrigger::ZoomSequence(RushLevel rush) {
  co_await platform::WaitNextFrame();
  HoldForSequence();
  if (SnakeController* snake = _snakeController.Get()) {
    // The size to return to is the camera's own at the start.
    _cachedCameraSize = snake->CameraOrthographicSize();
    // Set before the first change, so a stop at a later wait makes RestoreCamera return to the
    // size cached above.
    _cameraOverridden = true;
    // The growth system's zoom would fight the sequence's.
    if (SnakeLevelSystem* growth = _levelSystem.Get(); growth && growth->CameraControlEnabled()) {
      growth->SetCameraControlEnabled(false, false);
      _cameraControlSwitchedOff = true;
    }
    co_await AnimateCameraSize(rush.ZoomOutSize, rush.ZoomOutDuration, _zoomOutEase);
  }
  if (rush.HoldDuration > 0) co_await platform::WaitSeconds(rush.HoldDuration);
  if (_snakeController) co_await AnimateCameraSize(_cachedCameraSize, rush.ZoomInDuration, _zoomInEase);
  RestoreCamera();
  ReleaseSequenceHolds();
  _rushRoutine = {};
}

platform::Routine SnakeRushTrigger::FocusSequence(float travel, float hold) {
  // Play goes on for this half second; the holds are taken after it, so a stop meanwhile has none
  // of them to release.
  co_await platform::WaitSeconds(0.5f);
  HoldForSequence();
  co_await CameraTour(travel, hold);
  _focusTargetsBuffer.clear();
  ReleaseSequenceHolds();
  _rushRoutine = {};
}

platform::FollowCamera* SnakeRushTrigger::FindFollowCamera() const {
  if (const SnakeController* snake = _snakeController.Get())
    if (auto* own = snake->Owner().GetComponentInChildren<platform::FollowCamera>(true)) return own;
  return Owner().GetEngine().FindObjectOfType<platform::FollowCamera>();
}

// The camera is made to follow a temporary stand, which is moved from target to target. With three
// targets, a travel of 1 and a hold of 0.5, the tour takes about 3 x 1.5 + 1 = 5.5 seconds, the
// last second being the way back.
platform::Routine SnakeRushTrigger::CameraTour(float travel, float hold) {
  platform::FollowCamera* camera = FindFollowCamera();
  if (!camera) co_return;
  _tourCamera.Reset(camera);
  _tourFollow = camera->follow;
  _tourLookAt = camera->lookAt;
  // This can differ from _tourFollow: a camera that followed nothing travels back to the player's
  // snake, yet EndCameraTour restores its empty follow.
  platform::Ref<platform::Transform> back = camera->follow;
  if (!back)
    if (SnakeController* snake = _snakeController.Get())
      back.Reset(snake->Visual() ? snake->Visual() : &snake->GetTransform());
  const platform::Transform* from = back.Get();
  if (!from) {
    const platform::Camera* output = camera->OutputCamera();
    from = output ? &output->GetTransform() : &camera->GetTransform();
  }
  platform::SceneObject& stand = Owner().GetEngine().CreateObject("SnakeRushCameraTarget");
  stand.GetTransform().SetPositionAndRotation(from->Position(), from->Rotation());
  _tourTarget.Reset(&stand);
  camera->follow.Reset(&stand.GetTransform());
  camera->lookAt.Reset(&stand.GetTransform());
  // By index: the list is the trigger's and outlives no stop.
  for (size_t i = 0; i < _focusTargetsBuffer.size(); ++i) {
    // Looked up again on each pass, since a target or the stand may be destroyed during the waits.
    platform::Transform* target = _focusTargetsBuffer[i].Get();
    platform::SceneObject* moving = _tourTarget.Get();
    if (!target || !moving) continue;
    // The position is read once, as the move begins, so a target that moves on is not chased.
    co_await MoveCameraTarget(moving->GetTransform(), target->Position(), travel);
    if (hold > 0) co_await platform::WaitSeconds(hold);
  }
  if (platform::SceneObject* moving = _tourTarget.Get(); moving && back)
    co_await MoveCameraTarget(moving->GetTransform(), back->Position(), travel);
  EndCameraTour();
}

platform::Routine SnakeRushTrigger::MoveCameraTarget(platform::Transform& target, Vec3 destination, float duration) {
  if (duration <= 0) {
    target.SetPosition(destination);
    co_return;
  }
  _cameraTween.Kill();
  _cameraTween = tween::Move(target, destination, duration).SetEase(_focusMoveEase);
  co_await tween::WaitForTween(_cameraTween);
}

platform::Routine SnakeRushTrigger::AnimateCameraSize(float size, float duration, tween::Ease ease) {
  SnakeController* snake = _snakeController.Get();
  if (!snake) co_return;
  if (duration <= 0) {
    snake->CameraOrthographicSize(size);
    co_return;
  }
  _cameraTween.Kill();
  // The callbacks hold a Ref rather than the raw pointer, so with the snake gone they read 0 and
  // write nothing.
  platform::Ref<SnakeController> owner(snake);
  _cameraTween = tween::To([owner] { return owner ? owner->CameraOrthographicSize() : 0.0f; },
                           [owner](float v) {
                             if (SnakeController* s = owner.Get()) s->CameraOrthographicSize(v);
                           },
                           size, duration)
                     .SetEase(ease)
                     .SetLink(snake->Owner());
  co_await tween::WaitForTween(_cameraTween);
}

// Stops just what is still running and notes it, so the release does not restart a snake or
// countdown that something else had halted. Of four other snakes with one already stopped, three
// are held and later released. The other snakes are held even when the level is not in play; the
// player and the countdown are not.
void SnakeRushTrigger::HoldForSequence() {
  const SnakeController* player = _snakeController.Get();
  for (SnakeController* snake : Owner().GetEngine().FindObjectsOfType<SnakeController>()) {
    if (snake == player || !snake->IsActiveAndEnabled() || snake->Stopped() || Holds(_rushSnakesBuffer, snake)) continue;
    snake->SetStopped(true);
    _rushSnakesBuffer.emplace_back(snake);
  }
  ILevelRun* run = ILevelRun::Current();
  if (!run || !run->IsPlaying()) return;
  if (SnakeController* snake = _snakeController.Get(); snake && !snake->Stopped()) {
    snake->SetStopped(true);
    _stoppedPlayer = true;
  }
  if (TimeCounter* countdown = TimeCounter::Instance(); countdown && !countdown->IsPaused()) {
    countdown->Pause();
    _pausedCountdown = true;
  }
}

// Once the level has ended, the player and the countdown stay as the end left them.
void SnakeRushTrigger::ReleaseSequenceHolds() {
  ILevelRun* run = ILevelRun::Current();
  if (run && run->IsPlaying()) {
    if (_stoppedPlayer)
      if (SnakeController* snake = _snakeController.Get()) snake->SetStopped(false);
    if (_pausedCountdown)
      if (TimeCounter* countdown = TimeCounter::Instance()) countdown->Resume();
  }
  // Cleared even when the level has ended, so a later call cannot release these holds.
  _stoppedPlayer = false;
  _pausedCountdown = false;
  for (const auto& held : _rushSnakesBuffer)
    if (SnakeController* snake = held.Get()) snake->SetStopped(false);
  _rushSnakesBuffer.clear();
}

void SnakeRushTrigger::RestoreCamera() {
  // StopActiveRush comes here with no zoom running too; without the flag it would apply a size
  // left from an earlier zoom.
  if (_cameraOverridden) {
    if (_cameraControlSwitchedOff)
      if (SnakeLevelSystem* growth = _levelSystem.Get()) growth->SetCameraControlEnabled(true, false);
    if (SnakeController* snake = _snakeController.Get()) snake->CameraOrthographicSize(_cachedCameraSize);
  }
  _cameraControlSwitchedOff = false;
  _cameraOverridden = false;
}

// Reached from the tour's own end and from StopActiveRush; the references are emptied last, so a
// second call finds nothing to restore. The camera gets its old targets back before the stand is
// destroyed, and so is not left following a destroyed object.
void SnakeRushTrigger::EndCameraTour() {
  _cameraTween.Kill();
  if (platform::FollowCamera* camera = _tourCamera.Get()) {
    camera->follow = _tourFollow;
    camera->lookAt = _tourLookAt;
  }
  if (platform::SceneObject* stand = _tourTarget.Get()) platform::Destroy(*stand);
  _tourCamera.Reset(nullptr);
  _tourFollow.Reset(nullptr);
  _tourLookAt.Reset(nullptr);
  _tourTarget.Reset(nullptr);
}

void SnakeRushTrigger::SwitchObjects(RushLevel& rush, bool on) {
  // The snakes are moved before the wave is switched on, so they do not appear next to the player
  // and then jump. Switching off moves nothing.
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
  // A zero or negative minimum turns relocation off.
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
    // A point at the centre has no direction to normalise, so the try is used up without a
    // candidate.
    if (glm::dot(p, p) < std::numeric_limits<float>::min()) continue;
    const platform::Vec2 dir = glm::normalize(p);
    // With a minimum distance of 10 and a relocation radius of 5, r lies between 10 and 15.
    const float r = _relocationRadius > 0 ? d + random.Range(0.0f, _relocationRadius) : d;
    const Vec3 candidate(centre.x + dir.x * r, from.y, centre.z + dir.y * r);
    // As r is not below d, rounding is what can make a candidate fail here.
    if (glm::distance(candidate, centre) >= d) {
      spot = candidate;
      placed = true;
    }
  }
  if (!placed) {
    // The fallback pushes the snake straight out to the minimum distance. With the player at (0,
    // 0, 0), the snake at (3, 0, 4) and d at 10, the direction is (0.6, 0, 0.8) and the spot (6,
    // 0, 8). A snake exactly above or below the player goes along +X.
    Vec3 away = from - centre;
    away.y = 0;
    const Vec3 dir = glm::length(away) > 0 ? glm::normalize(away) : Vec3(1, 0, 0);
    spot = Vec3(centre.x + dir.x * d, from.y, centre.z + dir.z * d);
  }
  // Body and transform both get the spot so that they agree, and the velocities are zeroed so the
  // snake does not carry old motion into its new place.
  if (platform::Rigidbody* body = snake.GetComponent<platform::Rigidbody>()) {
    body->SetPosition(spot);
    body->SetRotation(root.Rotation());
    body->velocity = Vec3(0);
    body->angularVelocity = Vec3(0);
  }
  root.SetPosition(spot);
}

}  // namespace game
