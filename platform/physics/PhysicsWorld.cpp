#include "platform/physics/PhysicsWorld.h"

// [SECTION] Index
//  - Bullet plumbing: allocator, shape slots
//  - Impl: the Bullet world, registries, per-step buffers
//  - Registration of colliders and bodies
//  - Sync: moved transforms into Bullet
//  - Body motion: kinematic moves, sub-stepped moves with push-out
//  - Contacts: pair walk, enter/stay/exit, dispatch
//  - Queries
//  - Filters and settings

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Errors.h"
#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"
#include "platform/core/BlockPool.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsInternal.h"
#include "platform/physics/Rigidbody.h"

namespace platform {

using detail::ColliderProxy;
using detail::FromBt;
using detail::ShapeKind;
using detail::ToBt;
using detail::WorldShape;

// ---------------------------------------------------------------------------
// [SECTION] Bullet plumbing

namespace {

// Bullet's tree nodes, pairs and arrays come and go every step: they live in a pool of
// fixed-size blocks, so steady play reaches the heap no more. The pool takes its chunks
// through operator new, so allocation checks in tests see its growth. It is never
// destroyed: Bullet objects of static lifetime may free into it at exit.
BlockPool& BulletPool() {
  static BlockPool* pool = new BlockPool;
  return *pool;
}
void* BulletAlloc(size_t size) { return BulletPool().Allocate(size); }
void BulletFree(void* memory) { BulletPool().Free(memory); }
const bool g_bulletAllocatorSet = [] {
  btAlignedAllocSetCustom(BulletAlloc, BulletFree);
  return true;
}();

// Bullet dislikes shapes of no size; anything thinner is as good as this.
constexpr float MIN_SHAPE_SIZE = 1e-4f;
// Push-out leaves this much air so the next test does not find the same overlap again.
constexpr float PUSH_SKIN = 1e-4f;
// Rays are cut here: far beyond any level, and finite for the broadphase.
constexpr float RAY_LIMIT = 1e7f;
// Bullet keeps no contact point farther apart than its breaking threshold.
constexpr float MAX_CONTACT_OFFSET = 0.02f;
// Broadphase boxes reach this far past the shape (contacts up to the offset are found)...
constexpr double CONTACT_REACH = MAX_CONTACT_OFFSET;
// ...and are moved this much farther out when the shape leaves them.
constexpr double BOX_SLACK = 0.25;

enum class PairKind : uint8_t { Trigger, Collision };
enum class ReportType : uint8_t { Enter, Stay, Exit };

uint64_t IdKey(ObjectId id) { return (static_cast<uint64_t>(id.slot) << 32) | id.generation; }

ColliderProxy* ProxyOf(const btCollisionObject* object) {
  return static_cast<ColliderProxy*>(object->getUserPointer());
}
ColliderProxy* ProxyOf(const btBroadphaseProxy* proxy) {
  return ProxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
}

int SafeLayer(int layer) { return layer >= 0 && layer < Layers::COUNT ? layer : Layers::DEFAULT; }
bool InMask(int mask, int layer) {
  return (static_cast<unsigned>(mask) >> static_cast<unsigned>(SafeLayer(layer))) & 1u;
}

Vec3 FreezePosition(Vec3 v, RigidbodyConstraints c) {
  if (HasAny(c, RigidbodyConstraints::FreezePositionX)) v.x = 0;
  if (HasAny(c, RigidbodyConstraints::FreezePositionY)) v.y = 0;
  if (HasAny(c, RigidbodyConstraints::FreezePositionZ)) v.z = 0;
  return v;
}

Vec3 FreezeRotation(Vec3 w, RigidbodyConstraints c) {
  if (HasAny(c, RigidbodyConstraints::FreezeRotationX)) w.x = 0;
  if (HasAny(c, RigidbodyConstraints::FreezeRotationY)) w.y = 0;
  if (HasAny(c, RigidbodyConstraints::FreezeRotationZ)) w.z = 0;
  return w;
}

// The part of q that turns about axis (swing-twist decomposition).
Quat Twist(const Quat& q, const Vec3& axis) {
  Vec3 along = axis * glm::dot(Vec3(q.x, q.y, q.z), axis);
  Quat t(q.w, along.x, along.y, along.z);
  float len = glm::length(t);
  return len < 1e-9f ? Quat(1, 0, 0, 0) : t / len;
}

// Keeps only the turning about free world axes of the change from one rotation to another.
Quat ConstrainRotation(const Quat& from, const Quat& to, RigidbodyConstraints c) {
  const bool frozen[3] = {HasAny(c, RigidbodyConstraints::FreezeRotationX),
                          HasAny(c, RigidbodyConstraints::FreezeRotationY),
                          HasAny(c, RigidbodyConstraints::FreezeRotationZ)};
  int count = frozen[0] + frozen[1] + frozen[2];
  if (count == 0) return to;
  if (count == 3) return from;
  Quat delta = to * glm::inverse(from);
  Vec3 axis(0.0f);
  if (count == 2) {
    for (int i = 0; i < 3; ++i)
      if (!frozen[i]) axis[i] = 1;
    return glm::normalize(Twist(delta, axis) * from);
  }
  for (int i = 0; i < 3; ++i)
    if (frozen[i]) axis[i] = 1;
  return glm::normalize(delta * glm::inverse(Twist(delta, axis)) * from);
}

}  // namespace

namespace detail {

btConvexInternalShape* ShapeSlot::Build(const WorldShape& s) {
  Clear();
  switch (s.kind) {
    case ShapeKind::Sphere:
      _shape = new (_memory) btSphereShape(std::max(s.radius, MIN_SHAPE_SIZE));
      break;
    case ShapeKind::Box:
      _shape = new (_memory) btBoxShape(ToBt(glm::max(s.halfExtents, Vec3(MIN_SHAPE_SIZE))));
      break;
    case ShapeKind::Capsule: {
      btScalar r = std::max(s.radius, MIN_SHAPE_SIZE);
      btScalar h = 2.0 * s.halfHeight;
      if (s.axis == 0) _shape = new (_memory) btCapsuleShapeX(r, h);
      else if (s.axis == 2) _shape = new (_memory) btCapsuleShapeZ(r, h);
      else _shape = new (_memory) btCapsuleShape(r, h);
      break;
    }
  }
  return _shape;
}

void ShapeSlot::Clear() {
  if (!_shape) return;
  _shape->~btConvexInternalShape();
  _shape = nullptr;
}

}  // namespace detail

// ---------------------------------------------------------------------------
// [SECTION] Impl

struct PhysicsWorld::Impl {
  struct ContactEntry {
    uint64_t serialA = 0;  // serialA < serialB
    uint64_t serialB = 0;
    PairKind kind = PairKind::Trigger;
    Ref<Collider> a;
    Ref<Collider> b;
    uint32_t contactBegin = 0;
    uint32_t contactCount = 0;

