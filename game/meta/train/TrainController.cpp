/*
 * Drives the player's train: a steered locomotive, the wagons behind it, and the camera, boosters,
 * level-ups and rewind that go with them. Each physics step reads the input, steers, moves the
 * locomotive, records its path and places the wagons along that path by distance. Frames run the
 * booster timers, camera easing and history snapshots. The wagon list and the tracked bodies must
 * change together, because body 0 is the locomotive and body k + 1 belongs to wagon k.
 * SpawnAndInitilizeRecording lays the first path and history before driving starts, and SetStopped
 * holds or frees the train.
 */
#include "game/meta/train/TrainController.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "game/core/ICollectable.h"
#include "game/core/ILevelRun.h"
#include "game/core/VondleGameConstants.h"
#include "game/gameplay/services/AudioSystem.h"
#include "game/gameplay/services/TimeCounter.h"
#include "game/gameplay/snake/Followers.h"
#include "game/gameplay/snake/SnakeCollector.h"
#include "game/meta/train/TrainLevelSystem.h"
#include "game/meta/train/TrainLevelUpProgressBar.h"
#include "game/meta/train/TrainVondleVisual.h"
#include "game/meta/train/WagonController.h"
#include "platform/core/Log.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/input/InputSystem.h"
#include "platform/media/ParticleSystem.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/FollowCamera.h"
#include "platform/render/Renderer.h"
#include "platform/serial/Serial.h"
#include "platform/tween/Tweens.h"

