/*
 * Drives one snake from creation to elimination and keeps its body, path and chain of segments in
 * step. OnFrame ticks the timers, steering and camera; OnPhysicsStep moves the body, and
 * PhysicsLoop wakes afterwards to record where it arrived and lay the segments along that path.
 * Changes to the chain or jumps of the root go through RebuildPath, because segments are placed
 * from the recorded path and not from their own positions. Cuts, detachment and elimination share
 * the _isResolvingCollision flag, which turns away a second guarded cut started from inside the
 * first. The chain exists only after the first physics step, so many methods fall back to the root
 * transform until then.
 */
#include "game/gameplay/snake/SnakeController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/core/ILevelRun.h"
#include "game/core/PlayerRecordService.h"
#include "game/gameplay/collectables/CollectableSystem.h"
#include "game/gameplay/services/AudioSystem.h"
#include "game/gameplay/services/FleeIconService.h"
#include "game/gameplay/services/SplashSpritesService.h"
#include "game/gameplay/snake/SnakeAnimations.h"
#include "game/gameplay/snake/SnakeBrains.h"
#include "game/gameplay/snake/SnakeCollector.h"
#include "game/gameplay/snake/SnakeContacts.h"
#include "game/gameplay/snake/SnakeLevelSystem.h"
#include "game/gameplay/snake/SnakeObjectPool.h"
#include "game/gameplay/snake/SnakePlayerComponent.h"
#include "game/gameplay/snake/SnakeSegmentController.h"
#include "game/gameplay/snake/SnakeView.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/FollowCamera.h"
#include "platform/serial/Serial.h"

