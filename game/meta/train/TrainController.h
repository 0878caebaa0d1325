/*
 * Declares a controller that keeps its past in two forms: one path ring, whose length is measured
 * in distance, and a fixed ring of timed snapshots for a tracked body's rewind. The path answers
 * where a point some distance behind the train lies, while the snapshots answer where a body was
 * some seconds ago, so neither can stand in for the other. The inline getters hand out stored
 * state and compute nothing new, so a caller sees what the latest update left. Timers, flags,
 * wagon lists and path length are separate fields that must change together.
 */
#pragma once
// The train: a locomotive steered with the stick that pulls wagons along the path it has
// driven. Collected items add wagons; train levels make it faster and switch its level
// objects; driving into its own wagons (the first excepted) loses the level; the rewind
// replays the last five seconds. The level run reaches it through IPlayerController.
#include <array>
#include <cstddef>
#include <string>
#include <vector>

#include "game/core/IPlayerController.h"
#include "game/meta/train/TrainLevelObjects.h"
#include "platform/core/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"
#include "platform/serial/Fwd.h"

namespace platform {
class Collider;
class FollowCamera;
class InputAction;
class MeshRenderer;
class ParticleSystem;
class Rigidbody;
class SceneObject;
class Template;
}  // namespace platform

namespace game {

class MagnetAttractor;
class PointAllocator;
class TrainLevelSystem;
class TrainLevelUpProgressBar;
class TrainVondleVisual;

class TrainController : public PlayerControllerBase {
 public:
  // HISTORY_CAPACITY is a literal, so it doesn't follow a change here. At 0.2 s, 5 seconds make 25
  // gaps, and 25 gaps need 26 snapshots because both ends count. With 0.1 s and the same 26
  // snapshots, the history would span just 2.5 s.
  static constexpr float HISTORY_INTERVAL = 0.2f;
  static constexpr float REWIND_SECONDS = 5;
  // Half of HISTORY_INTERVAL: at one step for each of the 25 gaps in a full history, 5 seconds of
  // driving play back in 2.5 s.
  static constexpr float REWIND_STEP_DURATION = 0.1f;
  // round(REWIND_SECONDS / HISTORY_INTERVAL) + 1
  static constexpr int HISTORY_CAPACITY = 26;
  static constexpr const char* LEVEL_UP_SOUND = "LevelUp2";

  struct PathNode {
    platform::Vec3 Position{0};
    // The identity rotation, with the scalar part first; four zeros would not be a valid rotation.
    platform::Quat Rotation{1, 0, 0, 0};
  };
  struct TransformSnapshot {
    platform::Vec3 Position{0};
    platform::Quat Rotation{1, 0, 0, 0};
  };

  float speed = 5;
  float acceleration = 5;
  float inputThreshold = 0.1f;
  float rotationSpeed = 2;
  // The scene's follow camera when unset.
  platform::Ref<platform::FollowCamera> virtualCam;
  platform::Vec3 _distancePerWagon{0, 1, -1};
  float _orthographicSizePerWagon = 1;
  platform::Ref<platform::SceneObject> _lastWagon;
  std::vector<platform::AssetRef<platform::Template>> _wagonTemplate;
  int _currentWagonTemplate = 1;
  float _wagonDistance = 2.53f;
  float _wagonFollowSpeed = 1;
  float _wagonCollisionGracePeriod = 5;
  bool _wagonCollisionsEnabled = true;
  platform::Ref<platform::Transform> _captureColliderSprite;
  platform::Ref<platform::Transform> _captureColliderLevelProgress;
  platform::Ref<TrainLevelUpProgressBar> _trainLevelWidget;
  platform::Ref<platform::Transform> _trainVisualForLevel;
  platform::Ref<platform::ParticleSystem> _levelUpParticles;
  platform::Ref<platform::SceneObject> _levelUpText;
  std::vector<TrainLevelObjects> _levelObjects;
  platform::Ref<TrainVondleVisual> _trainVondleVisual;
  platform::Ref<MagnetAttractor> _magnetAttractor;
  platform::Ref<platform::ParticleSystem> _fxWagonAppear;
  platform::Ref<platform::SceneObject> _fxWinLevel;
  platform::Ref<platform::MeshRenderer> _trainMeshRenderer;
  std::string _trainNormalMaterial;
  std::string _trainInvulnerableMaterial;
  platform::Ref<platform::Transform> _visual;