    bool operator<(const ContactEntry& o) const {
      if (serialA != o.serialA) return serialA < o.serialA;
      if (serialB != o.serialB) return serialB < o.serialB;
      return kind < o.kind;
    }
  };
  struct Report {
    ContactEntry entry;
    ReportType type;
  };
  struct RawContact {
    Vec3 point;
    Vec3 normal;  // towards the entry's first collider
    float separation;
  };
  struct Push {
    Vec3 normal;  // towards the body
    float separation;
    ColliderProxy* other;
  };

  // Pairs within one body, and pairs of two colliders without a body, never form.
  struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
      if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
      // The body's key sits in the collision object, so the broadphase's hot loop
      // reads no further than the object it already holds.
      int k0 = static_cast<const btCollisionObject*>(p0->m_clientObject)->getUserIndex();
      int k1 = static_cast<const btCollisionObject*>(p1->m_clientObject)->getUserIndex();
      return k0 == 0 || k0 != k1;
    }
  };

  // Solid colliders that a body's solid collider overlaps, for push-out.
  struct PushCallback : btCollisionWorld::ContactResultCallback {
    Impl& impl;
    ColliderProxy& self;
    PushCallback(Impl& i, ColliderProxy& s) : impl(i), self(s) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      ColliderProxy* other = ProxyOf(proxy);
      if (other == &self || other->collider->isTrigger) return false;
      if (other->collider->_body == self.collider->_body) return false;
      return impl.MayMeet(self, *other);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
      if (cp.getDistance() >= 0) return 0;
      bool selfFirst = w0->getCollisionObject() == &self.object;
      const btCollisionObject* other = selfFirst ? w1->getCollisionObject() : w0->getCollisionObject();
      Vec3 n = FromBt(cp.m_normalWorldOnB);
      impl.pushes.push_back({selfFirst ? n : -n, static_cast<float>(cp.getDistance()), ProxyOf(other)});
      return 0;
    }
  };

  // Colliders whose broadphase box meets a query sphere's, tested exactly against their
  // synced shape.
  struct SphereCallback : btBroadphaseAabbCallback {
    Impl& impl;
    Vec3 center;
    float radius;
    int mask;
    bool triggers;
    SphereCallback(Impl& i, const Vec3& c, float r, int m, bool t)
        : impl(i), center(c), radius(r), mask(m), triggers(t) {}
    bool process(const btBroadphaseProxy* proxy) override {
      ColliderProxy* p = ProxyOf(proxy);
      if (!impl.QuerySees(*p, mask, triggers)) return true;
      Vec3 d = detail::ShapeClosestPoint(p->world, center) - center;
      if (glm::dot(d, d) <= radius * radius) impl.queryHits.push_back(p);
      return true;
    }
  };

  // Colliders touching a query shape.
  struct OverlapCallback : btCollisionWorld::ContactResultCallback {
    Impl& impl;
    int mask;
    bool triggers;
    OverlapCallback(Impl& i, int m, bool t) : impl(i), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      ColliderProxy* p = ProxyOf(proxy);
      return p->queryStamp != impl.queryStamp && impl.QuerySees(*p, mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int,
                             const btCollisionObjectWrapper* w1, int, int) override {
      // Bullet also hands over near misses.
      if (cp.getDistance() > 0) return 0;
      const btCollisionObject* o =
          w0->getCollisionObject() == &impl.queryObject ? w1->getCollisionObject() : w0->getCollisionObject();
      ColliderProxy* p = ProxyOf(o);
      if (p->queryStamp != impl.queryStamp) {
        p->queryStamp = impl.queryStamp;
        impl.queryHits.push_back(p);
      }
      return 0;
    }
  };

  // Candidates along a ray from the broadphase, tested exactly against their synced shape.
  struct RayCallback : btBroadphaseRayCallback {
    Impl& impl;
    Ray ray;
    float maxDistance;
    int mask;
    bool triggers;
    bool all;
    bool found = false;
    RaycastHit best;
    uint64_t bestSerial = 0;

    RayCallback(Impl& i, const Ray& r, float max, int m, bool t, bool everyHit)
        : impl(i), ray(r), maxDistance(max), mask(m), triggers(t), all(everyHit) {
      for (int k = 0; k < 3; ++k) {
        m_rayDirectionInverse[k] = r.direction[k] == 0.0f ? btScalar(BT_LARGE_FLOAT) : btScalar(1.0) / r.direction[k];
        m_signs[k] = m_rayDirectionInverse[k] < 0.0;
      }
      m_lambda_max = max;
    }

    bool process(const btBroadphaseProxy* proxy) override {
      ColliderProxy* p = ProxyOf(proxy);
      if (!impl.QuerySees(*p, mask, triggers)) return true;
      RaycastHit hit;
      if (!impl.RayHits(*p, ray, maxDistance, hit)) return true;
      if (all) {
        impl.rayHits.push_back({hit, p->serial});
      } else if (!found || hit.distance < best.distance || (hit.distance == best.distance && p->serial < bestSerial)) {
        found = true;
        best = hit;
        bestSerial = p->serial;
      }
      return true;
    }
  };

  struct SerialHit {
    RaycastHit hit;
    uint64_t serial;
  };

  // The pair cache grows its tables only when it is full, so the first crowd in mid-play
  // would allocate in that frame: it is grown once here with stand-in proxies (before the
  // filter is set, which would read their owners), and keeps its capacity when emptied.
  static constexpr int PRESIZED_PAIRS = 4096;
  static void PresizePairCache(btOverlappingPairCache& cache) {
    std::vector<btBroadphaseProxy> proxies(PRESIZED_PAIRS + 1);
    for (int i = 0; i <= PRESIZED_PAIRS; ++i) {
      proxies[i].m_uniqueId = i + 1;
      proxies[i].m_collisionFilterGroup = -1;
      proxies[i].m_collisionFilterMask = -1;
    }
    for (int i = 1; i <= PRESIZED_PAIRS; ++i) cache.addOverlappingPair(&proxies[0], &proxies[i]);
    for (int i = 1; i <= PRESIZED_PAIRS; ++i) cache.removeOverlappingPair(&proxies[0], &proxies[i], nullptr);
  }

  Impl(PhysicsWorld& owner, Engine& engine) : self(owner), moved(engine) {
    PresizePairCache(*world.getPairCache());
    world.getPairCache()->setOverlapFilterCallback(&filter);
    previous.reserve(PRESIZED_PAIRS / 4);
    reshaped.reserve(64);
    current.reserve(PRESIZED_PAIRS / 4);
    reports.reserve(PRESIZED_PAIRS / 4);
    // Moved boxes are paired once per step, tree against tree, in the pair search of the
    // step, instead of each one against both trees as it is set.
    broadphase.m_deferedcollide = true;
    std::fill(std::begin(layerMatrix), std::end(layerMatrix), ~0u);
    queryObject.setUserPointer(nullptr);
  }

  PhysicsWorld& self;
  PairFilter filter;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};

  btCollisionObject queryObject;
  detail::ShapeSlot queryShape;

  std::vector<ColliderProxy*> colliders;  // registered, any order
  MovedTransforms moved;                  // since the last sync
  std::vector<ColliderProxy*> reshaped;   // registered, shape changed since the last sync
  std::vector<Rigidbody*> bodies;         // registration order
  uint64_t nextSerial = 1;
  int nextBodyKey = 1;  // 0 means no body in a collision object's user index
  // The step that the next (or running) pair walk belongs to; syncs stamp it so that
  // walk tests their pairs again.
  uint64_t stamp = 1;
  uint32_t queryStamp = 0;

  uint32_t layerMatrix[Layers::COUNT];
  std::vector<std::pair<uint64_t, uint64_t>> ignoredPairs;  // sorted object-id keys

  // per-step buffers, kept for their capacity
  std::vector<ContactEntry> previous;
  std::vector<ContactEntry> current;
  std::vector<Report> reports;
  std::vector<RawContact> contacts;
  std::vector<ContactPoint> sideContacts;
  std::vector<Push> pushes;
  std::vector<ColliderProxy*> solids;
  btManifoldArray manifolds;
  // query buffers
  std::vector<ColliderProxy*> queryHits;
  std::vector<SerialHit> rayHits;
  std::vector<Collider*> scratchColliders;

  // ---- rules ----

  static bool Registered(const ColliderProxy& p) { return p.serial != 0 && !p.owner->IsDestroyQueued(); }

  static bool DetectsCollisions(const ColliderProxy& p) {
    const Rigidbody* body = p.collider->_body;
    return !body || body->detectCollisions;
  }

  bool LayersMeet(int a, int b) const { return (layerMatrix[SafeLayer(a)] >> SafeLayer(b)) & 1u; }

  bool Ignored(const Collider& a, const Collider& b) const {
    if (ignoredPairs.empty()) return false;
    uint64_t ka = IdKey(a.Id()), kb = IdKey(b.Id());
    return std::binary_search(ignoredPairs.begin(), ignoredPairs.end(),
                              std::make_pair(std::min(ka, kb), std::max(ka, kb)));
  }

  // Layers and per-pair ignores: binds contacts and push-out alike.
  bool MayMeet(const ColliderProxy& a, const ColliderProxy& b) const {
    if (!Registered(a) || !Registered(b)) return false;
    if (!DetectsCollisions(a) || !DetectsCollisions(b)) return false;
    return LayersMeet(a.owner->Layer(), b.owner->Layer()) && !Ignored(*a.collider, *b.collider);
  }

  bool Reportable(const ColliderProxy& a, const ColliderProxy& b) const {
    Rigidbody* ba = a.collider->_body;
    Rigidbody* bb = b.collider->_body;
    if (ba == bb) return false;  // same body, or neither has one
    return MayMeet(a, b);
  }

  bool QuerySees(const ColliderProxy& p, int mask, bool triggers) const {
    return Registered(p) && InMask(mask, p.owner->Layer()) && (triggers || !p.collider->isTrigger);
  }

  bool RayHits(const ColliderProxy& p, const Ray& ray, float maxDistance, RaycastHit& hit) const {
    float distance = 0;
    Vec3 normal;
    if (!detail::ShapeRaycast(p.world, ray, maxDistance, distance, normal)) {
      if (!self._settings.raysHitColliderContainingOrigin || !detail::ShapeContains(p.world, ray.origin)) return false;
      distance = 0;
      normal = -ray.direction;
    }
    hit.point = ray.GetPoint(distance);
    hit.normal = normal;
    hit.distance = distance;
    hit.collider = p.collider;
    hit.rigidbody = p.collider->_body;
    return true;
  }

  // ---- registration ----

  static Rigidbody* FindBody(const SceneObject* o) {
    for (; o; o = o->Parent())
      for (auto& c : o->Components())
        if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && body->_world) return body;
    return nullptr;
  }

  void AddToBullet(ColliderProxy& p) {
    bool hasBody = p.collider->_body != nullptr;
    p.object.setUserIndex(hasBody ? p.collider->_body->_key : 0);
    p.group = hasBody ? detail::GROUP_BODY : detail::GROUP_STATIC;
    int mask = hasBody ? (detail::GROUP_BODY | detail::GROUP_STATIC) : detail::GROUP_BODY;
    world.addCollisionObject(&p.object, p.group, mask);
    p.inBullet = true;
    p.movedStep = stamp;
  }

  void RemoveFromBullet(ColliderProxy& p) {
    if (!p.inBullet) return;
    world.removeCollisionObject(&p.object);
    p.inBullet = false;
  }

  // Moves a collider to the body that now holds it; its pairs are formed again.
  void Reattach(ColliderProxy& p) {
    Collider& c = *p.collider;
    Rigidbody* body = FindBody(p.owner);
    if (body == c._body) return;
    if (c._body) std::erase(c._body->_colliders, &c);
    c._body = body;
    if (body) body->_colliders.push_back(&c);
    if (p.inBullet) {
      RemoveFromBullet(p);
      AddToBullet(p);
    }
  }

  // ---- sync ----

  void Sync(ColliderProxy& p, StepStats* stats) {
    if (p.owner->Parent() != p.parentAtSync) {
      p.parentAtSync = p.owner->Parent();
      Reattach(p);
    }
    WorldShape s = p.collider->ComputeWorldShape();
    if (p.shapeDirty || !s.SameGeometry(p.world) || !p.shape.Get()) {
      p.object.setCollisionShape(p.shape.Build(s));
      p.shapeDirty = false;
    }
    p.world = s;
    p.object.setWorldTransform(ToBt(s.center, s.rotation));
    p.version = p.owner->GetTransform().WorldVersion();
    p.movedStep = stamp;
    if (p.inBullet) UpdateBox(p);
    if (stats) ++stats->syncedColliders;
  }

  // The broadphase box is kept a little larger than the shape and moved only once the
  // shape leaves it: a collider that creeps (an animal, a snake's segment) then stays out
  // of the broadphase's moving set most steps, so the pair search has less to pair. Pairs
  // are tested exactly, so a larger box finds no contact of its own.
  void UpdateBox(ColliderProxy& p) {
    btBroadphaseProxy* handle = p.object.getBroadphaseHandle();
    if (!handle) return;
    btVector3 lo, hi;
    p.object.getCollisionShape()->getAabb(p.object.getWorldTransform(), lo, hi);
    const btVector3 reach(CONTACT_REACH, CONTACT_REACH, CONTACT_REACH);
    lo -= reach;
    hi += reach;
    const btVector3& bl = handle->m_aabbMin;
    const btVector3& bh = handle->m_aabbMax;
    if (lo.x() >= bl.x() && lo.y() >= bl.y() && lo.z() >= bl.z() && hi.x() <= bh.x() && hi.y() <= bh.y() && hi.z() <= bh.z())
      return;
    const btVector3 slack(BOX_SLACK, BOX_SLACK, BOX_SLACK);
    broadphase.setAabb(handle, lo - slack, hi + slack, &dispatcher);
  }

  static bool Changed(const ColliderProxy& p) {
    return p.shapeDirty || p.owner->GetTransform().WorldVersion() != p.version;
  }

  // skipMovingKinematic: colliders of kinematic bodies about to be moved are synced
  // after their move instead, once (by SyncBody).
  void SyncIfChanged(ColliderProxy& p, StepStats* stats, bool skipMovingKinematic) {
    if (!Changed(p)) return;
    if (skipMovingKinematic)
      if (Rigidbody* b = p.collider->_body; b && b->isKinematic && (b->_hasMovePosition || b->_hasMoveRotation)) return;
    Sync(p, stats);
  }

  // The colliders of an object that moved.
  void SyncOwn(const SceneObject& o, StepStats* stats, bool skipMovingKinematic) {
    for (const auto& c : o.Components())
      if (c->GetModuleKind() == Component::ModuleKind::Collider)
        if (auto& collider = static_cast<Collider&>(*c); collider._world == &self)
          SyncIfChanged(*collider._proxy, stats, skipMovingKinematic);
  }

  // Visits what moved or changed shape since the last sync. An object that moved with
  // children may carry any number of colliders below it (a level's root, a container of
  // pickups): then one pass over the colliders costs no more than walking its subtree.
  void SyncMoved(StepStats* stats, bool skipMovingKinematic = false) {
    for (size_t i = 0; i < reshaped.size(); ++i) SyncIfChanged(*reshaped[i], stats, skipMovingKinematic);
    reshaped.clear();
    bool carried = false;
    moved.Drain([&](Transform& t) {
      if (!t.Owner().Children().empty()) carried = true;
      else if (!carried) SyncOwn(t.Owner(), stats, skipMovingKinematic);
    });
    if (carried)
      for (size_t i = 0; i < colliders.size(); ++i) SyncIfChanged(*colliders[i], stats, skipMovingKinematic);
  }

  void SyncBody(Rigidbody& body, StepStats* stats) {
    // Backwards: a collider found under another parent leaves this list as it syncs.
    for (size_t i = body._colliders.size(); i-- > 0;) {
      ColliderProxy& p = *body._colliders[i]->_proxy;
      if (Changed(p)) Sync(p, stats);
    }
  }

  // ---- body motion ----

  void MoveKinematic(Rigidbody& body, float dt, StepStats& stats) {
    Transform& t = body.GetTransform();
    Vec3 p0 = t.Position();
    Quat q0 = t.Rotation();
    Vec3 p = body._hasMovePosition ? body._movePosition : p0;
    Quat q = body._hasMoveRotation ? body._moveRotation : q0;
    body._hasMovePosition = body._hasMoveRotation = false;
    body._acceleration = body._velocityChange = Vec3(0.0f);
    body._angularAcceleration = body._angularVelocityChange = Vec3(0.0f);
    body._stepVelocity = (p - p0) / dt;
    if (p != p0 || q != q0) t.SetPositionAndRotation(p, q);
    SyncBody(body, &stats);
  }

  static bool HasSolid(const Rigidbody& body) {
    return std::any_of(body._colliders.begin(), body._colliders.end(), [](const Collider* c) { return !c->isTrigger; });
  }

  void MoveDynamic(Rigidbody& body, float dt, StepStats& stats) {
    const PhysicsSettings& settings = self._settings;
    // Push-out starts from where its solid colliders are now; a body of triggers only is
    // synced once, after its move.
    const bool hasSolid = HasSolid(body);
    if (hasSolid) SyncBody(body, &stats);
    Transform& t = body.GetTransform();
    const Vec3 p0 = t.Position();
    const Quat q0 = t.Rotation();
    const RigidbodyConstraints c = body.constraints;

    Vec3 v = body.velocity + body._velocityChange;
    Vec3 acceleration = body._acceleration + (body.useGravity ? settings.gravity : Vec3(0.0f));
    v = FreezePosition(v + acceleration * dt, c);
    body._velocityChange = body._acceleration = Vec3(0.0f);
    body.angularVelocity += body._angularVelocityChange + body._angularAcceleration * dt;
    body._angularVelocityChange = body._angularAcceleration = Vec3(0.0f);
    body.angularVelocity = FreezeRotation(body.angularVelocity, c);
    if (const float w = glm::length(body.angularVelocity); w > std::max(body.maxAngularVelocity, 0.0f))
      body.angularVelocity *= std::max(body.maxAngularVelocity, 0.0f) / w;

    Vec3 target = body._hasMovePosition ? p0 + FreezePosition(body._movePosition - p0, c) : p0 + v * dt;
    Quat qTarget = q0;
    if (body._hasMoveRotation) {
      qTarget = ConstrainRotation(q0, body._moveRotation, c);
    } else if (float w = glm::length(body.angularVelocity); w > 0) {
      qTarget = glm::normalize(glm::angleAxis(w * dt, body.angularVelocity / w) * q0);
    }
    body._hasMovePosition = body._hasMoveRotation = false;
    body._stepVelocity = (target - p0) / dt;

    solids.clear();
    float inner = INFINITY;
    for (Collider* col : body._colliders)
      if (!col->isTrigger) {
        solids.push_back(col->_proxy.get());
        inner = std::min(inner, col->_proxy->world.InnerRadius());
      }

    Vec3 delta = target - p0;
    int steps = 1;
    if (!solids.empty() && inner > 0) {
      float n = std::ceil(glm::length(delta) / (settings.maxSubstepFraction * inner));
      steps = static_cast<int>(std::clamp(n, 1.0f, static_cast<float>(std::max(1, settings.maxSubsteps))));
    }
    Vec3 stepDelta = delta / static_cast<float>(steps);
    Vec3 p = p0;
    Quat q = q0;
    for (int s = 1; s <= steps; ++s) {
      p += stepDelta;
      q = s == steps ? qTarget : glm::slerp(q0, qTarget, static_cast<float>(s) / static_cast<float>(steps));
      if (!solids.empty()) p += PushOut(body, p0, q0, p, q, stepDelta, v);
    }
    body.velocity = v;

    if (p != p0 || q != q0) {
      t.SetPositionAndRotation(p, q);
      SyncBody(body, &stats);
    } else {
      for (ColliderProxy* sp : solids) sp->object.setWorldTransform(ToBt(sp->world.center, sp->world.rotation));
    }
  }

  // How far the body at (p, q) must move to leave every solid collider it overlaps; the
  // rest of its motion and its velocity lose their parts into those surfaces.
  Vec3 PushOut(Rigidbody& body, const Vec3& p0, const Quat& q0, const Vec3& p, const Quat& q, Vec3& stepDelta,
               Vec3& v) {
    const Quat turn = q * glm::inverse(q0);
    Vec3 total(0.0f);
    for (int pass = 0; pass < std::max(1, self._settings.depenetrationIterations); ++pass) {
      bool moved = false;
      for (ColliderProxy* sp : solids) {
        Vec3 center = p + total + turn * (sp->world.center - p0);
        sp->object.setWorldTransform(ToBt(center, turn * sp->world.rotation));
        pushes.clear();
        PushCallback callback(*this, *sp);
        world.contactTest(&sp->object, callback);
        Vec3 correction(0.0f);
        for (const Push& push : pushes) {
          float share = 1.0f;
          if (Rigidbody* other = push.other->collider->_body; other && !other->isKinematic)
            share = other->Mass() / (other->Mass() + body.Mass());
          float need = -push.separation * share + PUSH_SKIN - glm::dot(correction, push.normal);
          if (need > 0) correction += push.normal * need;
          stepDelta -= push.normal * std::min(0.0f, glm::dot(stepDelta, push.normal));
          v -= push.normal * std::min(0.0f, glm::dot(v, push.normal));
        }
        correction = FreezePosition(correction, body.constraints);
        if (correction != Vec3(0.0f)) {
          total += correction;
          moved = true;
        }
      }
      if (!moved) break;
    }
    return total;
  }

  void MoveBodies(float dt, StepStats& stats) {
    if (dt <= 0) return;
    for (size_t i = 0; i < bodies.size(); ++i)
      if (bodies[i]->isKinematic) MoveKinematic(*bodies[i], dt, stats);
    for (size_t i = 0; i < bodies.size(); ++i)
      if (!bodies[i]->isKinematic) MoveDynamic(*bodies[i], dt, stats);
  }

  // ---- contacts ----

  void TestPair(btBroadphasePair& pair, const btCollisionObject* o0, const btCollisionObject* o1) {
    btCollisionObjectWrapper w0(nullptr, o0->getCollisionShape(), o0, o0->getWorldTransform(), -1, -1);
    btCollisionObjectWrapper w1(nullptr, o1->getCollisionShape(), o1, o1->getWorldTransform(), -1, -1);
    if (!pair.m_algorithm) pair.m_algorithm = dispatcher.findAlgorithm(&w0, &w1, nullptr, BT_CONTACT_POINT_ALGORITHMS);
    if (!pair.m_algorithm) return;
    // Points of the last test are dropped: each test answers for the poses of now.
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
    btManifoldResult result(&w0, &w1);
    result.m_closestPointDistanceThreshold = self._settings.contactOffset;
    pair.m_algorithm->processCollision(&w0, &w1, world.getDispatchInfo(), &result);
  }

  void ClearPair(btBroadphasePair& pair) {
    pair.m_internalTmpValue = 0;
    if (!pair.m_algorithm) return;
    manifolds.resize(0);
    pair.m_algorithm->getAllContactManifolds(manifolds);
    for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
  }

  void FindContacts(StepStats& stats) {
    current.clear();
    contacts.clear();
    const float offset = self._settings.contactOffset;
    btBroadphasePairArray& pairs = world.getPairCache()->getOverlappingPairArray();
    for (int i = 0; i < pairs.size(); ++i) {
      btBroadphasePair& pair = pairs[i];
      auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
      auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
      ColliderProxy* p0 = ProxyOf(o0);
      ColliderProxy* p1 = ProxyOf(o1);
      if (!Reportable(*p0, *p1)) {
        if (pair.m_internalTmpValue) ClearPair(pair);
        continue;
      }
      bool firstIs0 = p0->serial < p1->serial;
      ColliderProxy* a = firstIs0 ? p0 : p1;
      ColliderProxy* b = firstIs0 ? p1 : p0;
      PairKind kind = a->collider->isTrigger || b->collider->isTrigger ? PairKind::Trigger : PairKind::Collision;
      // A trigger pair with a sphere needs no contact points: its distance decides it
      // without Bullet's narrowphase.
      const bool direct = kind == PairKind::Trigger && (a->world.kind == ShapeKind::Sphere || b->world.kind == ShapeKind::Sphere);
      // A pair that neither side moved keeps its result. m_internalTmpValue: 0 untested,
      // 1 tested by Bullet, DIRECT_APART or DIRECT_TOUCHING tested here.
      int& tested = pair.m_internalTmpValue;
      if (p0->movedStep == stamp || p1->movedStep == stamp || tested == 0 || direct != (tested >= DIRECT_APART)) {
        if (direct) {
          if (tested == 1) ClearPair(pair);
          tested = SphereTouches(*a, *b, offset) ? DIRECT_TOUCHING : DIRECT_APART;
        } else {
          TestPair(pair, o0, o1);
          tested = 1;
        }
        ++stats.testedPairs;
      }
      if (direct) {
        if (tested == DIRECT_APART) continue;
        AddEntry(*a, *b, kind, static_cast<uint32_t>(contacts.size()));
        continue;
      }
      if (!pair.m_algorithm) continue;

      manifolds.resize(0);
      pair.m_algorithm->getAllContactManifolds(manifolds);
      bool touching = false;
      auto begin = static_cast<uint32_t>(contacts.size());
      for (int m = 0; m < manifolds.size(); ++m) {
        const btPersistentManifold* manifold = manifolds[m];
        bool aIsBody0 = manifold->getBody0() == &a->object;
        for (int k = 0; k < manifold->getNumContacts(); ++k) {
          const btManifoldPoint& pt = manifold->getContactPoint(k);
          if (pt.getDistance() > offset) continue;
          touching = true;
          if (kind == PairKind::Trigger) break;
          Vec3 n = FromBt(pt.m_normalWorldOnB);
          contacts.push_back({FromBt((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5), aIsBody0 ? n : -n,
                              static_cast<float>(pt.getDistance())});
        }
        if (touching && kind == PairKind::Trigger) break;
      }
      if (!touching) continue;
      AddEntry(*a, *b, kind, begin);
    }
    std::sort(current.begin(), current.end());
    stats.touchingPairs = static_cast<int>(current.size());
  }

  static constexpr int DIRECT_APART = 2;
  static constexpr int DIRECT_TOUCHING = 3;

  // At least one of the two is a sphere.
  static bool SphereTouches(const ColliderProxy& a, const ColliderProxy& b, float offset) {
    const bool aSphere = a.world.kind == ShapeKind::Sphere;
    const WorldShape& sphere = aSphere ? a.world : b.world;
    const WorldShape& other = aSphere ? b.world : a.world;
    const Vec3 d = detail::ShapeClosestPoint(other, sphere.center) - sphere.center;
    const float reach = std::max(sphere.radius, MIN_SHAPE_SIZE) + offset;
    return glm::dot(d, d) <= reach * reach;
  }

  void AddEntry(ColliderProxy& a, ColliderProxy& b, PairKind kind, uint32_t contactBegin) {
    ContactEntry& e = current.emplace_back();
    e.serialA = a.serial;
    e.serialB = b.serial;
    e.kind = kind;
    e.a.Reset(a.collider);
    e.b.Reset(b.collider);
    e.contactBegin = contactBegin;
    e.contactCount = static_cast<uint32_t>(contacts.size()) - contactBegin;
  }

  static bool Live(const Ref<Collider>& ref, uint64_t serial) {
    Collider* c = ref.Get();
    return c && c->_proxy && c->_proxy->serial == serial && !c->IsDestroyQueued();
  }

  void MakeReports() {
    reports.clear();
    size_t i = 0, j = 0;
    while (i < previous.size() || j < current.size()) {
      if (j == current.size() || (i < previous.size() && previous[i] < current[j])) {
        // Gone: an exit only when both colliders still take part; a disabled or
        // destroyed one just drops the pair.
        const ContactEntry& e = previous[i++];
        if (Live(e.a, e.serialA) && Live(e.b, e.serialB)) {
          Report& r = reports.emplace_back(Report{e, ReportType::Exit});
          r.entry.contactCount = 0;
        }
      } else if (i == previous.size() || current[j] < previous[i]) {
        reports.push_back({current[j++], ReportType::Enter});
      } else {
        // A stay that no component on either side listens to is not made at all.
        if (StayListened(current[j])) reports.push_back({current[j], ReportType::Stay});
        ++j;
        ++i;
      }
    }
  }

  static Vec3 BodyVelocity(const Collider& c) { return c._body ? c._body->_stepVelocity : Vec3(0.0f); }

  // The collider's report targets, taken again only when a list they come from changed.
  static std::vector<ColliderProxy::Target>& Targets(ColliderProxy& p) {
    Rigidbody* body = p.collider->_body;
    const SceneObject* bodyObject = body && &body->Owner() != p.owner ? &body->Owner() : nullptr;
    const uint32_t version = p.owner->ComponentsVersion();
    const uint32_t bodyVersion = bodyObject ? bodyObject->ComponentsVersion() : 0;
    const int bodyKey = body ? body->_key : 0;
    if (p.targetsValid && p.targetsVersion == version && p.bodyTargetsVersion == bodyVersion && p.targetsBody == bodyKey)
      return p.targets;
    p.targets.clear();
    auto add = [&p](Component* c) { p.targets.push_back({c, c->ContactHooks()}); };
    for (auto& c : p.owner->Components()) add(c.get());
    if (bodyObject)
      for (auto& c : bodyObject->Components()) add(c.get());
    p.targetsValid = true;
    p.triggerStayHeard = p.collisionStayHeard = true;
    p.targetsVersion = version;
    p.bodyTargetsVersion = bodyVersion;
    p.targetsBody = bodyKey;
    return p.targets;
  }

  // Whether a stay report of the pair may reach an override on either side.
  static bool StayListened(const ContactEntry& e) {
    for (Collider* c : {e.a.Get(), e.b.Get()}) {
      if (!c) continue;
      ColliderProxy& p = *c->_proxy;
      Targets(p);
      if (e.kind == PairKind::Trigger ? p.triggerStayHeard : p.collisionStayHeard) return true;
    }
    return false;
  }

  static uint8_t HookOf(PairKind kind, ReportType type) {
    if (kind == PairKind::Trigger)
      return type == ReportType::Enter ? Component::TRIGGER_ENTER
             : type == ReportType::Stay ? Component::TRIGGER_STAY : Component::TRIGGER_EXIT;
    return type == ReportType::Enter ? Component::COLLISION_ENTER
           : type == ReportType::Stay ? Component::COLLISION_STAY : Component::COLLISION_EXIT;
  }

  void Deliver(const Report& r, bool firstSide) {
    const ContactEntry& e = r.entry;
    if (!Live(e.a, e.serialA) || !Live(e.b, e.serialB)) return;
    Collider& me = firstSide ? *e.a.Get() : *e.b.Get();
    Collider& other = firstSide ? *e.b.Get() : *e.a.Get();
    ColliderProxy& proxy = *me._proxy;
    Targets(proxy);

    Collision collision;
    if (e.kind == PairKind::Collision) {
      sideContacts.clear();
      for (uint32_t k = 0; k < e.contactCount; ++k) {
        const RawContact& raw = contacts[e.contactBegin + k];
        sideContacts.push_back({raw.point, firstSide ? raw.normal : -raw.normal, raw.separation, &me, &other});
      }
      collision.collider = &other;
      collision.rigidbody = other._body;
      collision.thisCollider = &me;
      collision.relativeVelocity = BodyVelocity(me) - BodyVelocity(other);
      collision.contacts = std::span<const ContactPoint>(sideContacts.data(), sideContacts.size());
    }

    const uint8_t hook = HookOf(e.kind, r.type);
    bool heard = false;  // by a stay override, as far as this delivery shows
    bool live = true;    // both sides, checked since the last handler ran
    for (size_t k = 0;; ++k) {
      // A handler may have disabled or destroyed either side: the pair then stops here.
      // The list is read only after that check, since it goes with its collider; it is
      // not taken again while its reports are delivered.
      if (!live && (!Live(e.a, e.serialA) || !Live(e.b, e.serialB))) return;
      live = true;
      if (k >= proxy.targets.size()) break;
      ColliderProxy::Target& target = proxy.targets[k];
      // A report that would reach only the base version does nothing: it is not made.
      if (!(target.hooks & hook)) continue;
      Component* c = target.component.Get();
      if (!c) continue;
      live = false;
      Engine& engine = c->Owner().GetEngine();
      if (e.kind == PairKind::Trigger) {
        if (r.type == ReportType::Enter) engine.RunHook(*c, "OnTriggerEnter", [&] { c->OnTriggerEnter(other); });
        else if (r.type == ReportType::Stay) engine.RunHook(*c, "OnTriggerStay", [&] { c->OnTriggerStay(other); });
        else engine.RunHook(*c, "OnTriggerExit", [&] { c->OnTriggerExit(other); });
      } else {
        if (r.type == ReportType::Enter) engine.RunHook(*c, "OnCollisionEnter", [&] { c->OnCollisionEnter(collision); });
        else if (r.type == ReportType::Stay) engine.RunHook(*c, "OnCollisionStay", [&] { c->OnCollisionStay(collision); });
        else engine.RunHook(*c, "OnCollisionExit", [&] { c->OnCollisionExit(collision); });
      }
      // The base versions note on their first call that they are not overridden.
      if (!Live(e.a, e.serialA) || !Live(e.b, e.serialB)) return;
      live = true;
      if (const Component* after = target.component.Get()) {
        target.hooks = after->ContactHooks();
        heard |= (target.hooks & hook) != 0;
      }
    }
    if (r.type != ReportType::Stay) return;
    (e.kind == PairKind::Trigger ? proxy.triggerStayHeard : proxy.collisionStayHeard) = heard;
  }

  // ---- queries ----

  // Fills queryHits with the colliders touching the shape, in registration order.
  // Spheres are tested exactly by hand; other shapes go through Bullet's narrowphase.
  void Overlap(const WorldShape& shape, int layerMask, bool triggers) {
    if (self._settings.autoSyncTransforms) SyncMoved(nullptr);
    queryHits.clear();
    if (shape.kind == ShapeKind::Sphere) {
      SphereCallback callback(*this, shape.center, shape.radius, layerMask, triggers);
      Vec3 r(shape.radius);
      broadphase.aabbTest(ToBt(shape.center - r), ToBt(shape.center + r), callback);
    } else {
      queryObject.setCollisionShape(queryShape.Build(shape));
      queryObject.setWorldTransform(ToBt(shape.center, shape.rotation));
      ++queryStamp;
      OverlapCallback callback(*this, layerMask, triggers);
      world.contactTest(&queryObject, callback);
    }
    std::sort(queryHits.begin(), queryHits.end(),
              [](const ColliderProxy* a, const ColliderProxy* b) { return a->serial < b->serial; });
  }

  void Dispatch(StepStats& stats) {
    stats.reports = static_cast<int>(reports.size());
    for (size_t i = 0; i < reports.size(); ++i) {
      Deliver(reports[i], true);
      Deliver(reports[i], false);
    }
  }
};

