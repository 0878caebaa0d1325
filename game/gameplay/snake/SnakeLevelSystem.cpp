/*
 * Turns a snake's level into scale, segment spacing, speed, height, chain length and camera zoom.
 * Food enters through Collect, which checks the milestone gate and passes the granted levels to
 * LevelUp, while direct level changes go through ApplyLevel. Both store the new level, run
 * ApplyGrowth, let SyncSegments adjust the chain where the level moved, and then notify listeners.
 * OnCreated builds the sorted milestone list and records the starting scale. Initialize has to
 * record the camera and speed baselines before a level is applied, because growth multiplies those
 * baselines and not the current values.
 */
#include "game/gameplay/snake/SnakeLevelSystem.h"

#include <algorithm>
#include <cstdio>

#include "game/core/ICollectable.h"
#include "game/core/ILevelHud.h"
#include "game/core/ILevelRun.h"
#include "game/gameplay/services/AudioSystem.h"
#include "game/gameplay/services/WorldSpaceUiPopupService.h"
#include "game/gameplay/snake/SnakeController.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"

namespace game {

using platform::Vec3;
namespace tween = platform::tween;

void SnakeLevelMilestone::Describe(platform::serial::Fields<SnakeLevelMilestone>& f) {
  f("Level", &SnakeLevelMilestone::Level);
  f("Scale", &SnakeLevelMilestone::Scale);
  f("CameraZoom", &SnakeLevelMilestone::CameraZoom);
  f("SpeedMultiplier", &SnakeLevelMilestone::SpeedMultiplier);
  f("HeightOffset", &SnakeLevelMilestone::HeightOffset);
}

SnakeLevelMilestoneProfile::SnakeLevelMilestoneProfile() : _milestones(Defaults()) {}

std::vector<SnakeLevelMilestone> SnakeLevelMilestoneProfile::Defaults() {
  return {{0, 1.0f, 1.0f, 1.0f, 0}, {50, 1.5f, 1.2f, 1.15f, 0}, {100, 2.0f, 1.4f, 1.3f, 0}, {200, 4.0f, 1.75f, 1.6f, 0}};
}

// The lookups walk the list in order and rely on ascending levels. The sort is stable, so
// milestones that share a level keep their authored order, and that order decides which one wins.
void SnakeLevelMilestoneProfile::Normalize(std::vector<SnakeLevelMilestone>& list) {
  for (SnakeLevelMilestone& m : list) {
    if (m.CameraZoom <= 0) m.CameraZoom = 1;
    if (m.SpeedMultiplier <= 0) m.SpeedMultiplier = 1;
  }
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return a.Level < b.Level; });
}

void SnakeLevelMilestoneProfile::Describe(platform::serial::Fields<SnakeLevelMilestoneProfile>& f) {
  f("_milestones", &SnakeLevelMilestoneProfile::_milestones);
}

void SnakeLevelSystem::Describe(platform::serial::Fields<SnakeLevelSystem>& f) {
  f("_snakeController", &SnakeLevelSystem::_snakeController);
  f("_controlCameraZoom", &SnakeLevelSystem::_controlCameraZoom);
  f("_scaleTarget", &SnakeLevelSystem::_scaleTarget);
  f("_scaleTweenDuration", &SnakeLevelSystem::_scaleTweenDuration);
  f("_cameraTweenDuration", &SnakeLevelSystem::_cameraTweenDuration);
  f("_levelsPerSegment", &SnakeLevelSystem::_levelsPerSegment, platform::serial::Range(1, 1000));
  f("_initialLevel", &SnakeLevelSystem::_initialLevel, platform::serial::Range(0, 9999));
  f("_insufficientLevelPenaltyDuration", &SnakeLevelSystem::_insufficientLevelPenaltyDuration);
  f("_milestoneProfile", &SnakeLevelSystem::_milestoneProfile);
  f("_fallbackMilestones", &SnakeLevelSystem::_fallbackMilestones);
}

// Works on a copy, so normalizing leaves the profile's own list as authored. The list is never
// empty afterwards: with nothing authored, a single neutral milestone at level 0 stands in.
void SnakeLevelSystem::PrepareMilestones() {
  _sizeMilestones = _milestoneProfile ? _milestoneProfile->GetMilestonesCopy() : _fallbackMilestones;
  if (_sizeMilestones.empty()) _sizeMilestones.push_back({0, 1, 1, 1, 0});
  SnakeLevelMilestoneProfile::Normalize(_sizeMilestones);
}

