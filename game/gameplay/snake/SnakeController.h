#pragma once
// The root component of every snake (the player's, each rival, the menu snake): it owns
// the snake's movement, camera rig, path, segments and status effects, steers from its
// brain each frame and moves the body, records the path and lays the segments each
// physics step. The player's snake is reached through IPlayerController.
#include <span>
#include <vector>

#include <string>

#include "game/core/ICollectable.h"
#include "game/core/IPlayerController.h"
#include "game/gameplay/snake/ISnakeView.h"
#include "game/gameplay/snake/SnakeBrains.h"
#include "game/gameplay/snake/SnakeCameraRig.h"
#include "game/gameplay/snake/SnakeMovementCoordinator.h"
#include "game/gameplay/snake/SnakePathTracker.h"
#include "game/gameplay/snake/SnakeSegmentManager.h"
#include "game/gameplay/snake/SnakeStatusEffects.h"
#include "platform/core/Connection.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/serial/Fwd.h"
#include "platform/tween/Ease.h"

namespace platform {
class Rigidbody;
class Template;
}

namespace game {

class SnakeView;
class SnakeLevelSystem;
class SnakeHeadAnimationController;
class SnakeSegmentController;
class MagnetAttractor;

class SnakeController : public PlayerControllerBase, public ICollectableMouth {
 public:
  static constexpr float DefaultCollisionPenaltyDuration = 2;
  static constexpr const char* HeadConsumptionSoundId = "snake_swallow_1";
  // Food items the mouth holds at once without growing its list of children.
  static constexpr size_t MOUTH_CAPACITY = 16;
  // The flee-icon service's icon over a snake too small to eat what it met.
  static constexpr const char* LevelRestrictionIconId = "snake_no";
  // Leftovers each snake adds to the level's pool at its start.
  static constexpr size_t LEFTOVERS_PER_SNAKE = 32;

  float speed = 5;
  float acceleration = 5;
  float inputThreshold = 0.1f;
  float rotationSpeed = 2;
  float _segmentSpacing = 1;
  float _recordSpacing = 0.1f;
  platform::Ref<SnakeView> _viewComponent;
  platform::Ref<SnakeLevelSystem> _levelSystem;
  // The snake's magnet zone, optional; the snake template carries it.
  platform::Ref<MagnetAttractor> _magnetAttractor;
  platform::Ref<platform::Transform> _collectableMouthTarget;
  float _collectableRejectionLateralOffset = 1.5f;
  float _collectableRejectionForwardOffset = 0.5f;
  float _collectableRejectionDuration = 0.35f;
  platform::tween::Ease _collectableRejectionEase = platform::tween::Ease::OutQuad;
  std::vector<std::string> _collectablePickupSounds;
  // What a destroyed segment leaves when it names nothing of its own; nothing when unset.
  platform::AssetRef<platform::Template> _segmentCollectableTemplate;
  platform::Ref<platform::Transform> _segmentCollectablesRoot;
  float _levelRestrictionBounceCooldown = 1;

  // IPlayerController
  int CurrentLevel() const override;
  platform::Transform* Visual() const override;
  platform::Transform* LastSegmentVisual() const override;
  bool Stopped() const override { return _movement.IsStopped(); }
  bool IsCameraOrthographic() const override { return _cameraRig.IsOrthographic(); }
  platform::Vec3 CameraFollowOffset() const override { return _cameraRig.FollowOffset(); }
  void CameraFollowOffset(const platform::Vec3& offset) override { _cameraRig.FollowOffset(offset); }
  float CameraOrthographicSize() const override { return _cameraRig.OrthographicSize(); }
  void CameraOrthographicSize(float size) override { _cameraRig.OrthographicSize(size); }
  float DistanceTraveled() const override { return _movement.DistanceTraveled(); }
  platform::Vec3 DesiredVelocity() const override { return _movement.DesiredVelocity(); }
  bool IsInvulnerable() const override { return _statusEffects.IsInvulnerable(); }
  float InvincibilityTimeLeft() const override { return _statusEffects.InvulnerabilityTimeLeft(); }
  bool IsMagnetActive() const override;
  void SetStopped(bool stopped) override { _movement.SetStopped(stopped); }
  void SpawnAndInitilizeRecording(const platform::Vec3& newPosition, const platform::Quat& newRotation) override;
  void OnEndOfStartSequence() override { SetStopped(false); }
  bool Collect(ICollectable& collectable) override;
  void RemoveLastSegments(int count) override;
  void ActivateSpeedBoost(float multiplier, float duration) override { _statusEffects.ActivateSpeedBoost(multiplier, duration); }
  void ActivateInvulnerability(float duration) override { _statusEffects.ActivateInvulnerability(duration); }
  void ActivateRewind() override {}
  void ActivateMagnet(float duration) override;
  float MagnetProgress(float duration) const override;
  void OnUpdateLevelVisual(float) override {}
  void DisableLevelUpVisuals() override {}
  void OnLevelUp(int amount) override;
  void Win() override { SetStopped(true); }
  void Lose() override { SetStopped(true); }