// ---------------------------------------------------------------------------
// [SECTION] Construction and registration

PhysicsWorld::PhysicsWorld(Engine& engine) : _impl(std::make_unique<Impl>(*this, engine)) {}

PhysicsWorld::~PhysicsWorld() {
  Impl& m = *_impl;
  for (ColliderProxy* p : m.colliders) {
    m.RemoveFromBullet(*p);
    p->collider->_world = nullptr;
    p->collider->_body = nullptr;
    p->serial = 0;
    p->index = -1;
  }
  for (Rigidbody* b : m.bodies) {
    b->_world = nullptr;
    b->_colliders.clear();
  }
}

size_t PhysicsWorld::ColliderCount() const { return _impl->colliders.size(); }
size_t PhysicsWorld::BodyCount() const { return _impl->bodies.size(); }

void PhysicsWorld::Register(Collider& c) {
  if (c._world) return;
  Impl& m = *_impl;
  if (!c._proxy) {
    c._proxy.reset(new ColliderProxy);
    // Room for the report targets of most objects, so that reports allocate nothing.
    c._proxy->targets.reserve(16);
    c._proxy->collider = &c;
    c._proxy->owner = &c.Owner();
    c._proxy->object.setUserPointer(c._proxy.get());
  }
  ColliderProxy& p = *c._proxy;
  c._world = this;
  p.serial = m.nextSerial++;
  p.index = static_cast<int>(m.colliders.size());
  m.colliders.push_back(&p);
  p.parentAtSync = p.owner->Parent();
  c._body = Impl::FindBody(p.owner);
  if (c._body) c._body->_colliders.push_back(&c);
  p.shapeDirty = true;
  m.Sync(p, nullptr);
  m.AddToBullet(p);
}

