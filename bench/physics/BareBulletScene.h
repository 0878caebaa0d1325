#pragma once
// The physics scene of a level, shared by the benchmarks that compare against it: 2,000
// triggers (pickups, zones) spread over 200 x 200 and 9 snakes of 40 sphere segments each
// that move every step, and that scene in a bare Bullet collision world (same
// broadphase, poses set by hand, performDiscreteCollisionDetection and a walk over the
// contact manifolds).
#include <btBulletCollisionCommon.h>

#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "platform/core/Math.h"

namespace bench_scene {

using platform::Quat;
using platform::Vec3;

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

inline std::vector<TriggerSpec> Triggers() {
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
inline Pose HeadPose(int s, float t) {
  float radius = 20.0f + 7.0f * static_cast<float>(s);
  float speed = 10.0f + 2.0f * static_cast<float>(s);
  float angle = t * speed / radius + static_cast<float>(s);
  Vec3 center(static_cast<float>(s % 3 - 1) * 50.0f, 0, static_cast<float>(s / 3 - 1) * 50.0f);
  Vec3 position = center + Vec3(std::cos(angle), 0, std::sin(angle)) * radius;
  return {position, platform::math::Euler(0, -angle * platform::math::RAD2DEG, 0)};
}
inline Vec3 SegmentOffset(int i, float t) {
  return Vec3(0.4f * std::sin(t * 3.0f + static_cast<float>(i) * 0.4f), 0, -SPACING * static_cast<float>(i));
}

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

}  // namespace bench_scene
