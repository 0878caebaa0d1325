// A physics step of a level (bench/physics/BareBulletScene.h): our layer (engine frame:
// the snakes' moves, sync, contacts and reports) against the same scene in a bare Bullet
// collision world, and the queries game code makes in that scene.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>
#include <vector>

#include "bench/physics/BareBulletScene.h"
#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace {

using namespace platform;
using namespace bench_scene;

// ---- our layer ----

class SnakeDriver : public Component {
 public:
  // Indexed by snake: heads[s] is the kinematic body and segments[s] holds the child transforms of
  // the same snake. OurScene must fill both before its first Step, since OnPhysicsStep indexes
  // them up to SNAKES and SEGMENTS.
  std::vector<Rigidbody*> heads;
  std::vector<std::vector<Transform*>> segments;
  void OnPhysicsStep() override {
    // The clock moves before the poses are taken, so the first step asks for time STEP; the
    // OurScene constructor has already placed the snakes at time 0.
    _t += STEP;
    for (int s = 0; s < SNAKES; ++s) {
      Pose p = HeadPose(s, _t);
      heads[s]->MovePosition(p.position);
      heads[s]->MoveRotation(p.rotation);
      // The offsets are local to the snake's root, so the head's move carries the segments and
      // this line adds just their own motion.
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
  // Declared after engine because members are initialised in declaration order and this reference
  // is taken from engine.
  PhysicsWorld& world = PhysicsWorld::Of(engine);

  OurScene() {
    for (const TriggerSpec& trigger : Triggers()) {
      SceneObject& o = engine.CreateObject("trigger");
      o.GetTransform().SetPosition(trigger.position);
      // The one number trigger.size fills either the box's size or the sphere's radius, so a size
      // of 2 gives a sphere of radius 2, not of diameter 2.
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
      // Pushed in the order of s, which keeps heads[s] and segments[s] on the same snake.
      driver.heads.push_back(&root.AddComponent<Rigidbody>(RigidbodySettings{.isKinematic = true}));
      root.AddComponent<Listener>();
      for (int i = 0; i < SEGMENTS; ++i) {
        SceneObject& seg = engine.CreateObject("segment", &root.GetTransform());
        seg.GetTransform().SetLocalPosition(SegmentOffset(i, 0));
        seg.AddComponent<SphereCollider>(SphereColliderSettings{.radius = SEGMENT_RADIUS});
        driver.segments[s].push_back(&seg.GetTransform());
      }
    }
    // Fifty frames run during construction, outside the timed loops, so the cost of a newly built
    // scene's first frames stays out of the figures.
    for (int i = 0; i < 50; ++i) Step();
  }
  void Step() { engine.Frame(STEP); }
};

void BM_PhysicsStep_Ours(benchmark::State& state) {
  OurScene scene;
  for (auto _ : state) scene.Step();
  // Read after the loop, so the counters describe the last step and are not averages: after 50
  // settling frames and 500 timed ones, that is frame 550.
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
    // One reading ends our span and starts the bare one, so no time falls between the two.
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
  // Above 1 our layer costs more: 300 us against 200 us gives 1.5.
  state.counters["ratio"] = oursUs / bareUs;
  // Stepped in lockstep: the two counts are of the same poses.
  state.counters["ours_touching"] = ours.world.LastStep().touchingPairs;
  state.counters["bare_touching"] = bare.touching;
}
BENCHMARK(BM_PhysicsStep_Ratio)->Iterations(STEPS)->Unit(benchmark::kMicrosecond);

void BM_OverlapSphere(benchmark::State& state) {
  OurScene scene;
  // A fixed seed repeats the same centres from run to run, so timings of different builds can be
  // compared.
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> pos(-LEVEL / 2, LEVEL / 2);
  std::vector<Vec3> centers;
  for (int i = 0; i < 1024; ++i) centers.emplace_back(pos(rng), 0, pos(rng));
  // The span over this array limits a query to 32 colliders.
  Collider* buffer[32];
  size_t i = 0;
  int found = 0;
  for (auto _ : state) {
    // 1024 is a power of two, so the mask wraps the index without a division: query 1024 uses
    // centre 0 again.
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
    // The direction lies in the ground plane and has unit length, as cos² + sin² = 1; an angle of
    // 0 gives (1, 0, 0).
    rays.push_back(Ray{Vec3(pos(rng), 0, pos(rng)), Vec3(std::cos(a), 0, std::sin(a))});
  }
  size_t i = 0;
  int hits = 0;
  RaycastHit hit;
  // Rays reach 20 units at most. The same hit record is passed to each call, and just the yes or
  // no is summed, so hit_rate lies between 0 and 1.
  for (auto _ : state) hits += scene.world.Raycast(rays[i++ & 1023], hit, 20.0f) ? 1 : 0;
  state.SetItemsProcessed(state.iterations());
  state.counters["hit_rate"] = static_cast<double>(hits) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_Raycast);

}  // namespace