void PhysicsWorld::Unregister(Collider& c) {
  if (c._world != this) return;
  Impl& m = *_impl;
  ColliderProxy& p = *c._proxy;
  m.RemoveFromBullet(p);
  std::erase(m.reshaped, &p);
  auto index = static_cast<size_t>(p.index);
  m.colliders[index] = m.colliders.back();
  m.colliders[index]->index = static_cast<int>(index);
  m.colliders.pop_back();
  if (c._body) std::erase(c._body->_colliders, &c);
  c._body = nullptr;
  c._world = nullptr;
  p.serial = 0;
  p.index = -1;
}

void PhysicsWorld::Forget(const Collider& c) {
  uint64_t key = IdKey(c.Id());
  std::erase_if(_impl->ignoredPairs, [&](const auto& pair) { return pair.first == key || pair.second == key; });
}

void PhysicsWorld::ShapeChanged(Collider& c) {
  if (!c._proxy) return;
  if (!c._proxy->shapeDirty && c._world == this) _impl->reshaped.push_back(c._proxy.get());
  c._proxy->shapeDirty = true;
}

void PhysicsWorld::Register(Rigidbody& body) {
  if (body._world) return;
  Impl& m = *_impl;
  body._world = this;
  body._key = m.nextBodyKey++;
  if (m.nextBodyKey <= 0) m.nextBodyKey = 1;
  m.bodies.push_back(&body);
  // Colliders at or below the body now move with it, unless a nearer body holds them.
  m.scratchColliders.clear();
  body.Owner().GetComponentsInChildren<Collider>(m.scratchColliders);
  for (Collider* c : m.scratchColliders)
    if (c->_world == this) m.Reattach(*c->_proxy);
  m.scratchColliders.clear();
}