void SnakeLevelSystem::OnCreated() {
  _initialLevel = std::max(_initialLevel, 0);
  PrepareMilestones();
  if (!_snakeController) _snakeController.Reset(GetComponent<SnakeController>());
  if (!_scaleTarget) _scaleTarget.Reset(&GetTransform());
  // Later scales are multiples of this one, so it is read before any growth touches the target.
  _initialScale = _scaleTarget->LocalScale();
  if (SnakeController* c = _snakeController.Get()) _initialSpeed = c->speed;
}

void SnakeLevelSystem::OnDestroyed() {
  _scaleTween.Kill();
  _cameraTween.Kill();
}

// Reads the camera and speed as they are before growth. Called after a level has been applied, it
// would take the multiplied speed as the new base, and the next level would multiply it again.
void SnakeLevelSystem::Initialize() {
  SnakeController* c = _snakeController.Get();
  if (!c) return;
  _initialCameraSize = c->CameraOrthographicSize();
  _initialCameraOffset = c->CameraFollowOffset();
  _initialSpeed = c->speed;
}

// Finds the last milestone whose level has been reached, or -1 below the first one. With the
// default list, level 49 gives 0 and level 50 gives 1.
int SnakeLevelSystem::GetMilestoneIndexForLevel(int level) const {
  if (_sizeMilestones.empty()) return -1;
  for (size_t i = 0; i < _sizeMilestones.size(); ++i)
    if (_sizeMilestones[i].Level > level) return static_cast<int>(i) - 1;
  return static_cast<int>(_sizeMilestones.size()) - 1;
}

int SnakeLevelSystem::GetMilestoneLevel(int milestoneIndex) const {
  if (_sizeMilestones.empty()) return 0;
  // An index of -1, as returned below the first milestone, yields the first milestone's level.
  const int i = std::clamp(milestoneIndex, 0, static_cast<int>(_sizeMilestones.size()) - 1);
  return _sizeMilestones[static_cast<size_t>(i)].Level;
}

// Gives the share of the way from the reached milestone to the next: with the defaults, level 75
// lies between 50 and 100 and gives 0.5. It is 0 below the first milestone and 1 from the last one
// on.
float SnakeLevelSystem::GetMilestoneProgress(int level) const {
  const int index = GetMilestoneIndexForLevel(level);
  if (_sizeMilestones.empty() || index < 0) return 0;
  if (index == static_cast<int>(_sizeMilestones.size()) - 1) return 1;
  const int current = _sizeMilestones[static_cast<size_t>(index)].Level;
  const int next = _sizeMilestones[static_cast<size_t>(index) + 1].Level;
  if (next <= current) return 1;
  return std::clamp(static_cast<float>(level - current) / static_cast<float>(next - current), 0.0f, 1.0f);
}

// Looks for the first milestone from index 1 on whose level is at least the given one. Scale and
// height take the value of the milestone before it, so with the defaults level 50 still has scale
// 1.0 and level 51 has 1.5. Speed is blended between the two: level 25 gives 1 + 0.5 * 0.15 =
// 1.075.
float SnakeLevelSystem::Evaluate(int level, Field field) const {
  auto value = [field](const SnakeLevelMilestone& m) {
    return field == Field::Scale ? m.Scale : field == Field::Speed ? m.SpeedMultiplier : m.HeightOffset;
  };
  if (_sizeMilestones.empty()) return field == Field::Height ? 0.0f : 1.0f;
  size_t i = 1;
  while (i < _sizeMilestones.size() && _sizeMilestones[i].Level < level) ++i;
  // Reached above the last milestone's level, and also when the list has a single entry.
  if (i >= _sizeMilestones.size()) return value(_sizeMilestones.back());
  const SnakeLevelMilestone& before = _sizeMilestones[i - 1];
  const SnakeLevelMilestone& at = _sizeMilestones[i];
  // Happens when the first two milestones share a level; the later one wins, and the division
  // below is spared a zero divisor.
  if (before.Level == at.Level) return value(at);
  if (field != Field::Speed) return value(before);
  // The clamp matters below the first milestone's level, where the blend would otherwise run
  // backwards past its value.
  const float t = std::clamp(static_cast<float>(level - before.Level) / static_cast<float>(at.Level - before.Level), 0.0f, 1.0f);
  return value(before) + t * (value(at) - value(before));
}