  // IPlayerController
  // The train's own level, from 1: the end panels count it into coins as the snake's.
  int CurrentLevel() const override { return _currentLevel; }
  platform::Transform* Visual() const override { return _visual.Get(); }
  platform::Transform* LastSegmentVisual() const override;
  bool Stopped() const override { return _stopped; }
  bool IsCameraOrthographic() const override;
  // Getter and setter are overloads of one name. Overriding just one would hide the other from
  // calls made through this class, so both are declared, here and for the orthographic size.
  platform::Vec3 CameraFollowOffset() const override;
  void CameraFollowOffset(const platform::Vec3& offset) override;
  float CameraOrthographicSize() const override;
  void CameraOrthographicSize(float size) override;
  float DistanceTraveled() const override { return _distanceTraveled; }
  platform::Vec3 DesiredVelocity() const override { return _desiredVelocity; }
  bool IsInvulnerable() const override { return _invulnerable; }
  float InvincibilityTimeLeft() const override { return _invulnerabilityTimeLeft; }
  bool IsMagnetActive() const override;
  void SetStopped(bool stopped) override;
  void SpawnAndInitilizeRecording(const platform::Vec3& position, const platform::Quat& rotation) override;
  void OnEndOfStartSequence() override;
  bool Collect(ICollectable& collectable) override;
  void RemoveLastSegments(int count) override;
  void ActivateSpeedBoost(float multiplier, float duration) override;
  void ActivateInvulnerability(float duration) override;
  void ActivateRewind() override;
  void ActivateMagnet(float duration) override;
  float MagnetProgress(float duration) const override;
  void OnUpdateLevelVisual(float progress) override;
  void DisableLevelUpVisuals() override;
  void OnLevelUp(int amount) override;
  void Win() override;
  // Losing has no state of its own: it goes through the virtual SetStopped, so a change to
  // stopping changes losing too, and Stopped() can't tell the two apart.
  void Lose() override { SetStopped(true); }

  void AddWagon();
  // This and the other aliases below forward to the interface methods, so behaviour is changed in
  // one place and both names stay in agreement.
  void RemoveLastWagons(int count) { RemoveLastSegments(count); }
  void SetWagonCollisionsEnabled(bool enabled);
  void ToggleWagonCollisions();
  platform::Transform* LastWagonVisual() const { return LastSegmentVisual(); }
  bool Invulnerable() const { return IsInvulnerable(); }
  float InvencibilityTimeLeft() const { return InvincibilityTimeLeft(); }

  // Read-outs for the HUD, tools and tests.
  int WagonCount() const { return static_cast<int>(_wagons.size()); }
  platform::Transform* Wagon(int index) const;
  // Reads a counter held apart from _wagons, so it need not equal WagonCount().
  int CurrentWagonObjectCount() const { return _currentWagonObjectCount; }
  float CurrentSpeed() const { return _currentSpeed; }
  // The boost factor alone, 1 before a boost; the per-level increments are separate fields and are
  // not included.
  float SpeedMultiplier() const { return _speedBoostMultiplier; }
  float SpeedBoostTimeLeft() const { return _speedBoostTimeLeft; }
  platform::Vec3 TargetCameraDistance() const { return _targetCameraDistance; }
  float TargetOrthographicSize() const { return _targetOrthographicSize; }
  int PathPointCount() const { return static_cast<int>(_path.Count()); }
  float PathLength() const { return _pathLength; }
  // Snapshots kept for a tracked body's transform; 0 without an entry.
  int HistoryCount(const platform::Transform& body) const;
  bool IsRewinding() const { return _rewinding; }
  // The point `distance` behind the newest path point.
  PathNode GetPointAndRotation(float distance) const;

  static void Describe(platform::serial::Fields<TrainController>& f);

 protected:
  void OnCreated() override;
  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnCollisionEnter(const platform::Collision& collision) override;

 private:
  // The recorded path, oldest first, in a ring that grows only while the train grows.
  class PathRing {
   public:
    size_t Count() const { return _count; }
    bool Empty() const { return _count == 0; }
    // Needs i < Count(), and nothing checks it. Logical index 0 is the oldest node wherever it
    // sits: with 8 slots and _head at 6, i = 3 gives 9 % 8, slot 1.
    const PathNode& operator[](size_t i) const { return _nodes[(_head + i) % _nodes.size()]; }
    // Call it only when Empty() is false: at a count of 0 the unsigned subtraction wraps to a huge
    // index.
    const PathNode& Newest() const { return (*this)[_count - 1]; }
    // Resets the indexes and leaves _nodes at its size, so the slots can be reused without
    // allocating again.
    void Clear() { _head = _count = 0; }
    // The size of _nodes is the modulus in operator[], so growing it while the nodes wrap round
    // the end must also put them back in order to match _head.
    void PushBack(const PathNode& node);
    void PopFront();