void PhysicsWorld::Unregister(Rigidbody& body) {
  if (body._world != this) return;
  Impl& m = *_impl;
  body._world = nullptr;
  std::erase(m.bodies, &body);
  m.scratchColliders.assign(body._colliders.begin(), body._colliders.end());
  for (Collider* c : m.scratchColliders) m.Reattach(*c->_proxy);
  m.scratchColliders.clear();
  body._colliders.clear();
}

// ---------------------------------------------------------------------------
// [SECTION] Step

void PhysicsWorld::OnPhysicsSimulate(float dt) {
  Impl& m = *_impl;
  _stats = {};
  // Bodies that are pushed out need what they may run into where it is now; without
  // any, one pass after the moves does.
  if (std::any_of(m.bodies.begin(), m.bodies.end(), [](const Rigidbody* b) { return !b->isKinematic && Impl::HasSolid(*b); }))
    m.SyncMoved(&_stats, true);
  m.MoveBodies(dt, _stats);
  // Objects below moved bodies that another body holds, and the like.
  m.SyncMoved(&_stats);
  m.broadphase.calculateOverlappingPairs(&m.dispatcher);
  m.FindContacts(_stats);
  m.MakeReports();
  // Anything synced from here on (handlers moving things) belongs to the next step.
  ++m.stamp;
  m.Dispatch(_stats);
  std::swap(m.previous, m.current);
}

