/*
 * Moves collectable animals and relays animation events. The generic behaviour picks one activity
 * per tick, in order of priority: fleeing with its wait and return, a fixed patrol, or random
 * turns, hops and walks. Its steps go mostly through MoveTo, which holds the ground height and
 * refuses points near an enabled TerrainBoundary; a boundary can also push an animal out on
 * contact. A smaller behaviour only flees and returns, without testing edges. The animator proxy
 * parses text events into parameter changes on its active animators.
 */
#include "game/gameplay/collectables/CollectableBehaviours.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

#include "game/core/ILevelRun.h"
#include "game/core/IPlayerController.h"
#include "game/gameplay/services/AudioSystem.h"
#include "game/gameplay/services/FleeIconService.h"
#include "platform/core/Random.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Time.h"
#include "platform/engine/Transform.h"
#include "platform/media/Animator.h"
#include "platform/physics/Collider.h"
#include "platform/serial/Serial.h"

namespace game {

using platform::Vec3;
namespace math = platform::math;

namespace {
// One reader for the whole process, null until it is set.
MilestoneReader g_milestoneReader = nullptr;

void Fire(const platform::EventBinding& event) {
  if (!event.Empty()) event.Invoke();
}

ISoundService* Sounds() {
  AudioSystem* audio = AudioSystem::Instance();
  return audio ? audio->SoundService() : nullptr;
}

// The level's player, when there is one.
platform::Transform* PlayerTransform() {
  ILevelRun* run = ILevelRun::Current();
  IPlayerController* player = run ? run->Player() : nullptr;
  return player ? player->Transform() : nullptr;
}
}  // namespace

void SetPlayerMilestoneReader(MilestoneReader reader) { g_milestoneReader = reader; }
// With no reader the answer is -1, and the two flee behaviours take it differently: the generic
// one compares it with a minimum of at least 0 and sees no threat, the simple one treats a
// negative milestone as no gate at all.
int ReadPlayerMilestone(platform::Transform& player) { return g_milestoneReader ? g_milestoneReader(player) : -1; }

void TerrainBoundary::Describe(platform::serial::Fields<TerrainBoundary>& f) {
  f("_avoidancePoint", &TerrainBoundary::_avoidancePoint);
}

Vec3 TerrainBoundary::GetWorldAvoidancePoint() const { return GetTransform().TransformPoint(_avoidancePoint); }

void TerrainBoundary::OnEnabled() {
  // Forgets the version the edge list was built for, so that Reaches gathers the colliders again
  // after a pause, given a transform version other than 0.
  _edgesVersion = 0;
  s_Enabled.emplace_back(this);
}

void TerrainBoundary::OnDisabled() {
  // Sweeps out references that have died along with this one, so the shared list does not gather
  // dead entries.
  std::erase_if(s_Enabled, [this](const platform::Ref<TerrainBoundary>& e) { return !e || e.Get() == this; });
}

// Tells whether a sphere touches one of this object's colliders. The colliders and their boxes are
// cached and gathered again only when the transform's world version or the object's component
// version changes, so a still boundary costs a few box tests per call.
bool TerrainBoundary::Reaches(const Vec3& center, float radius) {
  const uint64_t version = GetTransform().WorldVersion();
  const uint32_t components = Owner().ComponentsVersion();
  if (version != _edgesVersion || components != _edgesComponents) {
    _edges.clear();
    for (const auto& c : Owner().Components())
      if (auto* collider = dynamic_cast<platform::Collider*>(c.get())) _edges.push_back({collider, collider->Bounds()});
    _edgesVersion = version;
    _edgesComponents = components;
  }
  for (const Edge& e : _edges) {
    // Distance from the centre to the box, axis by axis, with 0 for an axis on which the centre
    // lies within it. For a box at the origin with extents (2, 1, 2) and a centre at (2.2, 0, 0),
    // outside is (0.2, 0, 0); its square 0.04 is within 0.25 squared, 0.0625, so the exact test
    // follows. At (3, 0, 0) the square is 1 and the edge is skipped.
    const Vec3 outside = glm::max(glm::abs(center - e.bounds.center) - e.bounds.extents, Vec3(0));
    if (glm::dot(outside, outside) > radius * radius) continue;
    // The list is cached, so a collider may have gone or been switched off since it was gathered;
    // both are checked on each call.
    platform::Collider* collider = e.collider.Get();
    if (!collider || !collider->IsActiveAndEnabled()) continue;
    const Vec3 d = collider->ClosestPoint(center) - center;
    if (glm::dot(d, d) <= radius * radius) return true;
  }
  return false;
}

void TerrainBoundary::Push(const platform::Collision& collision) {
  if (!collision.collider) return;
  // The contact's normal is the way this edge would be pushed out: the animal goes the other way.
  Vec3 away(0);
  if (collision.ContactCount() > 0) away = -collision.GetContact(0).normal;
  // Without a contact there is no normal to go by, and null leaves the animal to work out its own
  // direction.
  Push(*collision.collider, collision.ContactCount() > 0 ? &away : nullptr);
}

void TerrainBoundary::Push(platform::Collider& other, const Vec3* preferredDirection) {
  // The behaviour is looked up from the collider's object through its parents, so a collider on a
  // child part still finds its animal. Colliders that belong to no animal are ignored.
  if (auto* animal = other.Owner().GetComponentInParent<CollectableGenericBehaviour>())
    animal->HandleTerrainBoundaryCollision(*this, &other, preferredDirection);
}

void CollectableGenericBehaviour::Describe(platform::serial::Fields<CollectableGenericBehaviour>& f) {
  using B = CollectableGenericBehaviour;
  f("_shouldFleeFromPlayer", &B::_shouldFleeFromPlayer);
  f("_playerDetectionRadius", &B::_playerDetectionRadius);
  f("_fleeSpeed", &B::_fleeSpeed);
  f("_fleeTime", &B::_fleeTime);
  f("_fleeTimeToReturn", &B::_fleeTimeToReturn);
  f("_returnSpeed", &B::_returnSpeed);
  f("_enableTerrainAvoidance", &B::_enableTerrainAvoidance);
  f("_terrainAvoidanceSpeed", &B::_terrainAvoidanceSpeed);
  f("_enableDecisionMaking", &B::_enableDecisionMaking);
  f("_decisionIntervalRange", &B::_decisionIntervalRange);
  f("_allowOrientationChanges", &B::_allowOrientationChanges);
  f("_orientationTurnSpeed", &B::_orientationTurnSpeed);
  f("_allowJump", &B::_allowJump);
  f("_jumpDistance", &B::_jumpDistance);
  f("_jumpHeight", &B::_jumpHeight);
  f("_jumpDuration", &B::_jumpDuration);
  f("_allowMovement", &B::_allowMovement);
  f("_movementDuration", &B::_movementDuration);
  f("_movementSpeed", &B::_movementSpeed);
  f("_useFixedDirection", &B::_useFixedDirection);
  f("_fixedDirection", &B::_fixedDirection);
  f("_fixedSpeed", &B::_fixedSpeed);
  f("_fixedDirectionDuration", &B::_fixedDirectionDuration);
  f("_onFleeStarted", &B::_onFleeStarted);
  f("_onFleeStopped", &B::_onFleeStopped);
  f("_onReturnToOriginStarted", &B::_onReturnToOriginStarted);
  f("_onDecisionTaken", &B::_onDecisionTaken);
  f("_onJumpStarted", &B::_onJumpStarted);
  f("_onJumpFinished", &B::_onJumpFinished);
  f("_onMovementStarted", &B::_onMovementStarted);
  f("_onMovementStopped", &B::_onMovementStopped);
  f("_onFixedMovementActivated", &B::_onFixedMovementActivated);
}

void CollectableGenericBehaviour::OverrideInitialPosition(const Vec3& newPosition) {
  // Only x and z are taken from the new position. With a known origin at height 2, a call with (5,
  // 9, 7) gives (5, 2, 7), so later moves, which snap to the origin's height, stay on the same
  // level.
  const float height = _hasInitialPosition ? _initialPosition.y : GetTransform().Position().y;
  _initialPosition = Vec3(newPosition.x, height, newPosition.z);
  _hasInitialPosition = true;
}

void CollectableGenericBehaviour::OnActivated() {
  // The controller is known from here on; its kind tells which sound a flight loops.
  _fleeSoundId.clear();
  if (const CollectableController* c = Controller())
    if (CollectableSystem* registry = CollectableSystem::Instance())
      if (const CollectableModel* model = registry->GetById(c->CollectableId())) _fleeSoundId = model->FleeSoundEffect;
  GetTransform().SetRotation(math::Euler(0, platform::Random::Gameplay().Range(0.0f, 360.0f), 0));
  _initialPosition = GetTransform().Position();
  _hasInitialPosition = true;
  ResetState();
  // A patrolling animal returns from OnTick before decisions are looked at, so it needs no timer.
  if (_enableDecisionMaking && !_useFixedDirection) ScheduleDecision();
}

namespace {
void ShowFleeIcon(platform::Transform& over) {
  if (FleeIconService* icons = FleeIconService::Instance()) icons->ShowIcon(&over);
}
void HideFleeIcon(platform::Transform& over) {
  if (FleeIconService* icons = FleeIconService::Instance()) icons->HideIcon(&over);
}
}  // namespace

// Returns to the idle state without firing any event, even if a flight, hop or walk was under way.
// The origin and the decision timer are left alone; OnActivated sets them itself.
void CollectableGenericBehaviour::ResetState() {
  HideFleeIcon(GetTransform());
  _playerTransform.Reset();
  _isFleeing = _isWaitingToReturn = _isReturningToOrigin = false;
  _isJumping = _isMoving = _isRotating = false;
  _fleeTimer = _timeSincePlayerLost = _jumpTimer = _movementTimer = _fixedLegTimer = 0;
  _fleeSoundTimer = _fleeSoundDelay = 0;
  _fixedMovementTriggered = false;
  _fixedMovementForward = true;
  _currentFleeDirection = Vec3(0);
}

Vec3 CollectableGenericBehaviour::RandomDirection() const {
  Vec3 d(0);
  // A cosine and sine pair has length 1, so the first draw already ends the loop; the retry limit
  // and the forward fallback merely guarantee a usable direction. An angle of 90 degrees gives (0,
  // 0, 1).
  for (int i = 0; i < s_MaxDirectionRetries && glm::dot(d, d) <= 0; ++i) {
    const float a = platform::Random::Gameplay().Range(0.0f, 360.0f) * math::DEG2RAD;
    d = Vec3(std::cos(a), 0, std::sin(a));
  }
  return glm::dot(d, d) > 0 ? glm::normalize(d) : math::FORWARD;
}

void CollectableGenericBehaviour::Face(const Vec3& direction) {
  Vec3 flat(direction.x, 0, direction.z);
  // A direction with almost no horizontal part keeps the present rotation, since normalising a
  // zero vector would produce invalid numbers.
  if (glm::dot(flat, flat) > 1e-8f) GetTransform().SetRotation(math::LookRotation(glm::normalize(flat)));
}

// Moves the animal one step away from an edge it has touched. The direction comes from the first
// source that applies: the contact's, then the boundary's avoidance point, then straight away from
// the nearest point of the collider. The step sets the position directly and not through MoveTo,
// which would refuse a point still close to the edge it is leaving.
void CollectableGenericBehaviour::HandleTerrainBoundaryCollision(const TerrainBoundary& boundary,
                                                                 const platform::Collider* sourceCollider,
                                                                 const Vec3* preferredDirection) {
  if (!_enableTerrainAvoidance || !IsActive()) return;
  const Vec3 position = GetTransform().Position();
  Vec3 direction(0);
  if (preferredDirection && glm::dot(*preferredDirection, *preferredDirection) > 0) {
    direction = *preferredDirection;
  } else if (const Vec3 point = boundary.GetWorldAvoidancePoint(); point != position) {
    direction = point - position;
  } else if (sourceCollider) {
    direction = position - sourceCollider->ClosestPoint(position);
  }
  direction.y = 0;
  if (glm::dot(direction, direction) <= 0) return;
  direction = glm::normalize(direction);
  // The frame's time comes first, then the fixed step, then 0.02 seconds, so a contact reported
  // while no frame time has passed still moves the animal.
  float step = platform::Time::DeltaTime();
  if (step <= 0) step = platform::Time::FixedDeltaTime();
  if (step <= 0) step = 0.02f;
  // The fastest activity under way sets the pace, so the push keeps up with the motion towards the
  // edge. With an avoidance speed of 1.5 and a flee speed of 6, a fleeing animal is pushed at
  // max(1.5, 6 / 3) = 2 units per second.
  float speed = _terrainAvoidanceSpeed;
  if (_isFleeing) speed = std::max(speed, _fleeSpeed / 3.0f);
  if (_isMoving) speed = std::max(speed, _movementSpeed);
  if (_useFixedDirection) speed = std::max(speed, _fixedSpeed);
  if (speed <= 0) return;
  Vec3 next = position + direction * (speed * step);
  next.y = _initialPosition.y;
  GetTransform().SetPosition(next);
  Face(direction);
  // The activity goes on in the new direction; otherwise its next step could lead straight back
  // into the edge.
  if (_isFleeing) _currentFleeDirection = direction;
  if (_isMoving) _movementDirection = direction;
  // A turn still in progress would rotate the animal away from the direction it was just given.
  _isRotating = false;
}

bool CollectableGenericBehaviour::MoveTo(Vec3 position) {
  position.y = _initialPosition.y;
  if (_enableTerrainAvoidance) {
    // The level's few edges, tested by their boxes first: no physics query per step.
    platform::Engine& engine = Owner().GetEngine();
    for (const platform::Ref<TerrainBoundary>& ref : TerrainBoundary::Enabled())
      if (TerrainBoundary* edge = ref.Get(); edge && &edge->Owner().GetEngine() == &engine && edge->Reaches(position, 0.25f)) {
        // Turned back: whatever carried it there points the other way now.
        _currentFleeDirection = -_currentFleeDirection;
        _movementDirection = -_movementDirection;
        // All three headings are reversed without asking which is in use; this flag is the one
        // Patrol reads.
        _fixedMovementForward = !_fixedMovementForward;
        if (_isJumping) {
          // A refused hop lands where it is, not in mid-air.
          _isJumping = false;
          Vec3 here = GetTransform().Position();
          here.y = _initialPosition.y;
          GetTransform().SetPosition(here);
          Fire(_onJumpFinished);
        }
        return false;
      }
  }
  GetTransform().SetPosition(position);
  return true;
}

// Runs at most one kind of activity per tick. While RunFlee returns true, the patrol, the decision
// timer and any hop or walk stand still, and they carry on from their stored state afterwards.
void CollectableGenericBehaviour::OnTick(float dt) {
  if (dt <= 0) return;
  // The player is looked up again only while the reference is empty, which covers a level whose
  // player appears late or is replaced.
  if (!_playerTransform) _playerTransform.Reset(PlayerTransform());
  if (_shouldFleeFromPlayer && RunFlee(dt)) return;
  if (_useFixedDirection) {
    Patrol(dt);
    return;
  }
  if (_enableDecisionMaking) {
    _decisionTimer -= dt;
    if (_decisionTimer <= 0) {
      TakeDecision();
      ScheduleDecision();
    }
  }
  Advance(dt);
}

// Decides whether the tick belongs to the flight, the wait after it or the way home, and returns
// true if so. A threat needs a player within the detection radius, a controller, and a milestone
// of at least the collectable's minimum; a negative minimum counts as 0, so an unknown milestone
// of -1 does not pass.
bool CollectableGenericBehaviour::RunFlee(float dt) {
  if (!_hasInitialPosition) OverrideInitialPosition(GetTransform().Position());
  bool threat = false;
  if (platform::Transform* player = _playerTransform.Get()) {
    const Vec3 d = player->Position() - GetTransform().Position();
    const CollectableController* c = Controller();
    threat = glm::length(d) <= _playerDetectionRadius && c &&
             ReadPlayerMilestone(*player) >= std::max(c->MinimumMilestone(), 0);
  }
  // A flight with a time limit outlasts the threat: with _fleeTime at 2, a player lost after 0.5
  // seconds leaves 1.5 more to run. With a limit of 0 it ends in the first tick without a threat.
  if (threat || (_isFleeing && _fleeTime > 0 && _fleeTimer < _fleeTime)) {
    FleeStep(dt, threat);
    // FleeStep may have ended the flight by reaching its limit. The tick then falls through to the
    // wait below, which it has just started.
    if (_isFleeing) {
      AdvanceFleeSound(dt);
      return true;
    }
  } else {
    if (_isFleeing) {
      StopFlee();
      _isWaitingToReturn = true;
      _timeSincePlayerLost = 0;
    }
  }
  if (_isWaitingToReturn) {
    _timeSincePlayerLost += dt;
    if (_timeSincePlayerLost >= _fleeTimeToReturn) {
      _isWaitingToReturn = false;
      _isReturningToOrigin = true;
      Fire(_onReturnToOriginStarted);
      Fire(_onMovementStarted);
    }
    return true;
  }
  // Heads for the origin until it is within 0.01 units, the root of 0.0001, or an edge refuses the
  // step. A blocked animal gives up and goes on living where it stands, so it cannot stay stuck in
  // this state.
  if (_isReturningToOrigin) {
    const Vec3 position = GetTransform().Position();
    Vec3 home = _initialPosition;
    Face(home - position);
    // The start is put at the origin's height, so the whole step is spent on horizontal distance:
    // at a return speed of 2 and a tick of 0.05 it covers 0.1.
    const Vec3 next = math::MoveTowards(Vec3(position.x, home.y, position.z), home, _returnSpeed * dt);
    if (!MoveTo(next) || glm::dot(next - home, next - home) <= 0.0001f) {
      _isReturningToOrigin = false;
      Fire(_onMovementStopped);
    }
    return true;
  }
  return false;
}

void CollectableGenericBehaviour::FleeStep(float dt, bool threat) {
  if (threat) {
    // A new threat overrides both the wait and the way home.
    _isWaitingToReturn = _isReturningToOrigin = false;
    _timeSincePlayerLost = 0;
    if (!_isFleeing) {
      _isFleeing = true;
      _fleeTimer = 0;
      Fire(_onFleeStarted);
      ShowFleeIcon(GetTransform());
      StartFleeSound();
    }
  }
  // Cuts the last step to the time left. With a limit of 2, 1.95 already used and a tick of 0.1,
  // the animal runs for 0.05 only, so the distance of a flight does not depend on the frame rate.
  if (_fleeTime > 0) dt = std::min(dt, _fleeTime - _fleeTimer);
  if (dt > 0) {
    const Vec3 position = GetTransform().Position();
    // The direction follows the player only while it is a threat; after that the animal keeps
    // running the way it last went.
    if (threat) {
      Vec3 away = position - _playerTransform->Position();
      away.y = 0;
      // Standing exactly on the player gives no direction, so it runs towards its origin, and if
      // it is there as well, backwards along the world's forward axis.
      if (glm::dot(away, away) <= 0) away = Vec3(_initialPosition.x - position.x, 0, _initialPosition.z - position.z);
      if (glm::dot(away, away) <= 0) away = -math::FORWARD;
      _currentFleeDirection = glm::normalize(away);
    }
    if (glm::dot(_currentFleeDirection, _currentFleeDirection) > 0) {
      Face(_currentFleeDirection);
      // A third of _fleeSpeed is the real pace: a value of 6 moves 2 units per second. The push
      // from an edge uses the same third, so the two must change together.
      MoveTo(position + _currentFleeDirection * (dt * _fleeSpeed / 3.0f));
    }
    _fleeTimer += dt;
  }
  if (_fleeTime > 0 && _fleeTimer >= _fleeTime) {
    StopFlee();
    _isWaitingToReturn = true;
    _timeSincePlayerLost = 0;
  }
}

void CollectableGenericBehaviour::StopFlee() {
  // The guard keeps the stop event to one per flight. Going into the wait is left to the callers,
  // which set it right after this call.
  if (!_isFleeing) return;
  _isFleeing = false;
  _fleeTimer = 0;
  _currentFleeDirection = Vec3(0);
  Fire(_onFleeStopped);
  HideFleeIcon(GetTransform());
  _fleeSoundTimer = _fleeSoundDelay = 0;
}

void CollectableGenericBehaviour::StartFleeSound() {
  // A delay of 0 means that no loop is running. It stays so when the id is empty or blank or there
  // is no sound service, and AdvanceFleeSound then returns at once.
  _fleeSoundTimer = _fleeSoundDelay = 0;
  if (_fleeSoundId.find_first_not_of(" \t") == std::string::npos) return;
  ISoundService* sounds = Sounds();
  if (!sounds) return;
  sounds->PlaySound(_fleeSoundId);
  _fleeSoundDelay = platform::Random::Audio().Range(1.0f, 3.0f);
}

void CollectableGenericBehaviour::AdvanceFleeSound(float dt) {
  if (_fleeSoundDelay <= 0) return;
  _fleeSoundTimer += dt;
  if (_fleeSoundTimer < _fleeSoundDelay) return;
  // The timer restarts from 0 and a new gap of 1 to 3 seconds is drawn, so the repeats are
  // unevenly spaced.
  _fleeSoundTimer = 0;
  if (ISoundService* sounds = Sounds()) sounds->PlaySound(_fleeSoundId);
  _fleeSoundDelay = platform::Random::Audio().Range(1.0f, 3.0f);
}

void CollectableGenericBehaviour::ScheduleDecision() {
  // Repairs the configured range before drawing: a negative minimum becomes 0, and a maximum below
  // the minimum is raised to it. A range of (3, 1) becomes 3 to 3, which is then widened to 3.0001
  // so that the two ends differ.
  const float least = std::max(_decisionIntervalRange.x, 0.0f);
  float most = std::max(_decisionIntervalRange.y, least);
  if (std::abs(most - least) < 1e-6f) most = least + 0.0001f;
  _decisionTimer = platform::Random::Gameplay().Range(least, most);
}

void CollectableGenericBehaviour::TakeDecision() {
  // A hop or walk is finished first and this decision is dropped; OnTick schedules the next one
  // all the same. A turn does not hold decisions back.
  if (_isJumping || _isMoving) return;
  // The allowed actions are packed at the front, so each has the same chance whichever are
  // switched off. With only hops and walks allowed, the array starts 1, 2 and count is 2, so the
  // draw selects between those two.
  std::array<int, 3> actions{};
  int count = 0;
  if (_allowOrientationChanges) actions[static_cast<size_t>(count++)] = 0;
  if (_allowJump) actions[static_cast<size_t>(count++)] = 1;
  if (_allowMovement) actions[static_cast<size_t>(count++)] = 2;
  if (count == 0) return;
  const Vec3 direction = RandomDirection();
  switch (actions[static_cast<size_t>(platform::Random::Gameplay().Range(0, count))]) {
    case 0:
      _targetRotation = math::LookRotation(direction);
      _isRotating = true;
      break;
    case 1:
      _jumpStartPosition = GetTransform().Position();
      _jumpTargetPosition = _jumpStartPosition + direction * _jumpDistance;
      _jumpTimer = 0;
      _isJumping = true;
      Face(direction);
      break;
    default:
      _movementDirection = direction;
      _movementTimer = _movementDuration;
      _isMoving = true;
      Face(direction);
      break;
  }
  // The start events fire after the state is complete, so a listener sees the new activity already
  // set. A turn has no start event and is reported by _onDecisionTaken alone.
  switch (_isJumping ? 1 : _isMoving ? 2 : 0) {
    case 1: Fire(_onJumpStarted); break;
    case 2: Fire(_onMovementStarted); break;
    default: break;
  }
  Fire(_onDecisionTaken);
}

// Carries on whatever the last decision started. A turn may run alongside a hop or a walk, but a
// hop and a walk exclude each other.
void CollectableGenericBehaviour::Advance(float dt) {
  platform::Transform& t = GetTransform();
  if (_isRotating) {
    t.SetRotation(math::RotateTowards(t.Rotation(), _targetRotation, _orientationTurnSpeed * dt));
    if (math::AngleDeg(t.Rotation(), _targetRotation) <= 0.1f) _isRotating = false;
  }
  if (_isJumping) {
    _jumpTimer += dt;
    // Progress through the hop from 0 to 1; a duration of 0 completes it in one tick.
    const float k = _jumpDuration > 0 ? std::clamp(_jumpTimer / _jumpDuration, 0.0f, 1.0f) : 1.0f;
    Vec3 p = math::Lerp(_jumpStartPosition, _jumpTargetPosition, k);
    // The point on the ground is tested against the edges before the height is added. On a refusal
    // MoveTo has already landed the animal and fired the finish event, so nothing may follow here.
    if (!MoveTo(p)) return;
    // Half a sine wave: at k = 0.5 the sine is 1 and the animal is at full _jumpHeight, at 0 and 1
    // it is on the ground.
    p.y = _initialPosition.y + _jumpHeight * std::sin(k * math::PI);
    t.SetPosition(p);
    if (k >= 1) {
      // Sets the ground height exactly, since the sine of a rounded pi is not quite 0.
      p.y = _initialPosition.y;
      t.SetPosition(p);
      _isJumping = false;
      Fire(_onJumpFinished);
    }
  } else if (_isMoving) {
    MoveTo(t.Position() + _movementDirection * (_movementSpeed * dt));
    // The time runs even when the step was refused, so an animal turned back at an edge walks the
    // other way for the rest of its walk.
    _movementTimer -= dt;
    if (_movementTimer <= 0) {
      _isMoving = false;
      Fire(_onMovementStopped);
    }
  }
}

void CollectableGenericBehaviour::Patrol(float dt) {
  // ResetState clears this flag, so the event fires once per activation.
  if (!_fixedMovementTriggered) {
    _fixedMovementTriggered = true;
    Fire(_onFixedMovementActivated);
  }
  Vec3 direction = glm::dot(_fixedDirection, _fixedDirection) > 0 ? glm::normalize(_fixedDirection) : math::FORWARD;
  // Splits a tick at the turning points. With legs of 1 second, 0.9 already walked and a tick of
  // 0.3, it goes 0.1 on and then 0.2 back, so a long frame does not overshoot the leg.
  while (dt > 0) {
    float piece = dt;
    if (_fixedDirectionDuration > 0) piece = std::min(dt, _fixedDirectionDuration - _fixedLegTimer);
    const Vec3 d = _fixedMovementForward ? direction : -direction;
    Face(d);
    MoveTo(GetTransform().Position() + d * (piece * _fixedSpeed));
    dt -= piece;
    if (_fixedDirectionDuration > 0) {
      _fixedLegTimer += piece;
      if (_fixedLegTimer >= _fixedDirectionDuration) {
        _fixedLegTimer = 0;
        _fixedMovementForward = !_fixedMovementForward;
      }
    } else {
      // Without a leg duration the whole tick was one piece, and only an edge met in MoveTo turns
      // the animal round.
      break;
    }
  }
}

// ---- simple flee ----

void CollectibleFleeFromPlayerBehaviour::Describe(platform::serial::Fields<CollectibleFleeFromPlayerBehaviour>& f) {
  using B = CollectibleFleeFromPlayerBehaviour;
  f("_detectionRadius", &B::_detectionRadius);
  f("_fleeSpeed", &B::_fleeSpeed);
  f("_returnSpeed", &B::_returnSpeed);
  f("_maximumFleeTime", &B::_maximumFleeTime);
  f("_minimumStopTimeAfterFlee", &B::_minimumStopTimeAfterFlee);
}

void CollectibleFleeFromPlayerBehaviour::OnActivated() {
  HideFleeIcon(GetTransform());
  _initialPosition = GetTransform().Position();
  _isFleeing = _isWaitingAfterFlee = false;
  _timeSinceFleeStarted = _timeSinceStopStarted = 0;
}

// The icon belongs to a separate service, so it has to be taken down explicitly when the
// collectable goes away in mid-flight.
void CollectibleFleeFromPlayerBehaviour::OnDeactivated() { HideFleeIcon(GetTransform()); }

// Flees while the player is close, then rests for the minimum stop time and walks home. Without a
// player nothing moves, not even an animal on its way back. The position is written once at the
// end, at the origin's height.
void CollectibleFleeFromPlayerBehaviour::OnTick(float dt) {
  if (dt <= 0) return;
  platform::Transform* player = PlayerTransform();
  if (!player) return;
  platform::Transform& self = GetTransform();
  Vec3 position = self.Position();
  const Vec3 playerAt = player->Position();
  // Without the snake's growth gate or this collectable's controller, any player is a threat.
  const int milestone = ReadPlayerMilestone(*player);
  const CollectableController* c = Controller();
  const bool bigEnough = milestone < 0 || !c || milestone >= std::max(c->MinimumMilestone(), 0);
  const bool threat = bigEnough && glm::distance(playerAt, position) <= _detectionRadius;
  if (threat) {
    _isWaitingAfterFlee = false;
    if (!_isFleeing) {
      _isFleeing = true;
      _timeSinceFleeStarted = 0;
      ShowFleeIcon(self);
    }
    float step = dt;
    // Once the allowance is used up the step is 0 and the animal stands still, though it still
    // counts as fleeing. With a maximum of 3, 2.95 used and a tick of 0.1, the last step is 0.05.
    // Only a tick without a threat resets the timer.
    if (_maximumFleeTime > 0) step = std::clamp(_maximumFleeTime - _timeSinceFleeStarted, 0.0f, dt);
    _timeSinceFleeStarted += step;
    if (step > 0) {
      Vec3 away = position - playerAt;
      if (glm::dot(away, away) <= 0) away = _initialPosition - position;
      if (glm::dot(away, away) <= 0) away = -math::FORWARD;
      away = glm::normalize(away);
      position += Vec3(away.x, 0, away.z) * (step * _fleeSpeed);
    }
  } else {
    if (_isFleeing) {
      _isFleeing = false;
      _timeSinceFleeStarted = 0;
      HideFleeIcon(self);
      _isWaitingAfterFlee = true;
      _timeSinceStopStarted = 0;
    }
    // This flag covers both the rest and the walk home, and is dropped on arrival. A threat in
    // between clears it and starts a new flight.
    if (_isWaitingAfterFlee) {
      _timeSinceStopStarted += dt;
      if (_timeSinceStopStarted >= _minimumStopTimeAfterFlee) {
        const Vec3 home(_initialPosition.x, position.y, _initialPosition.z);
        position = math::MoveTowards(position, home, _returnSpeed * dt);
        if (position == home) _isWaitingAfterFlee = false;
      }
    }
  }
  position.y = _initialPosition.y;
  self.SetPosition(position);
}

// ---- animator relay ----

namespace {
// "a,b" -> a and b; the rest after the first comma when there is one.
std::pair<std::string_view, std::string_view> SplitFirst(std::string_view text) {
  const size_t comma = text.find(',');
  // The second view has a null data pointer here, whereas "a," gives an empty view that points
  // into the text. SetTriggerAndResetOther relies on that difference to tell a missing comma from
  // an empty second name.
  if (comma == std::string_view::npos) return {text, {}};
  return {text.substr(0, comma), text.substr(comma + 1)};
}
std::string_view Trim(std::string_view v) {
  while (!v.empty() && (v.front() == ' ' || v.front() == '\t')) v.remove_prefix(1);
  while (!v.empty() && (v.back() == ' ' || v.back() == '\t')) v.remove_suffix(1);
  return v;
}
template <class T>
bool Parse(std::string_view v, T& out) {
  v = Trim(v);
  const auto [end, error] = std::from_chars(v.data(), v.data() + v.size(), out);
  // The whole text must be consumed, so "12x" fails, as does "1.5" for an integer. out may have
  // been written even then, so callers must look at the result first.
  return error == std::errc() && end == v.data() + v.size();
}
bool ParseBool(std::string_view v, bool& out) {
  v = Trim(v);
  if (v == "true" || v == "1") out = true;
  else if (v == "false" || v == "0") out = false;
  else return false;
  return true;
}
}  // namespace

void CollectableAnimatorProxy::Describe(platform::serial::Fields<CollectableAnimatorProxy>& f) {
  f("_animators", &CollectableAnimatorProxy::_animators);
}

template <class F>
void CollectableAnimatorProxy::ForEachActive(std::string_view name, F&& apply) {
  // An empty name reaches no animator, which lets callers pass on an empty part of a list
  // unchecked. Dead references and animators on inactive objects are skipped.
  if (name.empty()) return;
  for (const platform::Ref<platform::Animator>& ref : _animators)
    if (platform::Animator* a = ref.Get(); a && a->Owner().ActiveInHierarchy()) apply(*a);
}

void CollectableAnimatorProxy::SetFloat(std::string_view name, float value) {
  ForEachActive(name, [&](platform::Animator& a) { a.SetFloat(name, value); });
}

void CollectableAnimatorProxy::SetFloat(std::string_view name, float value, float dampTime, float deltaTime) {
  // Eases each animator's value toward the target, as a damped parameter would.
  ForEachActive(name, [&](platform::Animator& a) {
    // The share of the gap closed in this step. With dampTime and deltaTime both 0.1 it is 1 -
    // 1/e, about 0.63, so a value at 0 with target 1 moves to 0.63. A negative deltaTime changes
    // nothing, and a dampTime of 0 jumps to the target.
    const float k = dampTime > 0 ? 1.0f - std::exp(-std::max(deltaTime, 0.0f) / dampTime) : 1.0f;
    const float current = a.GetFloat(name);
    a.SetFloat(name, current + (value - current) * k);
  });
}

void CollectableAnimatorProxy::SetInteger(std::string_view name, int value) {
  ForEachActive(name, [&](platform::Animator& a) { a.SetInteger(name, value); });
}

void CollectableAnimatorProxy::SetBool(std::string_view name, bool value) {
  ForEachActive(name, [&](platform::Animator& a) { a.SetBool(name, value); });
}

void CollectableAnimatorProxy::SetTrigger(std::string_view name) {
  ForEachActive(name, [&](platform::Animator& a) { a.SetTrigger(name); });
}

void CollectableAnimatorProxy::ResetTrigger(std::string_view name) {
  ForEachActive(name, [&](platform::Animator& a) { a.ResetTrigger(name); });
}

// Takes "open,close": open is set and close is reset. A third name is ignored, "open," sets open
// alone, and a text without a comma does nothing.
void CollectableAnimatorProxy::SetTriggerAndResetOther(std::string_view list) {
  const auto [first, rest] = SplitFirst(list);
  if (rest.data() == nullptr) return;
  const std::string_view second = Trim(SplitFirst(rest).first);
  SetTrigger(Trim(first));
  ResetTrigger(second);
}

// Splits the argument into a parameter name and a value, as in "speed,1.5", and calls the setter
// the event names. False means an unknown event or a value that does not parse, and in that case
// no animator has been touched. True says only that the event was understood, not that an active
// animator received it.
bool CollectableAnimatorProxy::OnEvent(const std::string& name, const std::string& argument) {
  const auto [parameter, value] = SplitFirst(argument);
  const std::string_view key = Trim(parameter);
  if (name == "SetTrigger") SetTrigger(key);
  else if (name == "ResetTrigger") ResetTrigger(key);
  else if (name == "SetTriggerAndResetOther") SetTriggerAndResetOther(argument);
  else if (name == "SetFloat") {
    float v = 0;
    if (!Parse(value, v)) return false;
    SetFloat(key, v);
  } else if (name == "SetInteger") {
    int v = 0;
    if (!Parse(value, v)) return false;
    SetInteger(key, v);
  } else if (name == "SetBool") {
    bool v = false;
    if (!ParseBool(value, v)) return false;
    SetBool(key, v);
  } else {
    return false;
  }
  return true;
}

}  // namespace game
