#pragma once
// The physics world of an engine: it holds every enabled collider and body, steps them
// in the engine's physics phase and answers ray and overlap queries.
//
// One step (OnPhysicsSimulate):
//  1. colliders whose transform changed since they were last seen are brought up to date
//     (only those)
//  2. kinematic bodies go to their move targets, then the others move by velocity or
//     move target, sub-stepped and pushed out of solid colliders
//  3. the broadphase finds pairs near each other; pairs with a moved side are tested
//     exactly, the others keep their last result
//  4. reports: enter, stay and exit per pair, pairs ordered by the two colliders'
//     registration order, each pair's first collider's side first; each side goes to the
//     components of the collider's object, then of its body's object when that is
//     another one. Components that are disabled get reports too, so they can enable
//     themselves in response.
//
// Layers: a pair is tested only when the layer matrix lets the two layers meet and the
// pair is not ignored; both rules also bind bodies pushed out of solid colliders.
// Ignoring a touching pair, or changing the matrix under it, reports an exit.
#include <memory>
#include <span>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/Collision.h"
#include "platform/physics/PhysicsSettings.h"

namespace platform {

class Collider;
class Rigidbody;

class PhysicsWorld : public IEngineModule {
 public:
  int PhaseOrder() const override { return ModuleOrder::PHYSICS; }
  explicit PhysicsWorld(Engine& engine);
  ~PhysicsWorld() override;
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld& Of(Engine& engine) { return engine.Module<PhysicsWorld>(); }
  static PhysicsWorld& Current() { return Of(Engine::Get()); }

  const PhysicsSettings& Settings() const { return _settings; }
  void SetSettings(const PhysicsSettings& settings);
  Vec3 Gravity() const { return _settings.gravity; }
  void SetGravity(const Vec3& gravity) { _settings.gravity = gravity; }

  // ---- queries (see PhysicsSettings for what they see) ----
  static constexpr float NO_LIMIT = 1e30f;

  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = NO_LIMIT, int layerMask = Layers::DEFAULT_RAYCAST,
               QueryTriggers triggers = QueryTriggers::UseGlobal);
  bool Raycast(const Ray& ray, float maxDistance = NO_LIMIT, int layerMask = Layers::DEFAULT_RAYCAST,
               QueryTriggers triggers = QueryTriggers::UseGlobal);
  // Every hit, nearest first; out is cleared and keeps its capacity.
  int RaycastAll(const Ray& ray, std::vector<RaycastHit>& out, float maxDistance = NO_LIMIT,
                 int layerMask = Layers::DEFAULT_RAYCAST, QueryTriggers triggers = QueryTriggers::UseGlobal);

  // Colliders touching or inside the sphere, in registration order. The vector form
  // clears out and keeps its capacity; the span form fills at most out.size() and
  // returns how many it wrote.
  int OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, int layerMask = Layers::ALL,
                    QueryTriggers triggers = QueryTriggers::UseGlobal);
  int OverlapSphere(const Vec3& center, float radius, std::span<Collider*> out, int layerMask = Layers::ALL,
                    QueryTriggers triggers = QueryTriggers::UseGlobal);
  int OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, std::vector<Collider*>& out,
                 int layerMask = Layers::ALL, QueryTriggers triggers = QueryTriggers::UseGlobal);
  int OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, std::span<Collider*> out,
                 int layerMask = Layers::ALL, QueryTriggers triggers = QueryTriggers::UseGlobal);

  // Brings every moved collider up to date for the queries now rather than at the next step.
  void SyncTransforms();

  // ---- filters ----
  // Kept while the colliders live, across disable and enable.
  void IgnoreCollision(const Collider& a, const Collider& b, bool ignore = true);
  bool GetIgnoreCollision(const Collider& a, const Collider& b) const;
  // Layers 0..31; anything else is misuse.
  void IgnoreLayerCollision(int layer1, int layer2, bool ignore = true);
  bool GetIgnoreLayerCollision(int layer1, int layer2) const;

  // ---- facts about the last step, for tests and benchmarks ----
  struct StepStats {
    int syncedColliders = 0;  // colliders brought up to date
    int testedPairs = 0;      // pairs tested exactly
    int touchingPairs = 0;
    int reports = 0;
  };
  const StepStats& LastStep() const { return _stats; }
  size_t ColliderCount() const;
  size_t BodyCount() const;

  void OnPhysicsSimulate(float dt) override;

 private:
  friend class Collider;
  friend class Rigidbody;
  struct Impl;

  void Register(Collider& collider);
  void Unregister(Collider& collider);
  void Forget(const Collider& collider);
  void Register(Rigidbody& body);
  void Unregister(Rigidbody& body);
  void ShapeChanged(Collider& collider);
  bool SeesTriggers(QueryTriggers triggers) const;
  bool OverlapSphereHits(const Vec3& center, float radius, int layerMask, QueryTriggers triggers);
  void OverlapBoxHits(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, int layerMask,
                      QueryTriggers triggers);

  PhysicsSettings _settings;
  StepStats _stats;
  std::unique_ptr<Impl> _impl;
};

}  // namespace platform