void PhysicsWorld::SyncTransforms() { _impl->SyncMoved(nullptr); }

// ---------------------------------------------------------------------------
// [SECTION] Queries

namespace {
bool NormalisedRay(const Ray& in, Ray& out) {
  float len = glm::length(in.direction);
  if (!(len > 0) || !std::isfinite(len)) {
    Log::Error("physics query with a ray of no direction");
    return false;
  }
  out.origin = in.origin;
  out.direction = in.direction / len;
  return true;
}
}  // namespace

bool PhysicsWorld::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, int layerMask, QueryTriggers triggers) {
  Ray r;
  if (!NormalisedRay(ray, r) || !(maxDistance >= 0)) return false;
  if (_settings.autoSyncTransforms) SyncTransforms();
  float limit = std::min(maxDistance, RAY_LIMIT);
  Impl::RayCallback callback(*_impl, r, limit, layerMask, SeesTriggers(triggers), false);
  _impl->broadphase.rayTest(ToBt(r.origin), ToBt(r.GetPoint(limit)), callback);
  if (!callback.found) return false;
  hit = callback.best;
  return true;
}

bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, int layerMask, QueryTriggers triggers) {
  RaycastHit hit;
  return Raycast(ray, hit, maxDistance, layerMask, triggers);
}

int PhysicsWorld::RaycastAll(const Ray& ray, std::vector<RaycastHit>& out, float maxDistance, int layerMask,
                             QueryTriggers triggers) {
  out.clear();
  Ray r;
  if (!NormalisedRay(ray, r) || !(maxDistance >= 0)) return 0;
  if (_settings.autoSyncTransforms) SyncTransforms();
  Impl& m = *_impl;
  float limit = std::min(maxDistance, RAY_LIMIT);
  m.rayHits.clear();
  Impl::RayCallback callback(m, r, limit, layerMask, SeesTriggers(triggers), true);
  m.broadphase.rayTest(ToBt(r.origin), ToBt(r.GetPoint(limit)), callback);
  std::sort(m.rayHits.begin(), m.rayHits.end(), [](const Impl::SerialHit& a, const Impl::SerialHit& b) {
    return a.hit.distance != b.hit.distance ? a.hit.distance < b.hit.distance : a.serial < b.serial;
  });
  for (const auto& h : m.rayHits) out.push_back(h.hit);
  m.rayHits.clear();
  return static_cast<int>(out.size());
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::vector<Collider*>& out, int layerMask,
                                QueryTriggers triggers) {
  out.clear();
  if (!OverlapSphereHits(center, radius, layerMask, triggers)) return 0;
  for (ColliderProxy* p : _impl->queryHits) out.push_back(p->collider);
  return static_cast<int>(out.size());
}