float SnakeLevelSystem::ScaleForLevel(int level) const { return Evaluate(level, Field::Scale); }
float SnakeLevelSystem::HeightOffsetForLevel(int level) const { return Evaluate(level, Field::Height); }
float SnakeLevelSystem::SpeedMultiplierForLevel(int level) const { return Evaluate(level, Field::Speed); }

// Returns true only when the collection started. A snake below the required milestone is refused:
// the controller may handle the refusal itself, and otherwise the plain penalty is applied here.
bool SnakeLevelSystem::Collect(ICollectable* collectable) {
  if (!collectable) return false;
  SnakeController* c = _snakeController.Get();
  // A negative requirement counts as 0, which still refuses a snake that has not reached the first
  // milestone.
  if (CurrentMilestoneIndex() < std::max(collectable->MinimumMilestone(), 0)) {
    if (!(c && c->TryHandleCollectableRejection(*collectable, _insufficientLevelPenaltyDuration))) ApplyInsufficientLevelPenalty();
    return false;
  }
  // Growth is credited only when the collectable took the collection.
  const bool started = c ? c->TryCollect(*collectable) : collectable->Collect(GetTransform(), platform::Vec3(0), nullptr);
  if (!started) return false;
  if (collectable->LevelsGranted() > 0) LevelUp(collectable->LevelsGranted());
  return true;
}

void SnakeLevelSystem::ApplyInsufficientLevelPenalty() {
  SnakeController* c = _snakeController.Get();
  if (!c || _insufficientLevelPenaltyDuration <= 0) return;
  c->TriggerLevelRestrictionPenalty(_insufficientLevelPenaltyDuration);
}

// Adds levels and never takes them away, since a negative grant counts as 0. The controller
// receives its new spacing, speed and height before it is asked for segments, and listeners are
// called once both are done.
void SnakeLevelSystem::LevelUp(int grantedLevels) {
  const int previous = _currentLevel;
  _currentLevel += std::max(grantedLevels, 0);
  ApplyGrowth(false);
  SyncSegments(previous, _currentLevel);
  RaiseLevelChanged();
  if (WorldSpaceUiPopupService* popups = WorldSpaceUiPopupService::Instance()) {
    // "+{0}" with the granted number; a short text stays inside the string's own storage.
    _popupText.assign("+");
    // Sixteen characters hold any 32-bit int with its sign and terminator, so the returned length
    // never exceeds what was written.
    char digits[16];
    const int n = std::snprintf(digits, sizeof digits, "%d", grantedLevels);
    _popupText.append(digits, static_cast<size_t>(std::max(n, 0)));
    popups->ShowPopup(GetTransform().Position(), {}, _popupText);
  }
}

void SnakeLevelSystem::GrantLevels(int amount) {
  if (amount > 0) LevelUp(amount);
}

// Sets an absolute level, up or down, with negative values raised to 0. Unlike LevelUp it shows no
// popup, and it can shorten the chain.
void SnakeLevelSystem::ApplyLevel(int level, bool instant) {
  level = std::max(level, 0);
  // Growth is applied even without a change: the level starts at 0, so an initial level of 0 comes
  // through here and still needs its scale, speed and camera set.
  if (level == _currentLevel) {
    ApplyGrowth(instant);
    RaiseLevelChanged();
    return;
  }
  const int previous = _currentLevel;
  _currentLevel = level;
  ApplyGrowth(instant);
  SyncSegments(previous, level);
  RaiseLevelChanged();
}

void SnakeLevelSystem::ApplyGrowth(bool instant) {
  _currentScale = ScaleForLevel(_currentLevel);
  _currentHeightOffset = HeightOffsetForLevel(_currentLevel);
  if (platform::Transform* target = _scaleTarget.Get()) {
    // Multiplies the recorded starting scale, so repeated calls do not compound.
    const Vec3 scale = _initialScale * _currentScale;
    // A tween still running from an earlier level would keep writing its old target over the new
    // scale.
    _scaleTween.Kill();
    if (instant || _scaleTweenDuration <= 0) target->SetLocalScale(scale);
    else _scaleTween = tween::Scale(*target, scale, _scaleTweenDuration).SetEase(_scaleTweenEase).SetUpdate(true);
  }
  if (SnakeController* c = _snakeController.Get()) {
    c->SetSegmentSpacingScale(_currentScale);
    // Starts from the recorded speed for the same reason; the controller's current speed serves
    // only when no positive one was recorded.
    const float base = _initialSpeed > 0 ? _initialSpeed : c->speed;
    c->SetBaseSpeed(SpeedMultiplierForLevel(_currentLevel) * base);
    c->SetVerticalOffset(_currentHeightOffset);
  }
  UpdateCameraZoom(instant);
}

