#pragma once
// Every default of the physics layer, in one place: the world's settings, layers, and
// the settings of colliders and bodies. Physics_test pins the ones behaviour depends on.
#include <cstdint>

#include "platform/core/Math.h"

namespace platform {

// Layers are the scene object's layer (0..31); a mask has one bit per layer.
struct Layers {
  static constexpr int COUNT = 32;
  static constexpr int DEFAULT = 0;
  static constexpr int IGNORE_RAYCAST = 2;
  static constexpr int ALL = ~0;
  // What a ray sees when it names no mask: every layer but IGNORE_RAYCAST.
  static constexpr int DEFAULT_RAYCAST = ~(1 << IGNORE_RAYCAST);
  static constexpr int Mask(int layer) { return static_cast<int>(1u << static_cast<unsigned>(layer)); }
  // The project's layers by name (LayerNames); the others are unnamed until set.
  static constexpr int GAMEPLAY = 8;
  struct Named {
    int layer;
    const char* name;
  };
  static constexpr Named DEFAULT_NAMES[] = {
      {DEFAULT, "Default"}, {1, "TransparentFX"}, {IGNORE_RAYCAST, "Ignore Raycast"},
      {4, "Water"},         {5, "UI"},            {GAMEPLAY, "Gameplay"},
  };
};

// Whether a query sees triggers; UseGlobal takes PhysicsSettings::queriesHitTriggers.
enum class QueryTriggers : uint8_t { UseGlobal, Collide, Ignore };

struct PhysicsSettings {
  // Applied only to bodies with useGravity (off by default, see RigidbodySettings).
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  // Rays and overlaps see triggers unless the query says otherwise.
  bool queriesHitTriggers = true;
  // A ray that starts inside a collider does not hit that collider.
  bool raysHitColliderContainingOrigin = false;
  // Queries see colliders where the last physics step (or SyncTransforms) left them;
  // colliders that are enabled are seen at once. true syncs moved transforms before
  // every query, at the cost of a pass over every collider per query.
  bool autoSyncTransforms = false;
  // Surfaces at most this far apart count as touching (trigger and collision reports).
  float contactOffset = 0.01f;
  // A moving body advances at most this fraction of its thinnest solid collider per
  // sub-step, so it cannot pass through a wall of any thickness.
  float maxSubstepFraction = 0.5f;
  int maxSubsteps = 32;
  // Passes of push-out per sub-step when a body touches several surfaces at once.
  int depenetrationIterations = 4;
};

// ---- colliders ----

enum class Axis : uint8_t { X = 0, Y = 1, Z = 2 };

struct SphereColliderSettings {
  Vec3 center{0.0f};    // local space
  float radius = 0.5f;  // scaled by the largest axis of the world scale
  bool isTrigger = false;
};

struct BoxColliderSettings {
  Vec3 center{0.0f};
  Vec3 size{1.0f};  // full size, scaled per axis
  bool isTrigger = false;
};

struct CapsuleColliderSettings {
  Vec3 center{0.0f};
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included; never less than two radii
  Axis direction = Axis::Y;
  bool isTrigger = false;
};

// ---- bodies ----

enum class RigidbodyConstraints : uint8_t {
  None = 0,
  FreezePositionX = 1 << 0,
  FreezePositionY = 1 << 1,
  FreezePositionZ = 1 << 2,
  FreezeRotationX = 1 << 3,
  FreezeRotationY = 1 << 4,
  FreezeRotationZ = 1 << 5,
  FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
  FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
  FreezeAll = FreezePosition | FreezeRotation,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
  return static_cast<RigidbodyConstraints>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
constexpr bool HasAny(RigidbodyConstraints set, RigidbodyConstraints bits) {
  return (set & bits) != RigidbodyConstraints::None;
}

enum class ForceMode : uint8_t {
  Force,           // mass-scaled, over the step
  Acceleration,    // over the step, mass ignored
  Impulse,         // mass-scaled, at once
  VelocityChange,  // at once, mass ignored
};

// Stored for the code that sets them; moves are always sub-stepped and never
// interpolated, so they change nothing here.
enum class RigidbodyInterpolation : uint8_t { None, Interpolate, Extrapolate };
enum class CollisionDetectionMode : uint8_t { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

struct RigidbodySettings {
  float mass = 1.0f;
  bool isKinematic = false;
  // Off: the game's bodies move by their own rules; visual falling pieces use Physics2D.
  bool useGravity = false;
  RigidbodyConstraints constraints = RigidbodyConstraints::None;
  RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;
  CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
  // Off: the body's colliders neither touch nor report anything (queries still see them).
  bool detectCollisions = true;
  // Radians per second; spin above it is cut back at every step.
  float maxAngularVelocity = 7.0f;
};

// ---- the 2-D world for visual falling pieces ----

struct Physics2DSettings {
  Vec2 gravity{0.0f, -9.81f};
  // Moving boxes advance at most this fraction of their smaller half-size per sub-step.
  float maxSubstepFraction = 0.5f;
  int maxSubsteps = 16;
};

struct BoxCollider2DSettings {
  Vec2 offset{0.0f};
  Vec2 size{1.0f};
};

struct Rigidbody2DSettings {
  float gravityScale = 1.0f;
  bool isKinematic = false;  // moved by velocity only, never stopped
};

}  // namespace platform