int PhysicsWorld::OverlapSphere(const Vec3& center, float radius, std::span<Collider*> out, int layerMask,
                                QueryTriggers triggers) {
  if (!OverlapSphereHits(center, radius, layerMask, triggers)) return 0;
  size_t n = std::min(out.size(), _impl->queryHits.size());
  for (size_t i = 0; i < n; ++i) out[i] = _impl->queryHits[i]->collider;
  return static_cast<int>(n);
}

int PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                             std::vector<Collider*>& out, int layerMask, QueryTriggers triggers) {
  out.clear();
  OverlapBoxHits(center, halfExtents, rotation, layerMask, triggers);
  for (ColliderProxy* p : _impl->queryHits) out.push_back(p->collider);
  return static_cast<int>(out.size());
}

int PhysicsWorld::OverlapBox(const Vec3& center, const Vec3& halfExtents, const Quat& rotation,
                             std::span<Collider*> out, int layerMask, QueryTriggers triggers) {
  OverlapBoxHits(center, halfExtents, rotation, layerMask, triggers);
  size_t n = std::min(out.size(), _impl->queryHits.size());
  for (size_t i = 0; i < n; ++i) out[i] = _impl->queryHits[i]->collider;
  return static_cast<int>(n);
}

bool PhysicsWorld::OverlapSphereHits(const Vec3& center, float radius, int layerMask, QueryTriggers triggers) {
  _impl->queryHits.clear();
  if (!(radius >= 0)) return false;
  WorldShape s;
  s.kind = ShapeKind::Sphere;
  s.center = center;
  s.radius = radius;
  _impl->Overlap(s, layerMask, SeesTriggers(triggers));
  return true;
}