namespace game {

using platform::Quat;
using platform::Vec3;

// Each string is the field's name in serialized data and is separate from the C++ member name, so
// changing a string cuts the field off from data stored under the old one.
void SnakeController::Describe(platform::serial::Fields<SnakeController>& f) {
  f("speed", &SnakeController::speed);
  f("acceleration", &SnakeController::acceleration);
  f("inputThreshold", &SnakeController::inputThreshold);
  f("rotationSpeed", &SnakeController::rotationSpeed);
  f("_segmentSpacing", &SnakeController::_segmentSpacing);
  f("_recordSpacing", &SnakeController::_recordSpacing);
  f("_viewComponent", &SnakeController::_viewComponent);
  f("_levelSystem", &SnakeController::_levelSystem);
  f("_magnetAttractor", &SnakeController::_magnetAttractor);
  f("_collectableMouthTarget", &SnakeController::_collectableMouthTarget);
  f("_collectableRejectionLateralOffset", &SnakeController::_collectableRejectionLateralOffset);
  f("_collectableRejectionForwardOffset", &SnakeController::_collectableRejectionForwardOffset);
  f("_collectableRejectionDuration", &SnakeController::_collectableRejectionDuration);
  f("_collectableRejectionEase", &SnakeController::_collectableRejectionEase);
  f("_collectablePickupSounds", &SnakeController::_collectablePickupSounds);
  f("_segmentCollectableTemplate", &SnakeController::_segmentCollectableTemplate);
  f("_segmentCollectablesRoot", &SnakeController::_segmentCollectablesRoot);
  f("_levelRestrictionBounceCooldown", &SnakeController::_levelRestrictionBounceCooldown);
}

// Finds the sibling components first, then builds the helpers from them. The player's speed bonus
// has to be applied before the movement coordinator is built, since the coordinator is handed
// speed at that point.
void SnakeController::OnCreated() {
  _brain.Reset(GetComponent<ISnakeBrain>());
  if (!_viewComponent) _viewComponent.Reset(GetComponent<SnakeView>());
  // A view assigned or found as SnakeView wins; otherwise whichever component implements
  // ISnakeView serves, and _view may stay null.
  _view.Reset(_viewComponent ? static_cast<ISnakeView*>(_viewComponent.Get()) : GetComponent<ISnakeView>());
  if (!_levelSystem) _levelSystem.Reset(GetComponent<SnakeLevelSystem>());

  _isPlayer = GetComponent<SnakePlayerComponent>() != nullptr;
  if (_isPlayer)
    if (const PlayerRecordService* records = PlayerRecordService::Instance()) {
      const PlayerModel& record = records->Record();
      // A stored level below 2 becomes 1, so a record holding 0 still starts at level 1.
      if (SnakeLevelSystem* levels = _levelSystem.Get()) levels->SetInitialLevel(record.InitialLevel < 2 ? 1 : record.InitialLevel);
      // InitialSpeed is a percentage added to the base: speed 5 with a record of 20 gives 5 * 1.2
      // = 6. The outer max keeps a bonus below -100 from making the speed negative.
      speed = std::max(0.0f, speed * (1.0f + static_cast<float>(record.InitialSpeed) * 0.01f));
    }

  platform::Rigidbody* body = GetComponent<platform::Rigidbody>();
  if (body) {
    using C = platform::RigidbodyConstraints;
    // Height and tilt are locked while turning about Y stays free, so collisions cannot lift or
    // topple the snake. Height changes therefore go through SetVerticalOffset or a respawn.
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

  // The height without any offset; SetVerticalOffset adds to this base, so repeated calls do not
  // pile up.
  _initialVerticalPosition = GetTransform().Position().y;
  _currentVerticalOffset = 0;
  // An elimination lists the whole chain.
  _segmentRemovalBuffer.reserve(64 + SnakeView::SPARE_BODY_SEGMENTS);
  _unguardedRemovalBuffer.reserve(64 + SnakeView::SPARE_BODY_SEGMENTS);
}

// Reached from both WarmUp and OnStart. The flag lets one snake grow the shared pool once, by 32,
// and not twice.
void SnakeController::WarmLeftovers() {
  if (_leftoversWarmed) return;
  _leftoversWarmed = true;
  // With a root of its own set, LeaveCollectable instantiates leftovers and bypasses the pool, so
  // growing the pool would be wasted.
  if (const platform::Template* leftover = _segmentCollectableTemplate.Get(); leftover && !_segmentCollectablesRoot.IsSet())
    SnakeObjectPools::Current().For(*leftover).Grow(LEFTOVERS_PER_SNAKE);
}

// Also reached from both WarmUp and OnStart; the Active check keeps a level change from refreshing
// the segments twice.
void SnakeController::SubscribeToLevels() {
  if (_levelChangedSubscription.Active()) return;
  if (SnakeLevelSystem* levels = _levelSystem.Get())
    _levelChangedSubscription = levels->SubscribeLevelChanged([this](int level, float progress) {
      _segmentManager.Refresh();
      if (ISnakeView* view = _view.Get()) view->UpdateLevelLabel(level, progress);
    });
}

void SnakeController::MakeRoomInMouth() {
  // What it eats flies into its mouth as a child for a moment: room for a burst of bites.
  platform::Transform* mouth = CollectableMouthTarget();
  if (!mouth) return;
  if (SnakeView* view = _viewComponent.Get()) view->MakeRoomForChildren(*mouth, 16);
  // Food rides in the mouth while it is swallowed: a speeding or magnet-pulling snake holds
  // several at once, and a snake that joins mid-level eats first in steady frames.
  mouth->Owner().ReserveChildren(mouth->Owner().Children().size() + MOUTH_CAPACITY);
}

void SnakeController::WarmUp() {
  WarmLeftovers();
  SubscribeToLevels();
  if (SnakeView* view = _viewComponent.Get()) view->WarmUp();
  MakeRoomInMouth();
}

// Works in three passes: pick the groups, switch them all on and warm their snakes, then switch
// them all off. The guards in WarmLeftovers and SubscribeToLevels let a later OnStart pass over
// what was done here.
void SnakeController::WarmUpSwitchedOff(std::span<platform::SceneObject* const> groups) {
  // All groups are on at once, so the lists they join in play get room for all of them.
  std::vector<SnakeController*> snakes;
  std::vector<platform::SceneObject*> switched;
  for (platform::SceneObject* group : groups) {
    const platform::Transform* parent = group ? group->GetTransform().Parent() : nullptr;
    // A group that is already on needs no warming, and one under an inactive parent would not
    // become active by switching itself on, so both are skipped.
    if (!group || group->ActiveSelf() || (parent && !parent->Owner().ActiveInHierarchy())) continue;
    const size_t before = snakes.size();
    group->GetComponentsInChildren<SnakeController>(snakes, true);
    // The search appends to one shared list, so growth since before means this group holds at
    // least one snake. Groups without snakes are never toggled.
    if (snakes.size() > before) switched.push_back(group);
  }
  if (switched.empty()) return;
  platform::Engine& engine = switched.front()->GetEngine();
  for (platform::SceneObject* group : switched) group->SetActive(true);
  for (SnakeController* snake : snakes)
    if (snake->IsCreated() && !snake->HasStarted()) snake->WarmUp();
  for (platform::SceneObject* group : switched) group->SetActive(false);
  // Room is counted over all snakes found, not per group: 6 snakes reserve 6 * 4 = 24 routines.
  engine.ReserveRoutines(snakes.size() * ROUTINES_PER_SNAKE);
}

// The level subscription is made before the level system is initialized, so a change raised during
// Initialize would already reach the segments and the label.
void SnakeController::OnStart() {
  // Leftovers of bites and of an elimination come from the level's pool.
  WarmLeftovers();
  if (MagnetAttractor* magnet = _magnetAttractor.Get()) magnet->Initialize(_levelSystem.Get());
  _cameraRig.Initialize();
  if (ISnakeView* view = _view.Get()) {
    _headAnimationController.Reset(view->HeadAnimation());
    if (!_headAnimationController && view->Head())
      _headAnimationController.Reset(view->Head()->GetComponent<SnakeHeadAnimationController>());
  }
  SubscribeToLevels();
  if (SnakeLevelSystem* levels = _levelSystem.Get()) {
    levels->Initialize();
  }
  // Stopping first guarantees a single loop; two would both try to process the same step.
  StopRoutine(_physicsLoop);
  _physicsLoop = StartRoutine(PhysicsLoop());
}

// The first enable comes before OnStart and does nothing here, because OnStart launches the loop
// itself. Only later enables restart it.
void SnakeController::OnEnabled() {
  // Routines end when the object is deactivated; the loop comes back with it.
  if (HasStarted() && !_physicsLoop.IsRunning()) _physicsLoop = StartRoutine(PhysicsLoop());
}

// The order matters: the chain must exist before the path is rebuilt from its segments, and the
// path must exist before the segments are placed on it. The starting level is applied last, onto a
// complete chain.
void SnakeController::InitializeSegmentsNow() {
  _segmentManager.Initialize();
  MakeRoomInMouth();
  // Set before PlaceSegmentsNow, which does nothing while this is false.
  _segmentsInitialized = true;
  RebuildPath();
  PlaceSegmentsNow();
  SnakeLevelSystem* levels = _levelSystem.Get();
  if (levels) levels->ApplyLevel(levels->InitialLevel(), true);
  if (ISnakeView* view = _view.Get()) view->UpdateLevelLabel(CurrentLevel(), 0);
  // Brings the movement state to the root's present pose, so steering starts from where the snake
  // really stands.
  _movement.SnapTo(GetTransform().Position(), GetTransform().Rotation());
  EnableHeadCollector();
}

void SnakeController::EnableHeadCollector() {
  // The head template carries the eating zone switched off; only a snake whose view may
  // eat switches it on.
  const SnakeView* view = dynamic_cast<const SnakeView*>(_view.Get());
  SnakeSegmentController* head = _segmentManager.Head();
  if (!view || !view->IsCollectEnabled() || !head) return;
  if (CollectorController* collector = head->Owner().GetComponentInChildren<CollectorController>(true)) collector->EnableCollect();
}

// The level callback captures this, so it must be dropped before the snake goes. The icon is
// hidden here because OnFrame will no longer be there to meet its deadline.
void SnakeController::OnDestroyed() {
  _levelChangedSubscription.Dispose();
  StopRoutine(_physicsLoop);
  HideLevelRestrictionIconImmediate();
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

// The icon deadline and the status effects run on while the snake is stopped; only steering and
// the camera rig pause. A boost therefore keeps running down during a stop.
void SnakeController::OnFrame() {
  if (_levelRestrictionIconTarget.IsSet() && platform::Time::TimeSinceStart() >= _levelRestrictionIconHideTime)
    HideLevelRestrictionIconImmediate();
  const float dt = platform::Time::DeltaTime();
  _statusEffects.Tick(dt);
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

// Consumes the mark left by OnPhysicsStep. A step in which the body did not move records no point
// and leaves the chain where it is.
void SnakeController::AfterPhysicsStep() {
  if (!_movedThisStep) return;
  _movedThisStep = false;
  platform::Transform& root = GetTransform();
  _pathTracker.Record(root.Position(), root.Rotation());
  float maxDistance = 0;
  // Points farther back than the chain reaches are dropped after recording, which keeps the path
  // from growing with the distance travelled. Without a maximum distance nothing is trimmed.
  if (_segmentManager.TryGetMaxPathDistance(maxDistance)) _pathTracker.Trim(maxDistance);
  if (_segmentsInitialized) _segmentManager.UpdateSegments(&_pathTracker, root, _rigidBody.Get());
}

platform::Routine SnakeController::PhysicsLoop() {
  // A loop restarted after reactivation finds the chain already built and goes straight to
  // following steps.
  if (!_segmentsInitialized) {
    co_await platform::WaitPhysicsStep();
    InitializeSegmentsNow();
    // Initialization has just rebuilt the path and placed the chain, so a move marked during that
    // same step must not be handled again.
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

// Teleports the snake. Body, transform and movement state all receive the new pose, since one left
// behind could pull the snake back towards the old place. The path is rebuilt so the chain does
// not stretch across the jump; segments move at their next placement.
void SnakeController::SpawnAndInitilizeRecording(const Vec3& newPosition, const Quat& newRotation) {
  if (platform::Rigidbody* body = _rigidBody.Get()) {
    body->SetPosition(newPosition);
    body->SetRotation(newRotation);
  }
  GetTransform().SetPositionAndRotation(newPosition, newRotation);
  _movement.SnapTo(newPosition, newRotation);
  // Takes the active offset out of the new height: spawning at y 3 with offset 1 stores base 2, so
  // clearing the offset later lowers the snake to 2.
  _initialVerticalPosition = newPosition.y - _currentVerticalOffset;
  RebuildPath();
}

// The public field and the coordinator's copy are updated together; writing speed alone after
// creation would not reach the movement.
void SnakeController::SetBaseSpeed(float newSpeed) {
  speed = std::max(newSpeed, 0.0f);
  _movement.SetBaseSpeed(speed);
}

void SnakeController::SetSegmentSpacingScale(float scaleMultiplier) {
  _segmentManager.SetSpacingScale(scaleMultiplier);
  RebuildPath();
}

// The offset is absolute, measured from the base height and not from the current position: with
// base 2, calling with 1 and then 1.5 ends at 3.5.
void SnakeController::SetVerticalOffset(float offset) {
  const float larger = std::max(std::abs(offset), std::abs(_currentVerticalOffset));
  // An approximate equality test whose tolerance grows with the values: near offset 2 a change
  // below about 0.000002 is ignored. The tiny second term covers offsets at or near zero.
  // Returning here avoids rebuilding the path for nothing.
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

// Zero or a negative amount adds nothing. The path is rebuilt after each segment that was really
// added.
void SnakeController::OnLevelUp(int amount) {
  for (int i = 0; i < amount; ++i) AddBodySegment();
}

void SnakeController::RemoveLastSegments(int count) {
  _segmentRemovalBuffer.clear();
  if (_segmentManager.TryRemoveLastSegments(count, &_segmentRemovalBuffer)) {
    // Shortened from the tail: these splash but leave no collectable.
    for (const SnakeSegmentController* removed : _segmentRemovalBuffer)
      if (removed) Splash(*removed);
    RebuildPath();
    // The cut takes segments from the end, tail included, so the shortened chain has to be given a
    // tail again.
    _segmentManager.EnsureTailExists();
  }
  _segmentRemovalBuffer.clear();
}

bool SnakeController::Collect(ICollectable& collectable) { return TryCollect(collectable); }

// Draws the item towards the tail, or the root while there is no tail. A refused item returns
// false before any animation or sound, so the caller can tell that nothing was eaten.
bool SnakeController::TryCollect(ICollectable& collectable) {
  platform::Transform* target = _segmentManager.TailTransform();
  if (!target) target = &GetTransform();
  if (!collectable.Collect(*target, Vec3(0), _segmentManager.GetPointAllocator())) return false;
  PlayEating();
  if (!_collectablePickupSounds.empty())
    if (AudioSystem* audio = AudioSystem::Instance())
      if (ISoundService* sound = audio->SoundService()) {
        const std::string& pick = _collectablePickupSounds[static_cast<size_t>(platform::Random::Audio().Range(0, static_cast<int>(_collectablePickupSounds.size())))];
        // An empty entry in the list counts as a silent pick.
        if (!pick.empty()) sound->PlaySound(pick);
      }
  return true;
}

// The animation controller is looked up again when missing, since the view may not have had one at
// OnStart. The chain animation starts at the head segment, taken from the view when the segment
// manager has none.
void SnakeController::PlayEating() {
  if (!_headAnimationController)
    if (ISnakeView* view = _view.Get()) _headAnimationController.Reset(view->HeadAnimation());
  if (SnakeHeadAnimationController* head = _headAnimationController.Get()) head->NotifyEating(-1);
  SnakeSegmentController* head = _segmentManager.Head();
  if (!head)
    if (ISnakeView* view = _view.Get()) head = view->Head();
  if (head) head->PlayAnimationChain();
}

void SnakeController::NotifyHeadConsumed() {
  PlayEating();
  if (AudioSystem* audio = AudioSystem::Instance())
    if (ISoundService* sound = audio->SoundService()) sound->PlaySound(HeadConsumptionSoundId);
}

platform::Transform* SnakeController::CollectableMouthTarget() const {
  if (platform::Transform* mouth = _collectableMouthTarget.Get()) return mouth;
  if (SnakeSegmentController* head = _segmentManager.Head()) return &head->GetTransform();
  return &GetTransform();
}

// Pushes an item the snake may not eat out of its way. Returns false when the collectable is not a
// CollectableController or declines to be deflected, and then shows no icon.
bool SnakeController::TryHandleCollectableRejection(ICollectable& collectable, float feedbackDuration) {
  CollectableController* controller = dynamic_cast<CollectableController*>(&collectable);
  if (!controller) return false;
  Vec3 direction = _movement.DesiredVelocity();
  // The test is on squared length, so 0.0001 means a length of 0.01. A nearly still snake uses its
  // facing, and the world's forward if even that is degenerate, so the deflection gets a usable
  // direction.
  if (glm::dot(direction, direction) < 0.0001f) direction = GetTransform().Forward();
  if (glm::dot(direction, direction) < 0.0001f) direction = platform::math::FORWARD;
  if (!controller->TryDeflectFromSnake(GetTransform().Position(), direction, std::max(_collectableRejectionLateralOffset, 0.0f),
                                       std::max(_collectableRejectionForwardOffset, 0.0f),
                                       std::max(_collectableRejectionDuration, 0.0f), _collectableRejectionEase))
    return false;
  if (feedbackDuration > 0) ShowLevelRestrictionIcon(feedbackDuration);
  return true;
}

// Turns the snake back the way it came for the given time and shows the icon. A duration of zero
// or less cancels the icon and neither bounces nor starts a cooldown.
void SnakeController::TriggerLevelRestrictionPenalty(float duration) {
  if (duration <= 0) {
    HideLevelRestrictionIconImmediate();
    return;
  }
  const double now = platform::Time::TimeSinceStart();
  // With a cooldown of 1, a bounce at time 10 blocks further bounces until 11, so a bump at 10.4
  // does not flip the direction again. A cooldown of zero lets every bump bounce.
  if (_levelRestrictionBounceCooldown > 0 && now < _nextLevelRestrictionBounceAllowedTime) {
    ShowLevelRestrictionIcon(duration);  // a bump during the cooldown only shows the icon
    return;
  }
  Vec3 motion = _rigidBody ? _rigidBody->velocity : _movement.DesiredVelocity();
  if (glm::dot(motion, motion) < 0.0001f) motion = GetTransform().Forward();
  if (glm::dot(motion, motion) < 0.0001f) motion = platform::math::FORWARD;
  // Reverses the motion within the ground plane: (3, 0, 4) becomes (-0.6, 0, -0.8) after
  // normalizing.
  Vec3 back(-motion.x, 0, -motion.z);
  // Purely vertical motion leaves nothing to normalize, and dividing by a zero length would give
  // an invalid vector, so a fixed direction is used.
  back = back.x * back.x + back.z * back.z < 0.0001f ? Vec3(0, 0, -1) : glm::normalize(back);
  _movement.ApplyForcedDirection(back, duration);
  if (_levelRestrictionBounceCooldown > 0) _nextLevelRestrictionBounceAllowedTime = now + _levelRestrictionBounceCooldown;
  ShowLevelRestrictionIcon(duration);
}

void SnakeController::ShowLevelRestrictionIcon(float duration) {
  if (duration <= 0) {
    HideLevelRestrictionIconImmediate();
    return;
  }
  platform::Transform* target = &GetTransform();
  if (SnakeSegmentController* head = _segmentManager.Head()) target = &head->GetTransform();
  if (FleeIconService* icons = FleeIconService::Instance()) icons->ShowIcon(target, LevelRestrictionIconId);
  // Hidden by OnFrame when the time is up: a deadline, not a routine, allocates nothing.
  _levelRestrictionIconTarget.Reset(target);
  // Showing the icon again moves the deadline, so the latest call decides when it goes.
  _levelRestrictionIconHideTime = platform::Time::TimeSinceStart() + duration;
}

// Does nothing when no icon is up. Clearing the target also stops OnFrame from checking the
// deadline.
void SnakeController::HideLevelRestrictionIconImmediate() {
  if (platform::Transform* target = _levelRestrictionIconTarget.Get())
    if (FleeIconService* icons = FleeIconService::Instance()) icons->HideIcon(target);
  _levelRestrictionIconTarget.Reset();
}

// A level system with a positive duration overrides the default; with none, or with zero or less,
// the penalty lasts 2 seconds.
float SnakeController::GetCollisionPenaltyDuration() const {
  const SnakeLevelSystem* levels = _levelSystem.Get();
  if (levels && levels->InsufficientLevelPenaltyDuration() > 0) return levels->InsufficientLevelPenaltyDuration();
  return DefaultCollisionPenaltyDuration;
}

// The segment's own template comes first, then the snake's; with neither, only the splash remains.
void SnakeController::LeaveCollectable(SnakeSegmentController& segment) {
  Splash(segment);
  const platform::Template* t = segment.CollectibleAtDestroy();
  if (!t) t = _segmentCollectableTemplate.Get();
  if (!t) return;
  const platform::Transform& at = segment.GetTransform();
  // Leftovers scatter up to 1.5 to either side on X and Z at the segment's height, so a row of
  // them does not lie in a straight line. The two draws are separate statements because C++ leaves
  // the order of function arguments open, and the order decides which draw becomes X.
  const float dx = platform::Random::Gameplay().Range(-1.5f, 1.5f);
  const float dz = platform::Random::Gameplay().Range(-1.5f, 1.5f);
  const Vec3 position = at.Position() + Vec3(dx, 0, dz);
  // The shared pool keeps leftovers as roots; one under a root of its own is made as before.
  if (_segmentCollectablesRoot.IsSet()) platform::Instantiate(*t, position, at.Rotation(), _segmentCollectablesRoot.Get());
  else SnakeObjectPools::Current().For(*t).Take(position, at.Rotation());
}

void SnakeController::Splash(const SnakeSegmentController& segment) {
  if (SplashSpritesService* splashes = SplashSpritesService::Instance())
    splashes->ShowSplash(segment.GetTransform().Position(), segment.SplashColor());
}

// The leftover is made first because it reads the segment's position, template and splash colour.
// With a view the segment is released to it; without one its object is destroyed. The pointers in
// the list must not be used afterwards.
void SnakeController::ScatterAndDestroy(const std::vector<SnakeSegmentController*>& segments) {
  for (SnakeSegmentController* s : segments) {
    if (!s) continue;
    LeaveCollectable(*s);
    if (ISnakeView* view = _view.Get()) view->ReleaseSegment(*s);
    else Owner().GetEngine().Destroy(s->Owner());
  }
}

namespace {
// Sets the flag (and clears the buffer, when one is given) for the length of one guarded
// cut, and clears both however the work ends.
struct ResolvingGuard {
  ResolvingGuard(bool& flag, std::vector<SnakeSegmentController*>* buffer) : _flag(flag), _buffer(buffer) {
    _flag = true;
    if (_buffer) _buffer->clear();
  }
  // Runs on every return path of the guarded method, so an early false cannot leave the flag set
  // and block all later cuts.
  ~ResolvingGuard() {
    if (_buffer) _buffer->clear();
    _flag = false;
  }
  ResolvingGuard(const ResolvingGuard&) = delete;
  ResolvingGuard& operator=(const ResolvingGuard&) = delete;
  // Held by reference, so the flag and buffer must outlive the guard; here they are members of the
  // controller and the guard is a local.
  bool& _flag;
  std::vector<SnakeSegmentController*>* _buffer;
};
}  // namespace

// Returns true only when segments were really removed. It refuses a null start, an eliminated
// snake and a call made from inside another guarded cut.
bool SnakeController::RemoveBodySegmentsFrom(SnakeSegmentController* startSegment) {
  if (!startSegment || _isEliminated || _isResolvingCollision) return false;
  ResolvingGuard guard(_isResolvingCollision, &_segmentRemovalBuffer);
  if (!_segmentManager.TryRemoveSegmentsFrom(startSegment, &_segmentRemovalBuffer)) return false;
  ScatterAndDestroy(_segmentRemovalBuffer);
  if (_segmentRemovalBuffer.empty()) return false;
  RebuildPath();
  _segmentManager.EnsureTailExists();
  return true;
}

// The shared core of both sever methods; it does no guarding itself, so each caller chooses the
// buffer and the protection.
bool SnakeController::SeverInto(SnakeSegmentController* startSegment, std::vector<SnakeSegmentController*>& buffer) {
  buffer.clear();
  if (!startSegment || !_segmentManager.TrySeverSegmentsFrom(startSegment, &buffer)) return false;
  ScatterAndDestroy(buffer);
  if (buffer.empty()) return false;
  // The segments are already released, so their pointers are dropped before the path is rebuilt.
  buffer.clear();
  RebuildPath();
  _segmentManager.EnsureTailExists();
  return true;
}

void SnakeController::SeverSegmentsFrom(SnakeSegmentController* startSegment) {
  if (!startSegment || _isEliminated || _isResolvingCollision) return;
  ResolvingGuard guard(_isResolvingCollision, &_segmentRemovalBuffer);
  SeverInto(startSegment, _segmentRemovalBuffer);
}

// Checks neither elimination nor the flag, so it can run while a guarded cut is still walking
// _segmentRemovalBuffer. Clearing that buffer here would break the other walk, hence the separate
// one.
bool SnakeController::RemoveSegmentsFrom(SnakeSegmentController* startSegment) {
  const bool removed = SeverInto(startSegment, _unguardedRemovalBuffer);
  _unguardedRemovalBuffer.clear();
  return removed;
}

// On success the caller holds segments that belong to no chain and should pass them to
// TryAdoptSegment or dispose of them. An early refusal leaves the caller's list untouched; past
// the guard it is cleared first.
bool SnakeController::TryDetachSegmentsForTransfer(SnakeSegmentController* startSegment,
                                                   std::vector<SnakeSegmentController*>* removedSegments) {
  if (!startSegment || !_segmentManager.View() || _isEliminated || !removedSegments || _isResolvingCollision) return false;
  // The caller's list keeps what was detached: the guard holds the flag only.
  ResolvingGuard guard(_isResolvingCollision, nullptr);
  removedSegments->clear();
  if (!_segmentManager.TrySeverSegmentsFrom(startSegment, removedSegments) || removedSegments->empty()) return false;
  RebuildPath();
  _segmentManager.EnsureTailExists();
  return true;
}

// Roles are changed before the segment manager is asked and put back if it refuses, so a failed
// adoption leaves both chains' roles as they were.
bool SnakeController::TryAdoptSegment(SnakeSegmentController* segment, bool adoptAsTail) {
  if (!segment || !_segmentManager.View() || _isEliminated) return false;
  // Its own head is never a body segment or a tail of the same chain.
  if (segment == _segmentManager.Head()) return false;
  const SnakeSegmentRole previousRole = segment->SegmentRole();
  if (adoptAsTail) {
    segment->SetSegmentRole(SnakeSegmentRole::Tail);
    SnakeSegmentController* currentTail = _segmentManager.Tail();
    // When the segment is already this snake's tail it must not be demoted to a body segment right
    // after being made the tail.
    if (currentTail == segment) currentTail = nullptr;
    if (currentTail) currentTail->SetSegmentRole(SnakeSegmentRole::Body);
    if (!_segmentManager.TryReplaceTail(segment)) {
      segment->SetSegmentRole(previousRole);
      if (currentTail) currentTail->SetSegmentRole(SnakeSegmentRole::Tail);
      return false;
    }
  } else {
    segment->SetSegmentRole(SnakeSegmentRole::Body);
    if (!_segmentManager.TryAppendExistingSegment(segment)) {
      segment->SetSegmentRole(previousRole);
      return false;
    }
  }
  // Bites on it now count against this snake.
  if (SnakeSegmentCollisionHandler* handler = segment->GetComponent<SnakeSegmentCollisionHandler>()) handler->SetSnakeController(this);
  // The path is rebuilt from the new chain, so the adopted segment is placed along it at the next
  // placement.
  RebuildPath();
  _segmentManager.EnsureTailExists();
  return true;
}

// For the snake that is the current run's player this ends the run and leaves the chain whole,
// without marking it eliminated. Any other snake is stopped and its whole chain becomes leftovers.
void SnakeController::EliminateSnake() {
  if (_isEliminated || _isResolvingCollision) return;
  if (ILevelRun* run = ILevelRun::Current(); run && run->Player() == static_cast<IPlayerController*>(this)) {
    run->EndWithCause(eLOSE_CAUSE::COLLISION_WAGON);
    return;
  }
  // Set before the cleanup and never reset here, so later cuts, transfers and adoptions are
  // refused, as is a second elimination.
  _isEliminated = true;
  SetStopped(true);
  ResolvingGuard guard(_isResolvingCollision, &_segmentRemovalBuffer);
  _segmentManager.CollectSegmentsForCleanup(_segmentRemovalBuffer, true);
  ScatterAndDestroy(_segmentRemovalBuffer);
}

void SnakeController::ActivateMagnet(float duration) {
  if (MagnetAttractor* magnet = _magnetAttractor.Get()) magnet->Activate(duration);
}

bool SnakeController::IsMagnetActive() const {
  const MagnetAttractor* magnet = _magnetAttractor.Get();
  return magnet && magnet->TimeLeft() > 0;
}

// Remaining time as a share of the given duration: 2 seconds left of 5 gives 0.4, and 8 left of 5
// is held at 1. The early return also avoids dividing by zero.
float SnakeController::MagnetProgress(float duration) const {
  const MagnetAttractor* magnet = _magnetAttractor.Get();
  if (duration <= 0 || !magnet) return 0;
  return std::clamp(magnet->TimeLeft() / duration, 0.0f, 1.0f);
}

}  // namespace game
