#pragma once
// A body that moves the colliders on its object and below it as one.
//
// Each physics step a kinematic body goes to its MovePosition/MoveRotation target and
// pushes nothing aside; nothing pushes it either. A non-kinematic body integrates its
// velocity (or goes towards its move target, which replaces the velocity for that step),
// in sub-steps short enough that it cannot pass through a wall, and is pushed out of
// every solid collider it would enter; the part of its velocity into the surface is
// removed. There is no friction, restitution or stacking.
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/serial/Fwd.h"

namespace platform {

class Collider;
class PhysicsWorld;

class Rigidbody : public Component {
 public:
  explicit Rigidbody(const RigidbodySettings& settings = {});
  ~Rigidbody() override;

  // Read at every step; may be changed at any time.
  Vec3 velocity{0.0f};
  Vec3 angularVelocity{0.0f};  // radians per second about world axes
  bool isKinematic;
  bool useGravity;
  // World axes. They bind velocity, forces and moves of a non-kinematic body; a
  // kinematic body goes exactly where it is moved.
  RigidbodyConstraints constraints;
  RigidbodyInterpolation interpolation;
  CollisionDetectionMode collisionDetectionMode;
  bool detectCollisions;
  float maxAngularVelocity;

  float Mass() const { return _mass; }
  // A mass that is not above zero is bad data: logged, and the old mass stays.
  void SetMass(float mass);
  static void Describe(serial::Fields<Rigidbody>& f);
  // mass goes through SetMass (PhysicsComponents.cpp).
  static void ReadJson(const serial::Json& in, Rigidbody& c, serial::ReadContext& ctx);
  static void WriteJson(const Rigidbody& c, serial::Json& out, serial::WriteContext& ctx);

  Vec3 Position() const;
  Quat Rotation() const;
  // At once, through the transform: a teleport that nothing stops.
  void SetPosition(const Vec3& position);
  void SetRotation(const Quat& rotation);
  // Applied during the next physics step.
  void MovePosition(const Vec3& position);
  void MoveRotation(const Quat& rotation);
  void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  // About world axes; the body's inertia is taken as its mass about every axis.
  void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

  // Velocity over the last step as it was moved (approach velocity for reports).
  Vec3 StepVelocity() const { return _stepVelocity; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class PhysicsWorld;

  float _mass;
  bool _hasMovePosition = false;
  bool _hasMoveRotation = false;
  Vec3 _movePosition{0.0f};
  Quat _moveRotation{1, 0, 0, 0};
  Vec3 _acceleration{0.0f};    // applied over the next step
  Vec3 _velocityChange{0.0f};  // applied at the start of the next step
  Vec3 _angularAcceleration{0.0f};
  Vec3 _angularVelocityChange{0.0f};
  Vec3 _stepVelocity{0.0f};
  PhysicsWorld* _world = nullptr;     // set while registered
  int _key = 0;                       // tells this body's colliders apart in the broadphase
  std::vector<Collider*> _colliders;  // attached, registered colliders
};

}  // namespace platform
