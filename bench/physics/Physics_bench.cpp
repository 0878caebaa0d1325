// A physics step of a level: 2,000 triggers (pickups, zones) spread over 200 x 200 and
// 9 snakes, each a kinematic body of 40 sphere segments that move every step. Our
// layer (engine frame: the snakes' moves, sync, contacts and reports) against the same
// scene in a bare Bullet collision world (same broadphase, poses set by hand,
// performDiscreteCollisionDetection and a walk over the contact manifolds), and the
// queries game code makes in that scene.
#include <benchmark/benchmark.h>
#include <btBulletCollisionCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace platform;

constexpr int TRIGGERS = 2000;
constexpr float LEVEL = 200;
constexpr int SNAKES = 9;
constexpr int SEGMENTS = 40;
constexpr float SPACING = 0.8f;
constexpr float SEGMENT_RADIUS = 0.5f;
constexpr float STEP = 0.02f;

struct TriggerSpec {
  Vec3 position;
  bool box;
  float size;  // box edge or sphere radius
};

std::vector<TriggerSpec> Triggers() {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> pos(-LEVEL / 2, LEVEL / 2);
  std::uniform_real_distribution<float> size(0.5f, 1.5f);
  std::vector<TriggerSpec> out;
  for (int i = 0; i < TRIGGERS; ++i) out.push_back({Vec3(pos(rng), 0, pos(rng)), i % 2 == 0, size(rng)});
  return out;
}

// Where snake s is at time t: each runs its own circle at 10..26 units a second, its
// segments weaving behind the head.
struct Pose {
  Vec3 position;
  Quat rotation;
};
Pose HeadPose(int s, float t) {
  float radius = 20.0f + 7.0f * static_cast<float>(s);
  float speed = 10.0f + 2.0f * static_cast<float>(s);
  float angle = t * speed / radius + static_cast<float>(s);
  Vec3 center(static_cast<float>(s % 3 - 1) * 50.0f, 0, static_cast<float>(s / 3 - 1) * 50.0f);
  Vec3 position = center + Vec3(std::cos(angle), 0, std::sin(angle)) * radius;
  return {position, math::Euler(0, -angle * math::RAD2DEG, 0)};
}
Vec3 SegmentOffset(int i, float t) {
  return Vec3(0.4f * std::sin(t * 3.0f + static_cast<float>(i) * 0.4f), 0, -SPACING * static_cast<float>(i));
}

// ---- our layer ----

class SnakeDriver : public Component {
 public:
  std::vector<Rigidbody*> heads;
  std::vector<std::vector<Transform*>> segments;
  void OnPhysicsStep() override {
    _t += STEP;
    for (int s = 0; s < SNAKES; ++s) {
      Pose p = HeadPose(s, _t);
      heads[s]->MovePosition(p.position);
      heads[s]->MoveRotation(p.rotation);
      for (int i = 0; i < SEGMENTS; ++i) segments[s][i]->SetLocalPosition(SegmentOffset(i, _t));
    }
  }

 private:
  float _t = 0;
};

// Takes the reports as game code would, without work of its own.
class Listener : public Component {
 public:
  int reports = 0;
  void OnTriggerEnter(Collider&) override { ++reports; }
  void OnTriggerStay(Collider&) override { ++reports; }
  void OnTriggerExit(Collider&) override { ++reports; }
};

struct OurScene {
  Engine engine;
  PhysicsWorld& world = PhysicsWorld::Of(engine);

  OurScene() {
    for (const TriggerSpec& trigger : Triggers()) {
      SceneObject& o = engine.CreateObject("trigger");
      o.GetTransform().SetPosition(trigger.position);
      if (trigger.box) o.AddComponent<BoxCollider>(BoxColliderSettings{.size = Vec3(trigger.size), .isTrigger = true});
      else o.AddComponent<SphereCollider>(SphereColliderSettings{.radius = trigger.size, .isTrigger = true});
      o.AddComponent<Listener>();
    }
    SnakeDriver& driver = engine.CreateObject("driver").AddComponent<SnakeDriver>();
    driver.segments.resize(SNAKES);
    for (int s = 0; s < SNAKES; ++s) {
      SceneObject& root = engine.CreateObject("snake");
      Pose p = HeadPose(s, 0);
      root.GetTransform().SetPositionAndRotation(p.position, p.rotation);
      driver.heads.push_back(&root.AddComponent<Rigidbody>(RigidbodySettings{.isKinematic = true}));
      root.AddComponent<Listener>();
      for (int i = 0; i < SEGMENTS; ++i) {
        SceneObject& seg = engine.CreateObject("segment", &root.GetTransform());
        seg.GetTransform().SetLocalPosition(SegmentOffset(i, 0));
        seg.AddComponent<SphereCollider>(SphereColliderSettings{.radius = SEGMENT_RADIUS});
        driver.segments[s].push_back(&seg.GetTransform());
      }
    }
    for (int i = 0; i < 50; ++i) Step();
  }
  void Step() { engine.Frame(STEP); }
};

// ---- bare Bullet ----