// Compares whole segment thresholds, not level differences. At 5 levels per segment, going from 1
// to 10 adds 10/5 - 1/5 = 2 segments, from 6 to 9 adds none, and from 9 to 3 removes one.
void SnakeLevelSystem::SyncSegments(int previousLevel, int newLevel) {
  SnakeController* c = _snakeController.Get();
  if (_levelsPerSegment <= 0 || !c) return;
  const int d = newLevel / _levelsPerSegment - previousLevel / _levelsPerSegment;
  if (d > 0) c->OnLevelUp(d);
  else if (d < 0) c->RemoveLastSegments(-d);
}

// Acts only when the reached milestone differs from the last one applied, so levels within a
// milestone leave the camera alone. The zoom applies at the milestone's own level, one level
// before the stepped scale does. An instant change still plays the sound but skips the HUD's
// grow-up notice.
void SnakeLevelSystem::UpdateCameraZoom(bool instant) {
  SnakeController* c = _snakeController.Get();
  if (!_controlCameraZoom || !_cameraControlEnabled || !c) return;
  const int index = CurrentMilestoneIndex();
  if (index < 0 || index == _currentCameraMilestoneIndex) return;
  _currentCameraMilestoneIndex = index;
  float zoom = _sizeMilestones[static_cast<size_t>(index)].CameraZoom;
  if (zoom <= 0) zoom = 1;
  if (AudioSystem* audio = AudioSystem::Instance())
    if (ISoundService* sounds = audio->SoundService()) sounds->PlaySound(CameraMilestoneSoundId);

  _cameraTween.Kill();
  platform::Ref<SnakeController> owner(c);
  if (c->IsCameraOrthographic()) {
    // An orthographic camera zooms through its view size; the other branch scales the follow
    // offset, so a zoom of 1.4 turns (0, 20, -12) into (0, 28, -16.8).
    const float target = zoom * _initialCameraSize;
    if (instant || _cameraTweenDuration <= 0) c->CameraOrthographicSize(target);
    else
      _cameraTween = tween::To([owner] { return owner->CameraOrthographicSize(); },
                               [owner](float v) { owner->CameraOrthographicSize(v); }, target, _cameraTweenDuration)
                         .SetEase(_cameraTweenEase).SetUpdate(true).SetTarget(*c);
  } else {
    const Vec3 target = _initialCameraOffset * zoom;
    if (instant || _cameraTweenDuration <= 0) c->CameraFollowOffset(target);
    else
      _cameraTween = tween::To([owner] { return owner->CameraFollowOffset(); },
                               [owner](const Vec3& v) { owner->CameraFollowOffset(v); }, target, _cameraTweenDuration)
                         .SetEase(_cameraTweenEase).SetUpdate(true).SetTarget(*c);
  }
  if (ILevelRun* run = instant ? nullptr : ILevelRun::Current())
    if (ILevelHud* hud = run->Hud()) hud->ShowGrowUp();
}

// Switching control off stops a running zoom where it is. Switching it on without an instant
// update moves nothing by itself; the camera is next considered when growth is applied.
void SnakeLevelSystem::SetCameraControlEnabled(bool enabled, bool updateInstantly) {
  if (!_controlCameraZoom) {
    _cameraControlEnabled = enabled;
    return;
  }
  _cameraControlEnabled = enabled;
  if (!enabled) {
    _cameraTween.Kill();
    return;
  }
  if (updateInstantly) UpdateCameraZoom(true);
}

platform::Connection SnakeLevelSystem::SubscribeLevelChanged(std::function<void(int, float)> handler) {
  return _levelChanged.Add(std::move(handler));
}

// Sends the level with its milestone progress, for example 75 and 0.5 with the default milestones.
void SnakeLevelSystem::RaiseLevelChanged() { _levelChanged.Invoke(_currentLevel, GetMilestoneProgress(_currentLevel)); }

}  // namespace game
