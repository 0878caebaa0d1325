#pragma once
// Test helpers for the physics layer: a fixture that builds small scenes and steps the
// engine one physics step per frame, and a component that journals every contact report
// with its frame number.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/engine/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/testing/EngineFixture.h"

namespace platform::testing {

// Writes "label.TriggerEnter(other)@frame" for each report it receives.
class ContactRecorder : public Component {
 public:
  ContactRecorder(Journal& journal, std::string label) : _journal(&journal), _label(std::move(label)) {}

  void OnTriggerEnter(Collider& other) override { Write("TriggerEnter", other); }
  void OnTriggerStay(Collider& other) override { Write("TriggerStay", other); }
  void OnTriggerExit(Collider& other) override { Write("TriggerExit", other); }
  void OnCollisionEnter(const Collision& c) override {
    last = c;
    last.contacts = {};
    contactCount = c.ContactCount();
    if (contactCount > 0) firstContact = c.contacts[0];
    Write("CollisionEnter", *c.collider);
  }
  void OnCollisionStay(const Collision& c) override {
    contactCount = c.ContactCount();
    if (contactCount > 0) firstContact = c.contacts[0];
    Write("CollisionStay", *c.collider);
  }
  void OnCollisionExit(const Collision& c) override { Write("CollisionExit", *c.collider); }

  bool recordStays = true;
  Collision last;  // of the last enter; its contact list is not kept
  int contactCount = 0;
  ContactPoint firstContact;

 private:
  void Write(const char* what, Collider& other) {
    if (!recordStays && std::string_view(what).find("Stay") != std::string_view::npos) return;
    _journal->push_back(_label + "." + what + "(" + other.Owner().Name() + ")@" +
                        std::to_string(Owner().GetEngine().GetTimeState().frameCount));
  }
  Journal* _journal;
  std::string _label;
};

class PhysicsTest : public EngineTest {
 protected:
  static constexpr float STEP = 0.02f;  // the engine's fixed step: one physics step per frame

  PhysicsWorld& World() { return PhysicsWorld::Of(engine); }
  void Frames(int n = 1) {
    for (int i = 0; i < n; ++i) engine.Frame(STEP);
  }

  SceneObject& At(const std::string& name, const Vec3& position, SceneObject* parent = nullptr) {
    SceneObject& o = Make(name, parent);
    o.GetTransform().SetPosition(position);
    return o;
  }
  SphereCollider& Sphere(SceneObject& o, float radius = 0.5f, bool trigger = false) {
    return o.AddComponent<SphereCollider>(SphereColliderSettings{.radius = radius, .isTrigger = trigger});
  }
  BoxCollider& Box(SceneObject& o, const Vec3& size, bool trigger = false) {
    return o.AddComponent<BoxCollider>(BoxColliderSettings{.size = size, .isTrigger = trigger});
  }
  Rigidbody& Body(SceneObject& o, bool kinematic) {
    return o.AddComponent<Rigidbody>(RigidbodySettings{.isKinematic = kinematic});
  }
  ContactRecorder& Rec(SceneObject& o, const std::string& label) {
    return o.AddComponent<ContactRecorder>(journal, label);
  }
};

}  // namespace platform::testing
