#pragma once
// A snake's growth: its level, the milestones that turn the level into scale, speed,
// height and (for the snake that owns the camera) camera zoom, the milestone gate on
// eating, and one body segment for every `_levelsPerSegment` levels.
#include <functional>
#include <string>
#include <vector>

#include "platform/core/ListenerList.h"
#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/serial/Fwd.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tween.h"

namespace game {

class ICollectable;
class SnakeController;

struct SnakeLevelMilestone {
  int Level = 0;
  float Scale = 1;
  float CameraZoom = 1;
  float SpeedMultiplier = 1;
  float HeightOffset = 0;
  static void Describe(platform::serial::Fields<SnakeLevelMilestone>& f);
};

// The authored milestones ("Snakes/Milestones" and the like).
class SnakeLevelMilestoneProfile {
 public:
  SnakeLevelMilestoneProfile();
  std::vector<SnakeLevelMilestone> _milestones;

  const std::vector<SnakeLevelMilestone>& Milestones() const { return _milestones; }
  std::vector<SnakeLevelMilestone> GetMilestonesCopy() const { return _milestones; }
  // Zoom and speed factors of 0 or less become 1; then sorted by level.
  static void Normalize(std::vector<SnakeLevelMilestone>& list);
  static std::vector<SnakeLevelMilestone> Defaults();

  static void Describe(platform::serial::Fields<SnakeLevelMilestoneProfile>& f);
};

class SnakeLevelSystem : public platform::Component {
 public:
  static constexpr const char* CameraMilestoneSoundId = "snake_level_up";

  platform::Ref<SnakeController> _snakeController;
  bool _controlCameraZoom = false;
  platform::Ref<platform::Transform> _scaleTarget;
  float _scaleTweenDuration = 0.35f;
  platform::tween::Ease _scaleTweenEase = platform::tween::Ease::OutBack;
  float _cameraTweenDuration = 0.5f;
  platform::tween::Ease _cameraTweenEase = platform::tween::Ease::OutQuad;
  int _levelsPerSegment = 5;
  int _initialLevel = 0;
  float _insufficientLevelPenaltyDuration = 2;
  platform::AssetRef<SnakeLevelMilestoneProfile> _milestoneProfile;
  std::vector<SnakeLevelMilestone> _fallbackMilestones = SnakeLevelMilestoneProfile::Defaults();

  int CurrentLevel() const { return _currentLevel; }
  int CurrentMilestoneIndex() const { return GetMilestoneIndexForLevel(_currentLevel); }
  int GetMilestoneIndexForLevel(int level) const;
  int GetMilestoneLevel(int milestoneIndex) const;
  float GetMilestoneProgress(int level) const;
  float InsufficientLevelPenaltyDuration() const { return _insufficientLevelPenaltyDuration; }
  int InitialLevel() const { return _initialLevel; }
  SnakeController* Controller() const { return _snakeController.Get(); }
  float CurrentScale() const { return _currentScale; }
  float CurrentHeightOffset() const { return _currentHeightOffset; }
  const std::vector<SnakeLevelMilestone>& Milestones() const { return _sizeMilestones; }

  // Stepped fields (scale, height) change one level after their milestone; the speed
  // factor is interpolated between milestones.
  float ScaleForLevel(int level) const;
  float HeightOffsetForLevel(int level) const;
  float SpeedMultiplierForLevel(int level) const;

  void Initialize();
  bool Collect(ICollectable* collectable);
  void ApplyInsufficientLevelPenalty();
  void LevelUp(int grantedLevels);
  void GrantLevels(int amount);
  void SetLevel(int level) { ApplyLevel(level, false); }
  void SetInitialLevel(int level) { _initialLevel = level > 0 ? level : 0; }
  void ApplyInitialLevel() { ApplyLevel(_initialLevel, true); }
  void ApplyLevel(int level, bool instant);
  void SetCameraControlEnabled(bool enabled, bool updateInstantly);
  bool CameraControlEnabled() const { return _cameraControlEnabled; }

  // Handlers of (level, milestone progress); the id unsubscribes.
  platform::Connection SubscribeLevelChanged(std::function<void(int, float)> handler);

  // Rebuilds the working milestones from the profile (or the fallback list).
  void PrepareMilestones();

  static void Describe(platform::serial::Fields<SnakeLevelSystem>& f);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  std::string _popupText;
  enum class Field { Scale, Speed, Height };
  float Evaluate(int level, Field field) const;
  void ApplyGrowth(bool instant);
  void SyncSegments(int previousLevel, int newLevel);
  void UpdateCameraZoom(bool instant);
  void RaiseLevelChanged();

  std::vector<SnakeLevelMilestone> _sizeMilestones;
  int _currentLevel = 0;
  float _currentScale = 1;
  platform::Vec3 _initialScale{1};
  float _initialCameraSize = 1;
  platform::Vec3 _initialCameraOffset{0};
  float _initialSpeed = 0;
  float _currentHeightOffset = 0;
  int _currentCameraMilestoneIndex = -1;
  platform::tween::Tween _scaleTween;
  platform::tween::Tween _cameraTween;
  bool _cameraControlEnabled = true;
  platform::ListenerList<int, float> _levelChanged;
};

}  // namespace game