namespace game {

using platform::Quat;
using platform::Vec3;
namespace math = platform::math;

namespace {
// Turns rotationSpeed, which is in radians per second, into the degrees that TurnToward takes.
constexpr float RAD_TO_DEG = 57.29578f;
constexpr float FLOAT_EPSILON = std::numeric_limits<float>::epsilon();

// The turning rule of the locomotive and the wagons: at most maxDegrees toward wanted.
Quat TurnToward(const Quat& current, const Quat& wanted, float maxDegrees) {
  return math::RotateTowards(current, wanted, maxDegrees);
}
}  // namespace

void TrainLevelObjects::SetActive(bool activate) const {
  for (const auto* part : {&Cone, &Particles, &Collider})
    if (platform::Transform* t = part->Get()) t->Owner().SetActive(activate);
}

void TrainLevelObjects::Describe(platform::serial::Fields<TrainLevelObjects>& f) {
  f("Cone", &TrainLevelObjects::Cone);
  f("Particles", &TrainLevelObjects::Particles);
  f("Collider", &TrainLevelObjects::Collider);
}

// Lists what content can set. The path, histories, timers and current speeds are run-time state
// and stay out.
void TrainController::Describe(platform::serial::Fields<TrainController>& f) {
  f("speed", &TrainController::speed);
  f("acceleration", &TrainController::acceleration);
  f("inputThreshold", &TrainController::inputThreshold);
  f("rotationSpeed", &TrainController::rotationSpeed);
  f("virtualCam", &TrainController::virtualCam);
  f("_distancePerWagon", &TrainController::_distancePerWagon);
  f("_orthographicSizePerWagon", &TrainController::_orthographicSizePerWagon);
  f("_lastWagon", &TrainController::_lastWagon);
  f("_wagonTemplate", &TrainController::_wagonTemplate);
  f("_currentWagonTemplate", &TrainController::_currentWagonTemplate);
  f("_wagonDistance", &TrainController::_wagonDistance);
  f("_wagonFollowSpeed", &TrainController::_wagonFollowSpeed);
  f("_wagonCollisionGracePeriod", &TrainController::_wagonCollisionGracePeriod);
  f("_wagonCollisionsEnabled", &TrainController::_wagonCollisionsEnabled);
  f("_captureColliderSprite", &TrainController::_captureColliderSprite);
  f("_captureColliderLevelProgress", &TrainController::_captureColliderLevelProgress);
  f("_trainLevelWidget", &TrainController::_trainLevelWidget);
  f("_trainVisualForLevel", &TrainController::_trainVisualForLevel);
  f("_levelUpParticles", &TrainController::_levelUpParticles);
  f("_levelUpText", &TrainController::_levelUpText);
  f("_levelObjects", &TrainController::_levelObjects);
  f("_trainVondleVisual", &TrainController::_trainVondleVisual);
  f("_magnetAttractor", &TrainController::_magnetAttractor);
  f("_fxWagonAppear", &TrainController::_fxWagonAppear);
  f("_fxWinLevel", &TrainController::_fxWinLevel);
  f("_trainMeshRenderer", &TrainController::_trainMeshRenderer);
  f("_trainNormalMaterial", &TrainController::_trainNormalMaterial);
  f("_trainInvulnerableMaterial", &TrainController::_trainInvulnerableMaterial);
  f("_visual", &TrainController::_visual);
}

// ---- path ring ----

void TrainController::PathRing::PushBack(const PathNode& node) {
  if (_count == _nodes.size()) {
    // Grows only while the train does: the path is trimmed to the span of the wagons.
    std::vector<PathNode> grown;
    // The first growth makes room for 64 nodes, and later ones double the size.
    grown.reserve(std::max<size_t>(64, _nodes.size() * 2));
    // Copying from oldest to newest unwraps the ring, which is why the head goes back to 0.
    for (size_t i = 0; i < _count; ++i) grown.push_back((*this)[i]);
    // The ring wraps at _nodes.size(), so the reserved room has to become real elements before it
    // can be used.
    grown.resize(grown.capacity());
    _nodes.swap(grown);
    _head = 0;
  }
  // With 64 slots, head 62 and 3 nodes, the new node goes to 65 % 64 = slot 1.
  _nodes[(_head + _count) % _nodes.size()] = node;
  ++_count;
}

void TrainController::PathRing::PopFront() {
  if (_count == 0) return;
  // Dropping the oldest node just moves the head; its slot is overwritten later.
  _head = (_head + 1) % _nodes.size();
  --_count;
}

void TrainController::History::Push(const TransformSnapshot& s) {
  // While there is room the snapshot goes behind the newest one; once full, it takes the oldest
  // slot and the start moves on by one.
  if (count < HISTORY_CAPACITY) {
    ring[static_cast<size_t>((start + count) % HISTORY_CAPACITY)] = s;
    ++count;
  } else {
    ring[static_cast<size_t>(start)] = s;  // the oldest goes
    start = (start + 1) % HISTORY_CAPACITY;
  }
}

// ---- creation ----

void TrainController::PrepareBody(platform::Rigidbody* body, bool continuous) const {
  if (!body) return;
  body->isKinematic = false;
  // The locomotive and wagons added later ask for this; the first wagon keeps the detection and
  // interpolation it was authored with.
  if (continuous) {
    body->collisionDetectionMode = platform::CollisionDetectionMode::Continuous;
    body->interpolation = platform::RigidbodyInterpolation::Interpolate;
  }
}

// Builds the lists in the order the rest relies on, locomotive first and then the first wagon, and
// hides the effects that belong to later moments.
void TrainController::OnCreated() {
  _playerInput = &platform::InputSystem::Of(Owner().GetEngine()).Action("Move");
  platform::Rigidbody* body = GetComponent<platform::Rigidbody>();
  if (body) {
    using C = platform::RigidbodyConstraints;
    // Holds the train at its height and lets it turn about the vertical axis alone, so bumps
    // cannot lift or tip it.
    body->constraints = C::FreezePositionY | C::FreezeRotationX | C::FreezeRotationZ;
    PrepareBody(body, true);
  }
  _rigidBody.Reset(body);
  platform::Collider* collider = GetComponent<platform::Collider>();
  if (collider) collider->isTrigger = false;
  _collider.Reset(collider);

  _wagons.clear();
  _trackedBodies.clear();
  _wagons.reserve(32);
  // One more than the wagons, for the locomotive's own entry.
  _trackedBodies.reserve(33);
  _history.reserve(33);
  // Added even when null: a missing entry would shift the wagons' bodies by one.
  _trackedBodies.emplace_back(body);
  // At creation the last wagon is also the first and the only one.
  if (platform::SceneObject* first = _lastWagon.Get()) {
    platform::Rigidbody* wagonBody = first->GetComponent<platform::Rigidbody>();
    PrepareBody(wagonBody, false);
    if (platform::Collider* c = first->GetComponent<platform::Collider>()) c->isTrigger = false;
    _wagons.emplace_back(&first->GetTransform());
    _trackedBodies.emplace_back(wagonBody);
  } else {
    platform::Log::Error("TrainController: " + Owner().Name() + " has no first wagon");
  }

  _previousPosition = body ? body->Position() : GetTransform().Position();
  if (platform::SceneObject* text = _levelUpText.Get()) text->SetActive(false);
  if (platform::Transform* sprite = _captureColliderSprite.Get()) sprite->Owner().SetActive(false);
  _trainLevelSystem.Reset(GetComponent<TrainLevelSystem>());
  if (TrainLevelUpProgressBar* bar = _trainLevelWidget.Get()) bar->SetLevel(1);
  // All sets start hidden; OnEndOfStartSequence shows the first.
  for (const TrainLevelObjects& set : _levelObjects) set.SetActive(false);

  // Content may name a camera; otherwise the one found in the engine is used.
  if (!virtualCam) virtualCam.Reset(Owner().GetEngine().FindObjectOfType<platform::FollowCamera>());
  if (platform::FollowCamera* camera = Camera()) {
    camera->follow.Reset(&GetTransform());
    camera->lookAt.Reset(&GetTransform());
  }
}

void TrainController::OnStart() {
  if (platform::FollowCamera* camera = Camera()) {
    // The easing targets start at the camera's own values, so the view holds still until a wagon
    // or a setter changes them.
    _targetCameraDistance = camera->followOffset;
    _targetOrthographicSize = camera->lens.orthographicSize;
  }
  if (platform::SceneObject* first = _lastWagon.Get()) _pointAllocator.Reset(first->GetComponent<PointAllocator>());
  // Kept as the scale to return to after the level-up animation.
  if (platform::Transform* visual = _trainVisualForLevel.Get()) _originalScaleTrainScale = visual->LocalScale();
  ApplyWagonCollisionSetting();
}

// ---- per frame ----

void TrainController::OnFrame() {
  const float dt = platform::Time::DeltaTime();
  const TimeCounter* countdown = TimeCounter::Instance();
  // Booster time stands still while the level countdown is paused. Without a countdown it runs on.
  if (!countdown || !countdown->IsPaused()) {
    if (_speedBoostTimeLeft > 0) {
      _speedBoostTimeLeft -= dt;
      if (_speedBoostTimeLeft <= 0) {
        // The multiplier goes back to 1 with the timer, so Steer needs no test of its own for an
        // expired boost.
        _speedBoostMultiplier = 1;
        _speedBoostTimeLeft = 0;
      }
    }
    if (_invulnerabilityTimeLeft > 0) {
      _invulnerabilityTimeLeft -= dt;
      if (_invulnerabilityTimeLeft <= 0) {
        _invulnerabilityTimeLeft = 0;
        _invulnerable = false;
        if (platform::MeshRenderer* r = _trainMeshRenderer.Get()) r->material = _trainNormalMaterial;
      }
    }
  }
  // A stopped train still uses up booster time above, but its camera easing, wagon key and
  // snapshots wait.
  if (_stopped) return;

  if (platform::InputSystem::Of(Owner().GetEngine()).GetKeyDown(platform::Key::H)) AddWagon();
  EaseCamera(dt);

  if (_recordHistory) {
    _historyTimer += dt;
    // The timer keeps running while the train stands, so after a pause longer than the interval a
    // snapshot is taken in the first moving frame.
    if (_historyTimer >= HISTORY_INTERVAL && _currentSpeed > 0) {
      _historyTimer = 0;
      CaptureSnapshot();
    }
  }
}

void TrainController::ReadInput() {
  const platform::Vec2 value = _playerInput ? _playerInput->ReadValue() : platform::Vec2(0);
  // Compares the squared length, so noise below about 0.00001 counts as a released stick.
  if (glm::dot(value, value) < 1e-10f) {
    _inputDir = Vec3(0);
    return;
  }
  // The stick is read in the main camera's view: up on the stick is up on the screen.
  Vec3 d(value.x, 0, value.y);
  if (const platform::Camera* main = platform::Camera::Main())
    d = main->GetTransform().TransformDirection(Vec3(value.x, value.y, 0));
  // Dropping the height leaves the direction on the ground but not its length: under a camera
  // pitched 30 degrees down, a full push up comes out about 0.5 long. Steer compares that
  // shortened length with inputThreshold.
  _inputDir = Vec3(d.x, 0, d.z);
}

void TrainController::EaseCamera(float dt) {
  platform::FollowCamera* camera = Camera();
  if (!camera) return;
  // A frame of 0.02 seconds closes 2% of the gap. The cap at 1 makes a very long frame land on the
  // target instead of overshooting it.
  const float k = std::clamp(dt, 0.0f, 1.0f);
  if (camera->IsOrthographic()) {
    float& size = camera->lens.orthographicSize;
    if (std::abs(_targetOrthographicSize - size) > 0.1f) size += (_targetOrthographicSize - size) * k;
  } else {
    const Vec3 delta = _targetCameraDistance - camera->followOffset;
    // This compares a squared length, so easing stops once the offset is within about 0.32 units
    // of its target.
    if (glm::dot(delta, delta) > 0.1f) camera->followOffset += delta * k;
  }
}

// Works out the heading, speed and position for one step without moving anything; OnPhysicsStep
// applies them.
void TrainController::Steer(float dt) {
  platform::Rigidbody* body = Body();
  const Quat current = body ? body->Rotation() : GetTransform().Rotation();
  _targetRotation = current;
  // The stick's length decides just whether the train drives, not how fast. With rotationSpeed 2
  // and a step of 0.02 seconds, the heading turns by at most about 2.3 degrees.
  const bool driving = glm::length(_inputDir) > inputThreshold;
  if (driving)
    _targetRotation = TurnToward(current, math::LookRotation(_inputDir, math::UP), rotationSpeed * RAD_TO_DEG * dt);
  const float wanted = driving ? speed * _speedBoostMultiplier : 0.0f;
  // Speeding up and coasting to a halt use the same rate. At acceleration 10 and a step of 0.02
  // seconds the speed changes by up to 0.2.
  _currentSpeed = math::MoveTowards(_currentSpeed, wanted, acceleration * dt);
  // Moves along the limited heading and not along the stick, so a sharp change of direction
  // becomes an arc.
  _desiredVelocity = (_targetRotation * math::FORWARD) * _currentSpeed;
  const Vec3 position = body ? body->Position() : GetTransform().Position();
  _targetPosition = position + _desiredVelocity * dt;
}

// ---- per physics step ----

void TrainController::OnPhysicsStep() {
  // Without a body nothing moves, the wagons included.
  platform::Rigidbody* body = Body();
  if (!body) return;
  const float step = platform::Time::FixedDeltaTime();
  // Read and steered here, from the pose the last step left, so the turn rate and the speed
  // do not depend on how many frames run per step.
  if (!_stopped) {
    ReadInput();
    Steer(step);
  }
  // A target at the world's origin counts as none.
  if (_stopped || glm::dot(_targetPosition, _targetPosition) < 1e-10f) {
    _realSpeed = 0;
    // Kept up to date while standing, so the first moving step does not count a jump as distance
    // and speed.
    _previousPosition = body->Position();
    return;
  }
  body->MoveRotation(_targetRotation);
  body->MovePosition(_targetPosition);
  // Measured between successive targets, since _previousPosition holds the last target and not the
  // pose physics arrived at.
  const float d = glm::distance(_targetPosition, _previousPosition);
  _realSpeed = d > FLOAT_EPSILON ? d / step : 0;
  _distanceTraveled += d;
  // Must come before RecordPath, which records _previousPosition as the locomotive's newest place;
  // UpdateWagons then needs both the path and _realSpeed.
  _previousPosition = _targetPosition;
  RecordPath();
  UpdateWagons(step);
}

void TrainController::RecordPath() {
  if (_path.Empty()) {
    _path.PushBack({_previousPosition, _targetRotation});
    _lastRecordPosition = _previousPosition;
    return;
  }
  const float moved = glm::distance(_previousPosition, _lastRecordPosition);
  // Points are stored one spacing apart, not one per step. The newest point can therefore trail
  // the locomotive by up to a spacing, and the wagons' distances are measured from that point.
  if (moved >= _recordSpacing) {
    _path.PushBack({_previousPosition, _targetRotation});
    _pathLength += moved;
    _lastRecordPosition = _previousPosition;
  }
  TrimPath();
}

void TrainController::TrimPath() {
  // Twice what the wagons need, with one to spare: 3 wagons at distance 1.5 keep up to 12 units of
  // path, though the last one follows at 4.5. The reserve gives a newly added wagon some path to
  // follow.
  const float limit = 2 * _wagonDistance * static_cast<float>(_wagons.size() + 1);
  // Stops with two points left, so at least one segment remains to walk.
  while (_path.Count() >= 3 && _pathLength > limit) {
    // The segment's length is taken off first, while both of its ends are still in the ring.
    _pathLength -= glm::distance(_path[0].Position, _path[1].Position);
    _path.PopFront();
  }
}

// Walks back from the newest point and blends within the segment that holds the distance. With
// segments of 0.5, a distance of 0.75 leaves 0.25 in the second one, so t is 0.5. Past the end of
// the path the oldest point is returned.
TrainController::PathNode TrainController::GetPointAndRotation(float distance) const {
  if (_path.Empty()) return {GetTransform().Position(), GetTransform().Rotation()};
  PathNode result = _path[0];
  float s = distance;
  for (size_t i = _path.Count() - 1; i > 0; --i) {
    const PathNode& newer = _path[i];
    const PathNode& older = _path[i - 1];
    const float length = glm::distance(newer.Position, older.Position);
    if (s <= length) {
      // Two points in one place would divide by nearly zero, so the newer one is used.
      const float t = std::clamp(length < FLOAT_EPSILON ? 0.0f : s / length, 0.0f, 1.0f);
      return {math::Lerp(newer.Position, older.Position, t), math::Slerp(newer.Rotation, older.Rotation, t)};
    }
    s -= length;
  }
  return result;
}

void TrainController::UpdateWagons(float step) {
  if (_path.Empty()) return;
  // At speed 4, follow speed 1.5 and a step of 0.02 seconds, a wagon moves at most 0.12. A
  // standing locomotive gives 0, so the wagons stop with it.
  const float maxMove = _realSpeed * _wagonFollowSpeed * step;
  const float maxTurn = rotationSpeed * RAD_TO_DEG * step;
  // The wagons' targets lie ever further back: one walk of the path serves them all.
  size_t segment = _path.Count() - 1;  // newer end of the segment being walked
  float walked = 0;                    // path length from the newest point to `segment`
  for (size_t k = 0; k < _wagons.size(); ++k) {
    platform::Transform* wagon = _wagons[k].Get();
    // A missing wagon is skipped, but its place still counts in the distance, so the wagons behind
    // it do not close up.
    if (!wagon) continue;
    const float wantedDistance = _wagonDistance * static_cast<float>(k + 1);
    // Used when the path is too short to reach this wagon: it heads for the oldest point.
    PathNode target = _path[0];
    while (segment > 0) {
      const PathNode& newer = _path[segment];
      const PathNode& older = _path[segment - 1];
      const float length = glm::distance(newer.Position, older.Position);
      const float s = wantedDistance - walked;
      // On a hit the segment and the walked length stay as they are, since the next wagon may lie
      // in the same segment. With segments of 0.6, a wagon at distance 1 skips one segment and
      // stops 0.4 into the next.
      if (s <= length) {
        const float t = std::clamp(length < FLOAT_EPSILON ? 0.0f : s / length, 0.0f, 1.0f);
        target = {math::Lerp(newer.Position, older.Position, t), math::Slerp(newer.Rotation, older.Rotation, t)};
        break;
      }
      walked += length;
      --segment;
    }
    // Index 0 is the locomotive, hence k + 1. A wagon without a body is moved through its
    // transform below.
    platform::Rigidbody* body = k + 1 < _trackedBodies.size() ? _trackedBodies[k + 1].Get() : nullptr;
    const Vec3 position = math::MoveTowards(body ? body->Position() : wagon->Position(), target.Position, maxMove);
    const Quat rotation = TurnToward(body ? body->Rotation() : wagon->Rotation(), target.Rotation, maxTurn);
    if (body) {
      body->MovePosition(position);
      body->MoveRotation(rotation);
    } else {
      wagon->SetPositionAndRotation(position, rotation);
    }
  }
}

// ---- the player interface ----

platform::Transform* TrainController::LastSegmentVisual() const {
  const platform::SceneObject* last = _lastWagon.Get();
  const WagonController* wagon = last ? last->GetComponent<WagonController>() : nullptr;
  return wagon ? wagon->Visual() : nullptr;
}

// An index outside the train gives null.
platform::Transform* TrainController::Wagon(int index) const {
  return index >= 0 && index < WagonCount() ? _wagons[static_cast<size_t>(index)].Get() : nullptr;
}

bool TrainController::IsCameraOrthographic() const {
  const platform::FollowCamera* camera = Camera();
  return camera && camera->IsOrthographic();
}

Vec3 TrainController::CameraFollowOffset() const {
  const platform::FollowCamera* camera = Camera();
  return camera ? camera->followOffset : Vec3(0);
}

void TrainController::CameraFollowOffset(const Vec3& offset) {
  if (platform::FollowCamera* camera = Camera()) camera->followOffset = offset;
  // The easing target changes with the live value; otherwise EaseCamera would pull the camera back
  // to the old offset.
  _targetCameraDistance = offset;
}

float TrainController::CameraOrthographicSize() const {
  const platform::FollowCamera* camera = Camera();
  return camera ? camera->lens.orthographicSize : 0.0f;
}

void TrainController::CameraOrthographicSize(float size) {
  if (platform::FollowCamera* camera = Camera()) camera->lens.orthographicSize = size;
  // Set together with the live size for the same reason as the follow offset.
  _targetOrthographicSize = size;
}

bool TrainController::IsMagnetActive() const {
  const MagnetAttractor* magnet = _magnetAttractor.Get();
  return magnet && magnet->TimeLeft() > 0;
}

void TrainController::ActivateMagnet(float duration) {
  if (MagnetAttractor* magnet = _magnetAttractor.Get()) magnet->Activate(duration);
}

// The share of time left: 3 seconds of 10 give 0.3. The clamp holds it at 1 when more time is left
// than the given duration.
float TrainController::MagnetProgress(float duration) const {
  const MagnetAttractor* magnet = _magnetAttractor.Get();
  if (duration <= 0 || !magnet) return 0;
  return std::clamp(magnet->TimeLeft() / duration, 0.0f, 1.0f);
}

void TrainController::SetStopped(bool stopped) {
  // Repeating the current state must not reset the speed of a moving train.
  if (_stopped == stopped) return;
  _stopped = stopped;
  _currentSpeed = 0;
  _realSpeed = 0;
  platform::Rigidbody* body = Body();
  // Both positions and the target rotation are pinned to the current pose, so the train sets off
  // again from rest and without a jump.
  _previousPosition = _targetPosition = body ? body->Position() : GetTransform().Position();
  _targetRotation = body ? body->Rotation() : GetTransform().Rotation();
  _desiredVelocity = Vec3(0);
}

// Places the train and starts its path and history afresh. It expects a train that still has just
// its first wagon: only _lastWagon is moved, and the new path is one wagon distance long.
void TrainController::SpawnAndInitilizeRecording(const Vec3& position, const Quat& rotation) {
  if (platform::Rigidbody* body = Body()) {
    body->SetPosition(position);
    body->SetRotation(rotation);
  }
  // The transform is set as well as the body, so code that reads it before the next physics step
  // sees the new pose.
  GetTransform().SetPositionAndRotation(position, rotation);
  _previousPosition = position;
  _realSpeed = 0;
  _distanceTraveled = 0;

  const Vec3 wagonSpot = position - (rotation * math::FORWARD) * _wagonDistance;
  if (platform::SceneObject* last = _lastWagon.Get()) {
    if (platform::Rigidbody* wagonBody = last->GetComponent<platform::Rigidbody>()) {
      wagonBody->SetPosition(wagonSpot);
      wagonBody->SetRotation(rotation);
    } else {
      last->GetTransform().SetPositionAndRotation(wagonSpot, rotation);
    }
  }
  _path.Clear();
  // Oldest point first. The two points span one wagon distance, so the first wagon's target is the
  // spot where it already stands.
  _path.PushBack({wagonSpot, rotation});
  _path.PushBack({position, rotation});
  _lastRecordPosition = position;
  _pathLength = _wagonDistance;

  // Each history begins with the spawn pose, so a rewind in the first moments has somewhere to go
  // back to.
  HistoryOf(GetTransform()).Clear();
  HistoryOf(GetTransform()).Push({position, rotation});
  if (platform::SceneObject* last = _lastWagon.Get()) {
    History& h = HistoryOf(last->GetTransform());
    h.Clear();
    h.Push({wagonSpot, rotation});
  }
  // Snapshots are allowed from here on; OnFrame takes them once the train is moving.
  _recordHistory = true;
  if (TrainLevelSystem* levels = _trainLevelSystem.Get())
    if (ILevelRun* run = ILevelRun::Current())
      if (const LevelModel* level = run->GetLevelModel()) levels->SetObjectsMultiplier(level->_itemsPerWagon);
}

void TrainController::OnEndOfStartSequence() {
  SetStopped(false);
  if (!_levelObjects.empty()) _levelObjects[0].SetActive(true);
  if (TrainLevelUpProgressBar* bar = _trainLevelWidget.Get()) bar->Show();
}

bool TrainController::Collect(ICollectable& collectable) {
  platform::SceneObject* last = _lastWagon.Get();
  // Items go to the end of the train, or to the locomotive when there is no wagon.
  platform::Transform& target = last ? last->GetTransform() : GetTransform();
  // A refused item counts toward nothing.
  if (!collectable.Collect(target, Vec3(0), _pointAllocator.Get())) return false;
  int itemsPerWagon = 1;
  if (ILevelRun* run = ILevelRun::Current())
    if (const LevelModel* level = run->GetLevelModel()) itemsPerWagon = level->_itemsPerWagon;
  // With 3 items per wagon the third adds a wagon and the count restarts at 0. Without a level to
  // ask, each item adds one.
  if (++_currentWagonObjectCount >= itemsPerWagon) {
    _currentWagonObjectCount = 0;
    AddWagon();
  }
  return true;
}

void TrainController::OnUpdateLevelVisual(float progress) {
  if (TrainLevelUpProgressBar* bar = _trainLevelWidget.Get()) bar->SetProgress(progress);
}

void TrainController::DisableLevelUpVisuals() {
  if (platform::Transform* t = _captureColliderLevelProgress.Get()) t->Owner().SetActive(false);
}

void TrainController::Win() {
  SetStopped(true);
  if (platform::SceneObject* fx = _fxWinLevel.Get()) fx->SetActive(true);
}

// ---- boosters ----

void TrainController::ActivateSpeedBoost(float multiplier, float duration) {
  if (duration <= 0) return;
  // The newest multiplier replaces the old one while the time adds up: 2 seconds left plus 5 new
  // ones run for 7 at the new multiplier.
  _speedBoostMultiplier = multiplier;
  _speedBoostTimeLeft = std::max(_speedBoostTimeLeft, 0.0f) + duration;
}

void TrainController::ActivateInvulnerability(float duration) {
  if (duration <= 0) return;
  _invulnerable = true;
  // A running shield is just extended; the material was already swapped when it began.
  if (_invulnerabilityTimeLeft > 0) {
    _invulnerabilityTimeLeft += duration;
    return;
  }
  _invulnerabilityTimeLeft = duration;
  if (platform::MeshRenderer* r = _trainMeshRenderer.Get()) r->material = _trainInvulnerableMaterial;
}

void TrainController::ShowLevelObjects(int index, bool show) {
  if (_levelObjects.empty()) return;
  // Levels beyond the last set keep using the last one: with 3 sets, indices 2, 3 and 4 all mean
  // the third.
  const int i = std::clamp(index, 0, static_cast<int>(_levelObjects.size()) - 1);
  _levelObjects[static_cast<size_t>(i)].SetActive(show);
}

void TrainController::OnLevelUp(int amount) {
  if (platform::SceneObject* text = _levelUpText.Get()) text->SetActive(true);
  for (int i = 0; i < amount; ++i) {
    // Uses the factor before it shrinks below, so the first level gained gets the full first
    // increment.
    speed *= _currentIncrementForLevelSpeed;
    _currentIncrementForLevel = (2 * _currentIncrementForLevel - 1) / _currentIncrementForLevel;
    // The same as 2 - 1/x, which moves toward 1: a factor of 1.5 becomes about 1.33 and then 1.25,
    // so each further level adds a smaller share of speed.
    _currentIncrementForLevelSpeed = (2 * _currentIncrementForLevelSpeed - 1) / _currentIncrementForLevelSpeed;
    // Hiding comes before showing, because past the last set both calls hit the same objects and
    // these must end up visible.
    ShowLevelObjects(_currentLevel - 1, false);
    ++_currentLevel;
    ShowLevelObjects(_currentLevel - 1, true);
  }
  if (platform::Transform* visual = _trainVisualForLevel.Get()) {
    namespace tween = platform::tween;
    // Ends the animation of an earlier level-up first. The scales below come from the stored one
    // and not the current one, so quick level-ups do not pile up.
    tween::KillTarget(*visual, true);
    tween::NewSequence()
        .Append(tween::Scale(*visual, _originalScaleTrainScale * 1.05f, 2).SetEase(platform::tween::Ease::OutElastic, 10))
        .Append(tween::Scale(*visual, _originalScaleTrainScale, 1).SetEase(platform::tween::Ease::Linear))
        .SetTarget(*visual);
  }
  if (AudioSystem* audio = AudioSystem::Instance()) audio->SoundService()->PlaySound(LEVEL_UP_SOUND);
  if (platform::ParticleSystem* particles = _levelUpParticles.Get()) particles->Play(true);
  if (TrainLevelUpProgressBar* bar = _trainLevelWidget.Get()) bar->LevelUp(_currentLevel);
  // The level system is given a number one lower than the bar: reaching level 2 shows 2 there and
  // forces 1 here.
  if (TrainLevelSystem* levels = _trainLevelSystem.Get()) levels->ForceLevel(_currentLevel - 1);
  if (TrainVondleVisual* rider = _trainVondleVisual.Get()) rider->Happy();
}

// ---- wagons ----

void TrainController::AddWagon() {
  // A new wagon is placed from the last one, so a train without any cannot grow.
  platform::SceneObject* last = _lastWagon.Get();
  if (!last) return;
  if (_wagonTemplate.empty()) {
    platform::Log::Error("TrainController: " + Owner().Name() + " has no wagon templates; no wagon added");
    return;
  }
  const platform::Transform& lastTransform = last->GetTransform();
  // One wagon distance straight behind the last wagon, facing the same way.
  const Vec3 spot = lastTransform.Position() - lastTransform.Forward() * _wagonDistance;
  const Quat rotation = lastTransform.Rotation();
  if (platform::ParticleSystem* fx = _fxWagonAppear.Get()) {
    // Taken off its parent so that the effect stays where the wagon appeared while the train
    // drives on.
    fx->GetTransform().SetParent(nullptr);
    fx->GetTransform().SetPosition(spot + Vec3(0, 1, -0.5f));
    fx->Play(true);
  }

  // The index starts past the first template; it wraps so any count of templates serves.
  const int count = static_cast<int>(_wagonTemplate.size());
  // The double modulo also brings a negative index into range: with 3 templates, -1 becomes 2.
  _currentWagonTemplate = ((_currentWagonTemplate % count) + count) % count;
  const platform::Template* wagonTemplate = _wagonTemplate[static_cast<size_t>(_currentWagonTemplate)].Get();
  // Advanced before the template is checked, so a missing one is passed over on the next call
  // instead of blocking all later wagons.
  _currentWagonTemplate = (_currentWagonTemplate + 1) % count;
  if (!wagonTemplate) {
    platform::Log::Error("TrainController: a wagon template of " + Owner().Name() + " is missing; no wagon added");
    return;
  }
  platform::SceneObject* wagon = platform::Instantiate(*wagonTemplate, spot, rotation);
  if (!wagon) return;
  platform::Rigidbody* body = wagon->GetComponent<platform::Rigidbody>();
  PrepareBody(body, true);
  if (platform::Collider* collider = wagon->GetComponent<platform::Collider>()) {
    collider->isTrigger = false;
    // Off at first, because the wagon appears close to the one in front. It comes on after the
    // grace period, provided wagon collisions are enabled.
    collider->SetEnabled(false);
    IgnoreLocomotive(*collider, !_wagonCollisionsEnabled);
    if (_wagonCollisionsEnabled) StartRoutine(EnableColliderAfter(platform::Ref<platform::Collider>(collider), _wagonCollisionGracePeriod));
  }
  // Both lists grow in the same call, and a null body is added too, so body k + 1 stays with wagon
  // k.
  _trackedBodies.emplace_back(body);
  _wagons.emplace_back(&wagon->GetTransform());
  // Just the targets move; EaseCamera brings the view there over the next frames.
  _targetCameraDistance += _distancePerWagon;
  _targetOrthographicSize += _orthographicSizePerWagon;
  _lastWagon.Reset(wagon);
  _pointAllocator.Reset(wagon->GetComponent<PointAllocator>());
  // The spot where it appeared is its oldest pose, recorded before any timed snapshot.
  if (!FindHistory(wagon->GetTransform())) HistoryOf(wagon->GetTransform()).Push({spot, rotation});
}

platform::Routine TrainController::EnableColliderAfter(platform::Ref<platform::Collider> collider, float seconds) {
  co_await platform::WaitSeconds(seconds);
  // The wagon may have been removed during the wait; the reference is then empty.
  if (platform::Collider* c = collider.Get()) c->SetEnabled(true);
}

void TrainController::IgnoreLocomotive(platform::Collider& wagonCollider, bool ignore) const {
  if (const platform::Collider* own = _collider.Get())
    platform::PhysicsWorld::Of(Owner().GetEngine()).IgnoreCollision(*own, wagonCollider, ignore);
}

void TrainController::RemoveLastSegments(int count) {
  if (count <= 0) return;
  // The first wagon stays whatever the count: a train of 3 asked to lose 5 loses 2.
  for (int i = 0; i < count && _wagons.size() >= 2; ++i) RemoveWagon(_wagons.back().Get());
  _currentWagonObjectCount = 0;
}

// Undoes what AddWagon set up: list entries, history, camera targets and the last-wagon
// references. The object itself is destroyed at the end, as the steps before still use it.
void TrainController::RemoveWagon(platform::Transform* wagon) {
  if (!wagon) return;
  // A tween left running would go on moving a wagon that is about to be destroyed.
  platform::tween::KillTarget(*wagon);
  // Only a tracked wagon goes, never the locomotive; the first wagon stays with the train.
  const auto it = std::find_if(_wagons.begin(), _wagons.end(), [&](const auto& w) { return w.Get() == wagon; });
  if (it == _wagons.end() || it == _wagons.begin()) return;
  // Worked out while the iterator is valid; the body's entry lies one further on because of the
  // locomotive.
  const size_t index = static_cast<size_t>(it - _wagons.begin());
  _trackedBodies.erase(_trackedBodies.begin() + static_cast<std::ptrdiff_t>(index + 1));
  _wagons.erase(it);
  EraseHistory(*wagon);
  _targetCameraDistance -= _distancePerWagon;
  _targetOrthographicSize -= _orthographicSizePerWagon;
  // When the end of the train goes, the wagon before it takes over as the place where items land
  // and new wagons attach.
  if (_lastWagon.Get() == &wagon->Owner() || !_lastWagon) {
    platform::Transform* front = _wagons.empty() ? nullptr : _wagons.back().Get();
    _lastWagon.Reset(front ? &front->Owner() : nullptr);
    _pointAllocator.Reset(front ? front->Owner().GetComponent<PointAllocator>() : nullptr);
  }
  platform::Destroy(wagon->Owner());
}

// Sets both halves of the rule for the wagons in the list: whether their colliders are on, and
// whether physics ignores them against the locomotive. A wagon still in its grace period is
// switched at once too.
void TrainController::ApplyWagonCollisionSetting() {
  for (const auto& w : _wagons)
    if (platform::Transform* wagon = w.Get())
      if (platform::Collider* collider = wagon->Owner().GetComponent<platform::Collider>()) {
        IgnoreLocomotive(*collider, !_wagonCollisionsEnabled);
        collider->SetEnabled(_wagonCollisionsEnabled);
      }
}

void TrainController::SetWagonCollisionsEnabled(bool enabled) {
  if (_wagonCollisionsEnabled == enabled) return;
  _wagonCollisionsEnabled = enabled;
  ApplyWagonCollisionSetting();
}

void TrainController::ToggleWagonCollisions() {
  _wagonCollisionsEnabled = !_wagonCollisionsEnabled;
  ApplyWagonCollisionSetting();
}

void TrainController::OnCollisionEnter(const platform::Collision& collision) {
  if (!_wagonCollisionsEnabled || _invulnerable) return;
  // A hit on a child collider is traced to the object that owns the body, since that is where the
  // tag and the wagon's transform are looked for.
  platform::SceneObject& other = collision.rigidbody ? collision.rigidbody->Owner() : collision.Object();
  if (!other.CompareTag(VondleGameConstants::WagonTag)) return;
  // The first wagon rides directly behind the locomotive, so touching it does not lose the level.
  if (!_wagons.empty() && _wagons.front().Get() == &other.GetTransform()) return;
  // A second report after the loss is absorbed by the level run, which ends a level once.
  if (ILevelRun* run = ILevelRun::Current()) run->EndWithCause(eLOSE_CAUSE::COLLISION_WAGON);
}

// ---- rewind ----

TrainController::History* TrainController::FindHistory(const platform::Transform& transform) {
  for (History& h : _history)
    if (h.transform.Get() == &transform) return &h;
  return nullptr;
}

// Finds or adds a history. The reference points into a vector, so do not keep it across a call
// that may add another.
TrainController::History& TrainController::HistoryOf(platform::Transform& transform) {
  if (History* h = FindHistory(transform)) return *h;
  _history.emplace_back();
  _history.back().transform.Reset(&transform);
  return _history.back();
}

void TrainController::EraseHistory(const platform::Transform& transform) {
  // Also clears out histories whose transform no longer exists.
  std::erase_if(_history, [&](const History& h) { return h.transform.Get() == &transform || !h.transform; });
}

int TrainController::HistoryCount(const platform::Transform& body) const {
  for (const History& h : _history)
    if (h.transform.Get() == &body) return h.count;
  return 0;
}

// Records the tracked bodies in one pass, so snapshots taken together belong to the same moment
// and the train replays as a whole.
void TrainController::CaptureSnapshot() {
  for (const auto& tracked : _trackedBodies) {
    platform::Rigidbody* body = tracked.Get();
    if (!body) continue;
    platform::Transform& t = body->GetTransform();
    HistoryOf(t).Push({t.Position(), t.Rotation()});
  }
}

void TrainController::ActivateRewind() {
  // A second request during a rewind is ignored; two replays would fight over the same transforms.
  if (_rewinding) return;
  StartRoutine(Rewind());
}

platform::Routine TrainController::RemoveWagonAfter(platform::Ref<platform::Transform> wagon, float seconds) {
  co_await platform::WaitSeconds(seconds);
  if (platform::Transform* t = wagon.Get()) {
    // Hidden first, then taken out through RemoveWagon so that the lists and the camera follow.
    t->Owner().SetActive(false);
    RemoveWagon(t);
  }
}

platform::Routine TrainController::Rewind() {
  namespace tween = platform::tween;
  // Set before the first wait, so ActivateRewind turns further requests away until the end.
  _rewinding = true;
  // Only a train the rewind itself stopped moves again at its end, and only while the
  // level still plays: a level won or lost meanwhile keeps its train where the end left it.
  const bool stoppedHere = !_stopped;
  SetStopped(true);
  // The replay itself must not be recorded as new history.
  _recordHistory = false;
  // Tweens move the transforms from here on; kinematic bodies keep physics from pushing against
  // them.
  for (const auto& tracked : _trackedBodies)
    if (platform::Rigidbody* body = tracked.Get()) body->isKinematic = true;
  // Off during the replay, so the locomotive does not hit what it passes on the way back.
  if (platform::Collider* own = _collider.Get()) own->SetEnabled(false);

  float longest = 0;
  for (const History& h : _history) {
    platform::Transform* t = h.transform.Get();
    if (!t || h.count == 0) continue;
    tween::Sequence sequence = tween::NewSequence();
    // Runs from the newest snapshot to the oldest, with the move and turn of each one joined into
    // the same step.
    for (int i = h.count - 1; i >= 0; --i) {
      const TransformSnapshot& s = h.At(i);
      sequence.Append(tween::Move(*t, s.Position, REWIND_STEP_DURATION).SetEase(tween::Ease::Linear));
      sequence.Join(tween::Rotate(*t, s.Rotation, REWIND_STEP_DURATION).SetEase(tween::Ease::Linear));
    }
    sequence.SetTarget(*t);
    // Each snapshot takes the same time, so a body with 10 of them is done in half the time of one
    // with 20. The longest replay sets the wait below.
    const float duration = REWIND_STEP_DURATION * static_cast<float>(h.count);
    longest = std::max(longest, duration);
    // Wagons added within the replayed window go when their replay reaches their start.
    if (t == &GetTransform() || h.count >= HISTORY_CAPACITY) continue;
    const auto it = std::find_if(_wagons.begin(), _wagons.end(), [&](const auto& w) { return w.Get() == t; });
    // The first wagon is exempt here, just as RemoveWagon would refuse it.
    if (it != _wagons.end() && it != _wagons.begin())
      StartRoutine(RemoveWagonAfter(platform::Ref<platform::Transform>(t), duration));
  }
  co_await platform::WaitSeconds(longest);
  // One more frame lets removals due at the same moment finish before the poses are read.
  co_await platform::WaitNextFrame();

  for (const auto& tracked : _trackedBodies)
    if (platform::Rigidbody* body = tracked.Get()) {
      // The tweens moved the transforms, so the bodies take over those poses, and lose any old
      // velocity, before physics gets them back.
      body->SetPosition(body->GetTransform().Position());
      body->SetRotation(body->GetTransform().Rotation());
      body->velocity = Vec3(0);
      body->angularVelocity = Vec3(0);
    }
  // The recorded path still leads to where the train was before the rewind, and the wagons would
  // be drawn along it.
  RebuildPathFromCurrentPositions();
  for (const auto& tracked : _trackedBodies)
    if (platform::Rigidbody* body = tracked.Get()) body->isKinematic = false;
  if (platform::Collider* own = _collider.Get()) own->SetEnabled(true);

  // These poses have been replayed, so recording begins again from the present.
  for (History& h : _history) h.Clear();
  _historyTimer = 0;
  _recordHistory = true;
  _rewinding = false;
  const ILevelRun* run = ILevelRun::Current();
  if (stoppedHere && run && run->IsPlaying()) SetStopped(false);
}

void TrainController::RebuildPathFromCurrentPositions() {
  _path.Clear();
  _pathLength = 0;
  // From the last wagon forward, because the path runs from oldest to newest and has to end at the
  // locomotive.
  for (auto it = _wagons.rbegin(); it != _wagons.rend(); ++it)
    if (platform::Transform* w = it->Get()) {
      // Adds up the gaps between neighbours, so TrimPath starts from the true length of the new
      // path.
      if (!_path.Empty()) _pathLength += glm::distance(_path.Newest().Position, w->Position());
      _path.PushBack({w->Position(), w->Rotation()});
    }
  const Vec3 position = GetTransform().Position();
  if (!_path.Empty()) _pathLength += glm::distance(_path.Newest().Position, position);
  _path.PushBack({position, GetTransform().Rotation()});
  // RecordPath measures its next spacing from here, not from a point of the old path.
  _lastRecordPosition = position;
}

}  // namespace game