struct BareScene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btCollisionObject>> segments;  // snake-major
  btSphereShape segmentShape{SEGMENT_RADIUS};
  float t = 0;
  int touching = 0;

  static btVector3 Bt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }

  BareScene() {
    // The same rules as ours, in Bullet's terms: statics never pair with statics (and
    // are asleep, so their boxes are not refreshed), a snake's segments never pair
    // with each other.
    world.setForceUpdateAllAabbs(false);
    const int STATIC_GROUP = 1 << 15;
    for (const TriggerSpec& trigger : Triggers()) {
      if (trigger.box) shapes.push_back(std::make_unique<btBoxShape>(btVector3(trigger.size, trigger.size, trigger.size) * 0.5));
      else shapes.push_back(std::make_unique<btSphereShape>(trigger.size));
      auto o = std::make_unique<btCollisionObject>();
      o->setCollisionShape(shapes.back().get());
      o->setWorldTransform(btTransform(btQuaternion::getIdentity(), Bt(trigger.position)));
      o->setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_NO_CONTACT_RESPONSE);
      world.addCollisionObject(o.get(), STATIC_GROUP, ~STATIC_GROUP);
      o->setActivationState(ISLAND_SLEEPING);
      statics.push_back(std::move(o));
    }
    for (int s = 0; s < SNAKES; ++s)
      for (int i = 0; i < SEGMENTS; ++i) {
        auto o = std::make_unique<btCollisionObject>();
        o->setCollisionShape(&segmentShape);
        o->setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT);
        o->setActivationState(DISABLE_DEACTIVATION);
        world.addCollisionObject(o.get(), 1 << s, ~(1 << s));
        segments.push_back(std::move(o));
      }
    Place();
    for (int i = 0; i < 50; ++i) Step();
  }

  void Place() {
    for (int s = 0; s < SNAKES; ++s) {
      Pose p = HeadPose(s, t);
      for (int i = 0; i < SEGMENTS; ++i) {
        Vec3 w = p.position + p.rotation * SegmentOffset(i, t);
        segments[static_cast<size_t>(s * SEGMENTS + i)]->setWorldTransform(
            btTransform(btQuaternion(p.rotation.x, p.rotation.y, p.rotation.z, p.rotation.w), Bt(w)));
      }
    }
  }

  void Step() {
    t += STEP;
    Place();
    world.performDiscreteCollisionDetection();
    touching = 0;
    for (int m = 0; m < dispatcher.getNumManifolds(); ++m) {
      const btPersistentManifold* manifold = dispatcher.getManifoldByIndexInternal(m);
      for (int k = 0; k < manifold->getNumContacts(); ++k)
        if (manifold->getContactPoint(k).getDistance() <= 0.01) {
          ++touching;
          break;
        }
    }
  }
};

void BM_PhysicsStep_Ours(benchmark::State& state) {
  OurScene scene;
  for (auto _ : state) scene.Step();
  state.counters["touching"] = scene.world.LastStep().touchingPairs;
  state.counters["synced"] = scene.world.LastStep().syncedColliders;
  state.counters["tested"] = scene.world.LastStep().testedPairs;
}
// The same number of steps for both, so their touching pairs are counted at the same time.
constexpr int STEPS = 500;
BENCHMARK(BM_PhysicsStep_Ours)->Iterations(STEPS)->Unit(benchmark::kMicrosecond);

void BM_PhysicsStep_BareBullet(benchmark::State& state) {
  BareScene scene;
  for (auto _ : state) scene.Step();
  state.counters["touching"] = scene.touching;
}
BENCHMARK(BM_PhysicsStep_BareBullet)->Iterations(STEPS)->Unit(benchmark::kMicrosecond);

// Both scenes stepped in turn, so the ratio is taken under the same machine load.
void BM_PhysicsStep_Ratio(benchmark::State& state) {
  OurScene ours;
  BareScene bare;
  using Clock = std::chrono::steady_clock;
  Clock::duration oursTime{}, bareTime{};
  for (auto _ : state) {
    auto t0 = Clock::now();
    ours.Step();
    auto t1 = Clock::now();
    bare.Step();
    auto t2 = Clock::now();
    oursTime += t1 - t0;
    bareTime += t2 - t1;
  }
  double n = static_cast<double>(state.iterations());
  double oursUs = std::chrono::duration<double, std::micro>(oursTime).count() / n;
  double bareUs = std::chrono::duration<double, std::micro>(bareTime).count() / n;
  state.counters["ours_us"] = oursUs;
  state.counters["bare_us"] = bareUs;
  state.counters["ratio"] = oursUs / bareUs;
  // Stepped in lockstep: the two counts are of the same poses.
  state.counters["ours_touching"] = ours.world.LastStep().touchingPairs;
  state.counters["bare_touching"] = bare.touching;
}
BENCHMARK(BM_PhysicsStep_Ratio)->Iterations(STEPS)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere(benchmark::State& state) {
  OurScene scene;
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> pos(-LEVEL / 2, LEVEL / 2);
  std::vector<Vec3> centers;
  for (int i = 0; i < 1024; ++i) centers.emplace_back(pos(rng), 0, pos(rng));
  Collider* buffer[32];
  size_t i = 0;
  int found = 0;
  for (auto _ : state) {
    found += scene.world.OverlapSphere(centers[i++ & 1023], 3.0f, std::span<Collider*>(buffer));
    benchmark::DoNotOptimize(buffer);
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["found_per_query"] = static_cast<double>(found) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_OverlapSphere);

void BM_Raycast(benchmark::State& state) {
  OurScene scene;
  std::mt19937 rng(4);
  std::uniform_real_distribution<float> pos(-LEVEL / 2, LEVEL / 2);
  std::uniform_real_distribution<float> angle(0, 2 * math::PI);
  std::vector<Ray> rays;
  for (int i = 0; i < 1024; ++i) {
    float a = angle(rng);
    rays.push_back(Ray{Vec3(pos(rng), 0, pos(rng)), Vec3(std::cos(a), 0, std::sin(a))});
  }
  size_t i = 0;
  int hits = 0;
  RaycastHit hit;
  for (auto _ : state) hits += scene.world.Raycast(rays[i++ & 1023], hit, 20.0f) ? 1 : 0;
  state.SetItemsProcessed(state.iterations());
  state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast);

}  // namespace