void PhysicsWorld::OverlapBoxHits(const Vec3& center, const Vec3& halfExtents, const Quat& rotation, int layerMask,
                                  QueryTriggers triggers) {
  WorldShape s;
  s.kind = ShapeKind::Box;
  s.center = center;
  s.rotation = glm::normalize(rotation);
  s.halfExtents = glm::abs(halfExtents);
  _impl->Overlap(s, layerMask, SeesTriggers(triggers));
}

bool PhysicsWorld::SeesTriggers(QueryTriggers triggers) const {
  if (triggers == QueryTriggers::UseGlobal) return _settings.queriesHitTriggers;
  return triggers == QueryTriggers::Collide;
}

// ---------------------------------------------------------------------------
// [SECTION] Filters and settings

void PhysicsWorld::IgnoreCollision(const Collider& a, const Collider& b, bool ignore) {
  if (&a == &b) return;
  uint64_t ka = IdKey(a.Id()), kb = IdKey(b.Id());
  auto key = std::make_pair(std::min(ka, kb), std::max(ka, kb));
  auto& pairs = _impl->ignoredPairs;
  auto it = std::lower_bound(pairs.begin(), pairs.end(), key);
  bool present = it != pairs.end() && *it == key;
  if (ignore && !present) pairs.insert(it, key);
  if (!ignore && present) pairs.erase(it);
}

bool PhysicsWorld::GetIgnoreCollision(const Collider& a, const Collider& b) const { return _impl->Ignored(a, b); }

namespace {
void CheckLayer(int layer) {
  if (layer < 0 || layer >= Layers::COUNT)
    throw MisuseError("physics layer " + std::to_string(layer) + " is outside 0.." + std::to_string(Layers::COUNT - 1));
}
}  // namespace

void PhysicsWorld::IgnoreLayerCollision(int layer1, int layer2, bool ignore) {
  CheckLayer(layer1);
  CheckLayer(layer2);
  uint32_t* matrix = _impl->layerMatrix;
  if (ignore) {
    matrix[layer1] &= ~(1u << layer2);
    matrix[layer2] &= ~(1u << layer1);
  } else {
    matrix[layer1] |= 1u << layer2;
    matrix[layer2] |= 1u << layer1;
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int layer1, int layer2) const {
  CheckLayer(layer1);
  CheckLayer(layer2);
  return !_impl->LayersMeet(layer1, layer2);
}

void PhysicsWorld::SetSettings(const PhysicsSettings& settings) {
  _settings = settings;
  if (!(_settings.contactOffset >= 0 && _settings.contactOffset <= MAX_CONTACT_OFFSET)) {
    Log::Error("physics contact offset " + std::to_string(settings.contactOffset) + " is outside 0.." +
               std::to_string(MAX_CONTACT_OFFSET) + "; the default is used");
    _settings.contactOffset = PhysicsSettings{}.contactOffset;
  }
  if (!(_settings.maxSubstepFraction > 0)) {
    Log::Error("physics sub-step fraction must be above 0; the default is used");
    _settings.maxSubstepFraction = PhysicsSettings{}.maxSubstepFraction;
  }
}

}  // namespace platform