   private:
    // Slots rather than live nodes: its size is the capacity, and just _count of them, starting at
    // _head, hold the path.
    std::vector<PathNode> _nodes;
    size_t _head = 0;
    size_t _count = 0;
  };

  // A tracked body's rewind history: a ring of the newest HISTORY_CAPACITY snapshots.
  struct History {
    platform::Ref<platform::Transform> transform;
    std::array<TransformSnapshot, HISTORY_CAPACITY> ring{};
    // Slot of the oldest snapshot. In a full ring with start at 3, At(25) reads 28 % 26, slot 2,
    // the newest, right before the oldest.
    int start = 0;
    int count = 0;
    // Empties the ring but keeps transform, so the entry still belongs to its body.
    void Clear() { start = count = 0; }
    void Push(const TransformSnapshot& s);
    // i = 0 is the oldest.
    const TransformSnapshot& At(int i) const { return ring[static_cast<size_t>((start + i) % HISTORY_CAPACITY)]; }
  };

  platform::Rigidbody* Body() const { return _rigidBody.Get(); }
  platform::FollowCamera* Camera() const { return virtualCam.Get(); }
  void PrepareBody(platform::Rigidbody* body, bool continuous) const;
  void ReadInput();
  void EaseCamera(float dt);
  void Steer(float dt);
  void RecordPath();
  void TrimPath();
  void UpdateWagons(float dt);
  void RemoveWagon(platform::Transform* wagon);
  void ApplyWagonCollisionSetting();
  void IgnoreLocomotive(platform::Collider& wagonCollider, bool ignore) const;
  void ShowLevelObjects(int index, bool show);
  // The pointer refers into _history, as does the reference from HistoryOf. Adding or erasing an
  // entry can move the others, so don't hold either across such a call.
  History* FindHistory(const platform::Transform& transform);
  History& HistoryOf(platform::Transform& transform);
  void EraseHistory(const platform::Transform& transform);
  void CaptureSnapshot();
  void RebuildPathFromCurrentPositions();
  // The handle is passed by value so the routine has its own copy during the wait; a reference
  // could outlive the caller's variable.
  platform::Routine EnableColliderAfter(platform::Ref<platform::Collider> collider, float seconds);
  platform::Routine Rewind();
  platform::Routine RemoveWagonAfter(platform::Ref<platform::Transform> wagon, float seconds);

  float _speedBoostMultiplier = 1;
  float _speedBoostTimeLeft = 0;
  // IsInvulnerable() reads this flag and not the timer below, so the end of the effect has to
  // clear it explicitly.
  bool _invulnerable = false;
  float _invulnerabilityTimeLeft = 0;
  platform::Ref<platform::Rigidbody> _rigidBody;
  platform::Ref<platform::Collider> _collider;
  platform::Ref<TrainLevelSystem> _trainLevelSystem;
  platform::InputAction* _playerInput = nullptr;
  PathRing _path;
  // PathRing knows nothing of this total, so each push, pop or clear of _path needs a matching
  // change here.
  float _pathLength = 0;
  // At this spacing, a stretch of 2.53, the default _wagonDistance, holds about 25 path points.
  float _recordSpacing = 0.1f;
  platform::Vec3 _lastRecordPosition{0};
  std::vector<platform::Ref<platform::Transform>> _wagons;
  // A list of its own beside _wagons, with _history keyed by transform as a third; removing a
  // wagon has to leave no stale entry in them.
  std::vector<platform::Ref<platform::Rigidbody>> _trackedBodies;
  platform::Vec3 _inputDir{0};
  platform::Vec3 _targetCameraDistance{0};
  float _targetOrthographicSize = 0;
  int _currentWagonObjectCount = 0;
  int _currentLevel = 1;
  float _currentSpeed = 0;
  float _realSpeed = 0;
  // Starts true, so a new controller reports itself stopped until something releases it.
  bool _stopped = true;
  platform::Ref<PointAllocator> _pointAllocator;
  platform::Vec3 _targetPosition{0};
  platform::Quat _targetRotation{1, 0, 0, 0};
  platform::Vec3 _desiredVelocity{0};
  platform::Vec3 _previousPosition{0};
  float _distanceTraveled = 0;
  std::vector<History> _history;
  float _historyTimer = 0;
  bool _recordHistory = false;
  float _currentIncrementForLevel = 1.1f;
  float _currentIncrementForLevelSpeed = 1.1f;
  platform::Vec3 _originalScaleTrainScale{1};
  bool _rewinding = false;
};

}  // namespace game