  void SetBaseSpeed(float newSpeed);
  void SetSegmentSpacingScale(float scaleMultiplier);
  void SetVerticalOffset(float offset);
  void AddBodySegment();
  bool IsEliminated() const { return _isEliminated; }
  // Collect, reporting whether the collectable took it (the growth system credits only then).
  bool TryCollect(ICollectable& collectable);
  platform::Transform* CollectableMouthTarget() const override;
  bool TryHandleCollectableRejection(ICollectable& collectable, float feedbackDuration);
  void TriggerLevelRestrictionPenalty(float duration);
  float GetCollisionPenaltyDuration() const;
  bool RemoveBodySegmentsFrom(SnakeSegmentController* startSegment);
  void SeverSegmentsFrom(SnakeSegmentController* startSegment);
  bool RemoveSegmentsFrom(SnakeSegmentController* startSegment);
  // Severs from startSegment, tail included, and hands the segments over whole (neither
  // destroyed nor turned into food) for another snake to adopt.
  bool TryDetachSegmentsForTransfer(SnakeSegmentController* startSegment, std::vector<SnakeSegmentController*>* removedSegments);
  bool TryAdoptSegment(SnakeSegmentController* segment) { return TryAdoptSegment(segment, false); }
  bool TryAdoptSegment(SnakeSegmentController* segment, bool adoptAsTail);
  void EliminateSnake();
  void NotifyHeadConsumed();
  MagnetAttractor* Magnet() const { return _magnetAttractor.Get(); }
  // Where the "not allowed" icon is up, or null while it is hidden.
  platform::Transform* LevelRestrictionIconTarget() const { return _levelRestrictionIconTarget.Get(); }

  bool SegmentsInitialized() const { return _segmentsInitialized; }
  float SpeedMultiplier() const { return _statusEffects.SpeedMultiplier(); }
  bool IsPlayer() const { return _isPlayer; }
  SnakeCameraRig& CameraRig() { return _cameraRig; }
  const SnakeMovementCoordinator& Movement() const { return _movement; }
  void HoldAtLevelEdge(const platform::Vec3& outward) { _movement.HoldAtEdge(outward); }
  const SnakePathTracker& PathTracker() const { return _pathTracker; }
  const SnakeSegmentManager& SegmentManager() const { return _segmentManager; }
  const SnakeStatusEffects& StatusEffects() const { return _statusEffects; }
  ISnakeView* View() const { return _view.Get(); }
  SnakeLevelSystem* LevelSystem() const { return _levelSystem.Get(); }

  // Makes now what the snakes under a switched-off group would make when it is first
  // switched on (heads, segments, pooled spares and leftovers): the group is on for a
  // moment, so a wave of rivals that joins mid-level makes no object and allocates nothing.
  static void WarmUpSwitchedOff(std::span<platform::SceneObject* const> groups);
  // Its physics loop, its level count, its auto level-up and a pulse.
  static constexpr size_t ROUTINES_PER_SNAKE = 4;

  static void Describe(platform::serial::Fields<SnakeController>& f);

 protected:
  void OnCreated() override;
  void OnStart() override;
  void OnEnabled() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnDestroyed() override;

 private:
  platform::Routine PhysicsLoop();
  void InitializeSegmentsNow();
  void WarmUp();
  void WarmLeftovers();
  void SubscribeToLevels();
  void MakeRoomInMouth();
  void AfterPhysicsStep();
  void RebuildPath();
  void PlaceSegmentsNow();
  void EnableHeadCollector();
  void PlayEating();
  void LeaveCollectable(SnakeSegmentController& segment);
  void Splash(const SnakeSegmentController& segment);
  // Leftovers for every segment of the buffer, then their objects go.
  void ScatterAndDestroy(const std::vector<SnakeSegmentController*>& segments);
  bool SeverInto(SnakeSegmentController* startSegment, std::vector<SnakeSegmentController*>& buffer);
  void ShowLevelRestrictionIcon(float duration);
  void HideLevelRestrictionIconImmediate();

  platform::Ref<ISnakeBrain> _brain;
  platform::Ref<ISnakeView> _view;
  platform::Ref<platform::Rigidbody> _rigidBody;
  SnakeMovementCoordinator _movement;
  SnakeCameraRig _cameraRig;
  SnakePathTracker _pathTracker;
  SnakeSegmentManager _segmentManager;
  SnakeStatusEffects _statusEffects;
  platform::Ref<SnakeHeadAnimationController> _headAnimationController;
  std::vector<SnakeSegmentController*> _segmentRemovalBuffer;
  // RemoveSegmentsFrom runs outside the cut guard, so it never shares the guarded buffer.
  std::vector<SnakeSegmentController*> _unguardedRemovalBuffer;
  bool _isEliminated = false;
  bool _isPlayer = false;
  // Lays the segments out after the first physics step, then follows every step.
  platform::RoutineHandle _physicsLoop;
  bool _movedThisStep = false;
  bool _segmentsInitialized = false;
  bool _leftoversWarmed = false;
  float _initialVerticalPosition = 0;
  float _currentVerticalOffset = 0;
  platform::Connection _levelChangedSubscription;
  platform::Ref<platform::Transform> _levelRestrictionIconTarget;
  double _levelRestrictionIconHideTime = 0;
  double _nextLevelRestrictionBounceAllowedTime = 0;
  bool _isResolvingCollision = false;
};

}  // namespace game
