#include "game/gameplay/snake/SnakeController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/gameplay/shell/GameSystem.h"
#include "game/gameplay/snake/SnakeAnimations.h"
#include "game/gameplay/snake/SnakeBrains.h"
#include "game/gameplay/snake/SnakeLevelSystem.h"
#include "game/gameplay/snake/SnakePlayerComponent.h"
#include "game/gameplay/snake/SnakeSegmentController.h"
#include "game/gameplay/snake/SnakeView.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/FollowCamera.h"
#include "platform/engine/Template.h"
#include "platform/serial/Serial.h"

namespace game {

using platform::Quat;
using platform::Vec3;

void SnakeController::Describe(platform::serial::Fields<SnakeController>& f) {
  f("speed", &SnakeController::speed);
  f("acceleration", &SnakeController::acceleration);
  f("inputThreshold", &SnakeController::inputThreshold);
  f("rotationSpeed", &SnakeController::rotationSpeed);
  f("_segmentSpacing", &SnakeController::_segmentSpacing);
  f("_recordSpacing", &SnakeController::_recordSpacing);
  f("_viewComponent", &SnakeController::_viewComponent);
  f("_levelSystem", &SnakeController::_levelSystem);
}

void SnakeController::OnCreated() {
  _brain.Reset(GetComponent<ISnakeBrain>());
  if (!_viewComponent) _viewComponent.Reset(GetComponent<SnakeView>());
  _view.Reset(_viewComponent ? static_cast<ISnakeView*>(_viewComponent.Get()) : GetComponent<ISnakeView>());
  if (!_levelSystem) _levelSystem.Reset(GetComponent<SnakeLevelSystem>());

  _isPlayer = GetComponent<SnakePlayerComponent>() != nullptr;
  if (_isPlayer)
    if (GameSystem* shell = GameSystem::Instance()) {
      const PlayerModel& record = shell->PlayerModel;
      if (SnakeLevelSystem* levels = _levelSystem.Get()) levels->SetInitialLevel(record.InitialLevel < 2 ? 1 : record.InitialLevel);
      speed = std::max(0.0f, speed * (1.0f + static_cast<float>(record.InitialSpeed) * 0.01f));
    }

  platform::Rigidbody* body = GetComponent<platform::Rigidbody>();
  if (body) {
    using C = platform::RigidbodyConstraints;
    body->constraints = C::FreezePositionY | C::FreezeRotationX | C::FreezeRotationZ;
    body->collisionDetectionMode = platform::CollisionDetectionMode::Continuous;
    body->interpolation = platform::RigidbodyInterpolation::Interpolate;
  }
  _rigidBody.Reset(body);

  platform::FollowCamera* camera = Owner().GetEngine().FindObjectOfType<platform::FollowCamera>();
  if (_isPlayer && camera) {
    camera->follow.Reset(&GetTransform());
    camera->lookAt.Reset(&GetTransform());
  }

  _movement = SnakeMovementCoordinator(body, _brain.Get(), speed, acceleration, rotationSpeed, inputThreshold);
  _cameraRig = SnakeCameraRig(camera, &GetTransform());
  _pathTracker = SnakePathTracker(_recordSpacing);
  _segmentManager = SnakeSegmentManager(_view.Get(), _segmentSpacing);
  _statusEffects.Initialize(_view.Get());
  if (SnakeView* view = dynamic_cast<SnakeView*>(_view.Get())) _movement.SetLevelRestrictionSoundEnabled(view->IsCollectEnabled());

  _initialVerticalPosition = GetTransform().Position().y;
  _currentVerticalOffset = 0;
  _segmentRemovalBuffer.reserve(16);
}

void SnakeController::OnStart() {
  _cameraRig.Initialize();
  if (ISnakeView* view = _view.Get()) {
    _headAnimationController.Reset(view->HeadAnimation());
    if (!_headAnimationController && view->Head())
      _headAnimationController.Reset(view->Head()->GetComponent<SnakeHeadAnimationController>());
  }
  if (SnakeLevelSystem* levels = _levelSystem.Get()) {
    _levelChangedSubscription = levels->SubscribeLevelChanged([this](int level, float progress) {
      _segmentManager.Refresh();
      if (ISnakeView* view = _view.Get()) view->UpdateLevelLabel(level, progress);
    });
    levels->Initialize();
  }
  StopRoutine(_physicsLoop);
  _physicsLoop = StartRoutine(PhysicsLoop());
}

void SnakeController::OnEnabled() {
  // Routines end when the object is deactivated; the loop comes back with it.
  if (HasStarted() && !_physicsLoop.IsRunning()) _physicsLoop = StartRoutine(PhysicsLoop());
}

void SnakeController::InitializeSegmentsNow() {
  _segmentManager.Initialize();
  _segmentsInitialized = true;
  RebuildPath();
  PlaceSegmentsNow();
  SnakeLevelSystem* levels = _levelSystem.Get();
  if (levels) levels->ApplyLevel(levels->InitialLevel(), true);
  if (ISnakeView* view = _view.Get()) view->UpdateLevelLabel(CurrentLevel(), 0);
  _movement.SnapTo(GetTransform().Position(), GetTransform().Rotation());
}

void SnakeController::OnDestroyed() {
  if (SnakeLevelSystem* levels = _levelSystem.Get()) levels->UnsubscribeLevelChanged(_levelChangedSubscription);
  StopRoutine(_physicsLoop);
}

int SnakeController::CurrentLevel() const {
  const SnakeLevelSystem* levels = _levelSystem.Get();
  return levels ? levels->CurrentLevel() : 0;
}

platform::Transform* SnakeController::Visual() const {
  SnakeSegmentController* head = _segmentManager.Head();
  return head ? head->Visual() : &GetTransform();
}

platform::Transform* SnakeController::LastSegmentVisual() const {
  SnakeSegmentController* tail = _segmentManager.Tail();
  return tail ? tail->Visual() : &GetTransform();
}

void SnakeController::OnFrame() {
  const float dt = platform::Time::DeltaTime();
  _statusEffects.Tick(dt);
  _magnetTimeLeft = std::max(0.0f, _magnetTimeLeft - dt);
  if (_movement.IsStopped()) return;
  _movement.TickUpdate(dt, _statusEffects.SpeedMultiplier());
  _cameraRig.Tick(dt);
}

void SnakeController::OnPhysicsStep() {
  // The body goes to its move target in this step's simulation; the trail and the chain
  // follow once it is there (AfterPhysicsStep), so segments under the root are never
  // dragged or swung by the root's own move.
  _movedThisStep = _movement.HasRigidBody() && _movement.TickFixed(platform::Time::FixedDeltaTime());
}

void SnakeController::AfterPhysicsStep() {
  if (!_movedThisStep) return;
  _movedThisStep = false;
  platform::Transform& root = GetTransform();
  _pathTracker.Record(root.Position(), root.Rotation());
  float maxDistance = 0;
  if (_segmentManager.TryGetMaxPathDistance(maxDistance)) _pathTracker.Trim(maxDistance);
  if (_segmentsInitialized) _segmentManager.UpdateSegments(&_pathTracker, root, _rigidBody.Get());
}

platform::Routine SnakeController::PhysicsLoop() {
  if (!_segmentsInitialized) {
    co_await platform::WaitPhysicsStep();
    InitializeSegmentsNow();
    _movedThisStep = false;
  }
  for (;;) {
    co_await platform::WaitPhysicsStep();
    AfterPhysicsStep();
  }
}

void SnakeController::RebuildPath() { _pathTracker.ResetFromView(GetTransform(), _segmentManager.Segments()); }

void SnakeController::PlaceSegmentsNow() {
  if (_segmentsInitialized) _segmentManager.UpdateSegments(&_pathTracker, GetTransform(), _rigidBody.Get());
}

void SnakeController::SpawnAndInitilizeRecording(const Vec3& newPosition, const Quat& newRotation) {
  if (platform::Rigidbody* body = _rigidBody.Get()) {
    body->SetPosition(newPosition);
    body->SetRotation(newRotation);
  }
  GetTransform().SetPositionAndRotation(newPosition, newRotation);
  _movement.SnapTo(newPosition, newRotation);
  _initialVerticalPosition = newPosition.y - _currentVerticalOffset;
  RebuildPath();
}

void SnakeController::SetBaseSpeed(float newSpeed) {
  speed = std::max(newSpeed, 0.0f);
  _movement.SetBaseSpeed(speed);
}

void SnakeController::SetSegmentSpacingScale(float scaleMultiplier) {
  _segmentManager.SetSpacingScale(scaleMultiplier);
  RebuildPath();
}

void SnakeController::SetVerticalOffset(float offset) {
  const float larger = std::max(std::abs(offset), std::abs(_currentVerticalOffset));
  if (std::abs(offset - _currentVerticalOffset) < std::max(0.000001f * larger, 8 * std::numeric_limits<float>::min())) return;
  _currentVerticalOffset = offset;
  Vec3 position = GetTransform().Position();
  position.y = _initialVerticalPosition + offset;
  const Quat rotation = GetTransform().Rotation();
  if (_movement.HasRigidBody()) _movement.SnapTo(position, rotation);
  else if (platform::Rigidbody* body = _rigidBody.Get()) body->SetPosition(position);
  GetTransform().SetPositionAndRotation(position, rotation);
  RebuildPath();
  PlaceSegmentsNow();
}

void SnakeController::AddBodySegment() {
  if (_segmentManager.AddBodySegment()) RebuildPath();
}

void SnakeController::OnLevelUp(int amount) {
  for (int i = 0; i < amount; ++i) AddBodySegment();
}

void SnakeController::RemoveLastSegments(int count) {
  if (_segmentManager.TryRemoveLastSegments(count, &_segmentRemovalBuffer)) RebuildPath();
  _segmentRemovalBuffer.clear();
}

void SnakeController::Collect(ICollectable&) {
  // Flying the collectable into the mouth comes with the collection work.
}

bool SnakeController::TryHandleCollectableRejection(ICollectable&, float) { return false; }

void SnakeController::TriggerLevelRestrictionPenalty(float duration) {
  if (duration <= 0) return;
  _movement.ApplyForcedDirection(-GetTransform().Forward(), duration);
}

float SnakeController::GetCollisionPenaltyDuration() const {
  const SnakeLevelSystem* levels = _levelSystem.Get();
  if (levels && levels->InsufficientLevelPenaltyDuration() > 0) return levels->InsufficientLevelPenaltyDuration();
  return DefaultCollisionPenaltyDuration;
}

void SnakeController::ActivateMagnet(float duration) { _magnetTimeLeft = std::max(_magnetTimeLeft, duration); }

float SnakeController::MagnetProgress(float duration) const {
  if (duration <= 0 || _magnetTimeLeft <= 0) return 0;
  return std::clamp(_magnetTimeLeft / duration, 0.0f, 1.0f);
}

}  // namespace game
