/*
 * Describes the physics components to the serializer and registers them by type name, so that
 * content can create them. Members that are plain data are listed in a component's Describe;
 * values that sit behind setters travel through a small view struct, copied out by Of and put back
 * by ApplyTo. ReadJson and WriteJson hand the component to its view, and both sets of keys share
 * one flat settings object. Registration has to come before any content that names these types or
 * a layer is instantiated.
 */
#include "platform/physics/PhysicsComponents.h"

#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Template.h"
#include "platform/physics/LayerNames.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics2D.h"
#include "platform/physics/Rigidbody.h"
#include "platform/serial/Serial.h"
#include "platform/serial/Views.h"

namespace platform {

// These spellings are the content format, as in "direction": "Z", so renaming one changes which
// files can be read.
PLATFORM_SERIAL_ENUM_NAMES(Axis, X, Y, Z)
PLATFORM_SERIAL_ENUM_NAMES(RigidbodyConstraints, None, FreezePositionX, FreezePositionY, FreezePositionZ,
                           FreezeRotationX, FreezeRotationY, FreezeRotationZ, FreezePosition, FreezeRotation,
                           FreezeAll)
PLATFORM_SERIAL_ENUM_NAMES(RigidbodyInterpolation, None, Interpolate, Extrapolate)
PLATFORM_SERIAL_ENUM_NAMES(CollisionDetectionMode, Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative)

namespace {

using serial::ReadThroughView;
using serial::WriteThroughView;

// A new setter-backed value has to be added in four places: the member, Describe, Of and ApplyTo.
// Leaving it out of ApplyTo would read the key and then drop it.
struct SphereView {
  Vec3 center;
  float radius;
  static void Describe(serial::Fields<SphereView>& f) { f("center", &SphereView::center)("radius", &SphereView::radius); }
  static SphereView Of(const SphereCollider& c) { return {c.Center(), c.Radius()}; }
  void ApplyTo(SphereCollider& c) const {
    c.SetCenter(center);
    c.SetRadius(radius);
  }
};

struct BoxView {
  Vec3 center;
  Vec3 size;
  static void Describe(serial::Fields<BoxView>& f) { f("center", &BoxView::center)("size", &BoxView::size); }
  static BoxView Of(const BoxCollider& c) { return {c.Center(), c.Size()}; }
  void ApplyTo(BoxCollider& c) const {
    // Going through the setters keeps the collider's own checks and updates in play, which writing
    // its fields directly would bypass.
    c.SetCenter(center);
    c.SetSize(size);
  }
};

struct CapsuleView {
  Vec3 center;
  float radius;
  float height;
  Axis direction;
  static void Describe(serial::Fields<CapsuleView>& f) {
    f("center", &CapsuleView::center)("radius", &CapsuleView::radius)("height", &CapsuleView::height)(
        "direction", &CapsuleView::direction, serial::EnumAsName);
  }
  // The braces fill members by position, so their order must match the declarations. Radius and
  // height are both floats, and swapping them would compile without complaint.
  static CapsuleView Of(const CapsuleCollider& c) { return {c.Center(), c.Radius(), c.Height(), c.Direction()}; }
  void ApplyTo(CapsuleCollider& c) const {
    c.SetCenter(center);
    c.SetRadius(radius);
    c.SetHeight(height);
    c.SetDirection(direction);
  }
};

struct BodyView {
  float mass;
  static void Describe(serial::Fields<BodyView>& f) { f("mass", &BodyView::mass); }
  static BodyView Of(const Rigidbody& b) { return {b.Mass()}; }
  void ApplyTo(Rigidbody& b) const {
    // An unchanged mass makes no setter call. A mass of -1 read for a body of mass 1 differs, so
    // it reaches the setter, which logs it and keeps 1.
    if (mass != b.Mass()) b.SetMass(mass);  // SetMass logs bad data
  }
};

struct Box2DView {
  Vec2 offset;
  Vec2 size;
  static void Describe(serial::Fields<Box2DView>& f) { f("offset", &Box2DView::offset)("size", &Box2DView::size); }
  static Box2DView Of(const BoxCollider2D& c) { return {c.Offset(), c.Size()}; }
  // A negative size from content is handled by SetSize, which logs it and stores the magnitude:
  // (-2, 1) becomes (2, 1).
  void ApplyTo(BoxCollider2D& c) const {
    c.SetOffset(offset);
    c.SetSize(size);
  }
};

}  // namespace

void Collider::Describe(serial::Fields<Collider>& f) { f("isTrigger", &Collider::isTrigger); }

// The base call brings in isTrigger; centre and radius are absent here because SphereView carries
// them.
void SphereCollider::Describe(serial::Fields<SphereCollider>& f) { f.Base<Collider>(); }
void SphereCollider::ReadJson(const serial::Json& in, SphereCollider& c, serial::ReadContext& ctx) {
  ReadThroughView<SphereView>(in, c, ctx);
}
void SphereCollider::WriteJson(const SphereCollider& c, serial::Json& out, serial::WriteContext& ctx) {
  WriteThroughView<SphereView>(c, out, ctx);
}

void BoxCollider::Describe(serial::Fields<BoxCollider>& f) { f.Base<Collider>(); }
void BoxCollider::ReadJson(const serial::Json& in, BoxCollider& c, serial::ReadContext& ctx) {
  ReadThroughView<BoxView>(in, c, ctx);
}
void BoxCollider::WriteJson(const BoxCollider& c, serial::Json& out, serial::WriteContext& ctx) {
  WriteThroughView<BoxView>(c, out, ctx);
}

void CapsuleCollider::Describe(serial::Fields<CapsuleCollider>& f) { f.Base<Collider>(); }
// The view type chosen here must be the one WriteJson uses, or a written capsule would not read
// back under the same keys.
void CapsuleCollider::ReadJson(const serial::Json& in, CapsuleCollider& c, serial::ReadContext& ctx) {
  ReadThroughView<CapsuleView>(in, c, ctx);
}
void CapsuleCollider::WriteJson(const CapsuleCollider& c, serial::Json& out, serial::WriteContext& ctx) {
  WriteThroughView<CapsuleView>(c, out, ctx);
}

// Mass is left out because it has a setter and goes through BodyView. The enum members are written
// by name, so reordering their enumerators does not disturb existing content.
void Rigidbody::Describe(serial::Fields<Rigidbody>& f) {
  f("velocity", &Rigidbody::velocity)("angularVelocity", &Rigidbody::angularVelocity)(
      "isKinematic", &Rigidbody::isKinematic)("useGravity", &Rigidbody::useGravity)(
      "constraints", &Rigidbody::constraints, serial::EnumAsName)("interpolation", &Rigidbody::interpolation,
                                                                   serial::EnumAsName)(
      "collisionDetectionMode", &Rigidbody::collisionDetectionMode, serial::EnumAsName)(
      "detectCollisions", &Rigidbody::detectCollisions)("maxAngularVelocity", &Rigidbody::maxAngularVelocity);
}
void Rigidbody::ReadJson(const serial::Json& in, Rigidbody& c, serial::ReadContext& ctx) {
  ReadThroughView<BodyView>(in, c, ctx);
}
void Rigidbody::WriteJson(const Rigidbody& c, serial::Json& out, serial::WriteContext& ctx) {
  WriteThroughView<BodyView>(c, out, ctx);
}

// Offset and size are all it has; both go through the view.
void BoxCollider2D::Describe(serial::Fields<BoxCollider2D>&) {}
// No refresh is needed afterwards, because the 2-D world computes the box from offset and size at
// every step.
void BoxCollider2D::ReadJson(const serial::Json& in, BoxCollider2D& c, serial::ReadContext& ctx) {
  ReadThroughView<Box2DView>(in, c, ctx);
}
void BoxCollider2D::WriteJson(const BoxCollider2D& c, serial::Json& out, serial::WriteContext& ctx) {
  WriteThroughView<Box2DView>(c, out, ctx);
}

// All three are public members that the 2-D world reads afresh each step, so they need no view.
void Rigidbody2D::Describe(serial::Fields<Rigidbody2D>& f) {
  f("velocity", &Rigidbody2D::velocity)("gravityScale", &Rigidbody2D::gravityScale)(
      "isKinematic", &Rigidbody2D::isKinematic);
}

void RegisterPhysicsComponents() {
  // The string is what content puts under "type"; it is independent of the C++ name, so renaming
  // the class need not break files.
  ComponentRegistry::Register<SphereCollider>("SphereCollider");
  ComponentRegistry::Register<BoxCollider>("BoxCollider");
  ComponentRegistry::Register<CapsuleCollider>("CapsuleCollider");
  ComponentRegistry::Register<Rigidbody>("Rigidbody");
  ComponentRegistry::Register<BoxCollider2D>("BoxCollider2D");
  ComponentRegistry::Register<Rigidbody2D>("Rigidbody2D");
  // The name is looked up at the time of the call, so a layer renamed later through SetName is
  // found under its new name. An unknown name gives -1.
  SetLayerNameLookup([](std::string_view name) { return LayerNames::NameToLayer(name); });
}

}  // namespace platform
