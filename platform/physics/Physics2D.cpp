/*
 * Steps a list of moving bodies through a list of boxes, all held by raw pointer while their
 * components are enabled. Enabling adds a component to the world and pairs a box with the body on
 * its object; disabling or destroying it undoes both. Each step snapshots unpaired boxes as walls
 * and bodies as movers, sorts the boxed movers by left edge, then moves them one by one and writes
 * the displacement back to the transforms. The snapshot buffers are members and keep their
 * capacity between steps.
 */
#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/core/Log.h"
#include "platform/engine/SceneObject.h"

namespace platform {
namespace {
// Boxes closer than this are touching, not overlapping, so a resting box stays put.
constexpr float TOUCH_EPSILON = 1e-5f;

// Both axes must overlap by more than the epsilon. Two unit boxes with centres exactly 1 apart
// give 1 < 1 - 0.00001, which is false, so they only touch.
bool Overlap(const Vec2& ca, const Vec2& ha, const Vec2& cb, const Vec2& hb) {
  return std::abs(ca.x - cb.x) < ha.x + hb.x - TOUCH_EPSILON && std::abs(ca.y - cb.y) < ha.y + hb.y - TOUCH_EPSILON;
}
}  // namespace

// ---- BoxCollider2D ----

BoxCollider2D::BoxCollider2D(const BoxCollider2DSettings& settings) : _offset(settings.offset), _size(settings.size) {
  SetSize(settings.size);
}

BoxCollider2D::~BoxCollider2D() {
  if (_world) _world->Remove(*this);
}

void BoxCollider2D::SetSize(const Vec2& size) {
  // Written as a negated "both at least 0" so that NaN, which fails every comparison, is reported
  // too.
  if (!(size.x >= 0 && size.y >= 0)) {
    Log::Error("2-D box size must not be negative; (" + std::to_string(size.x) + ", " + std::to_string(size.y) +
               ") is taken as its magnitude");
  }
  _size = glm::abs(size);
}

platform::Bounds BoxCollider2D::Bounds() const {
  Physics2D::Box b = Physics2D::WorldBox(*this);
  return {Vec3(b.center, Owner().GetTransform().Position().z), Vec3(b.half, 0.0f)};
}

void BoxCollider2D::OnEnabled() { Physics2D::Of(Owner().GetEngine()).Add(*this); }

void BoxCollider2D::OnDisabled() {
  if (_world) _world->Remove(*this);
}

// ---- Rigidbody2D ----

Rigidbody2D::Rigidbody2D(const Rigidbody2DSettings& settings)
    : gravityScale(settings.gravityScale), isKinematic(settings.isKinematic) {}

Rigidbody2D::~Rigidbody2D() {
  if (_world) _world->Remove(*this);
}

Vec2 Rigidbody2D::Position() const { return Vec2(GetTransform().Position()); }

void Rigidbody2D::OnEnabled() { Physics2D::Of(Owner().GetEngine()).Add(*this); }

void Rigidbody2D::OnDisabled() {
  if (_world) _world->Remove(*this);
}

// ---- Physics2D ----

Physics2D::Physics2D(Engine&) {}

Physics2D::~Physics2D() {
  // Components may outlive the world; with these pointers null, their destructors do not call
  // Remove on it.
  for (BoxCollider2D* c : _colliders) {
    c->_world = nullptr;
    c->_body = nullptr;
  }
  for (Rigidbody2D* b : _bodies) {
    b->_world = nullptr;
    b->_collider = nullptr;
  }
}

void Physics2D::Add(BoxCollider2D& collider) {
  if (collider._world) return;
  collider._world = this;
  _colliders.push_back(&collider);
  auto* body = collider.Owner().GetComponent<Rigidbody2D>();
  // The body's own Add makes the matching check, so the pair forms whichever of the two is enabled
  // first. A body holds one box at most; further boxes on the object stay unpaired and count as
  // walls.
  if (body && body->_world == this && !body->_collider) {
    body->_collider = &collider;
    collider._body = body;
  }
}

void Physics2D::Remove(BoxCollider2D& collider) {
  if (collider._world != this) return;
  std::erase(_colliders, &collider);
  if (collider._body) collider._body->_collider = nullptr;
  collider._body = nullptr;
  collider._world = nullptr;
}

void Physics2D::Add(Rigidbody2D& body) {
  if (body._world) return;
  body._world = this;
  _bodies.push_back(&body);
  for (auto& c : body.Owner().Components())
    if (auto* collider = dynamic_cast<BoxCollider2D*>(c.get());
        collider && collider->_world == this && !collider->_body) {
      collider->_body = &body;
      body._collider = collider;
      break;
    }
}

void Physics2D::Remove(Rigidbody2D& body) {
  if (body._world != this) return;
  std::erase(_bodies, &body);
  if (body._collider) body._collider->_body = nullptr;
  body._collider = nullptr;
  body._world = nullptr;
}

Physics2D::Box Physics2D::WorldBox(const BoxCollider2D& collider) {
  const Transform& t = collider.Owner().GetTransform();
  Vec2 scale(t.LossyScale());
  // The offset follows the sign of the scale while the half size does not. With scale (-2, 1),
  // offset (1, 0) and size (1, 1), the centre shifts by (-2, 0) and the half size is (1, 0.5).
  return {Vec2(t.Position()) + collider._offset * scale, glm::abs(collider._size * scale) * 0.5f};
}

void Physics2D::OnPhysicsSimulate(float dt) {
  if (dt <= 0 || _bodies.empty()) return;
  // Walls are measured anew each step, so one whose transform, offset or size changed is met at
  // its current place.
  _walls.clear();
  for (BoxCollider2D* c : _colliders)
    if (!c->_body) _walls.push_back(WorldBox(*c));

  _movers.clear();
  _sorted.clear();
  _widest = 0;
  float reach = 0;
  for (Rigidbody2D* b : _bodies) {
    Mover m{b, {}, b->_collider != nullptr};
    m.box = m.hasBox ? WorldBox(*b->_collider) : Box{b->Position(), Vec2(0.0f)};
    if (m.hasBox) {
      _sorted.emplace_back(m.box.center.x - m.box.half.x, _movers.size());
      _widest = std::max(_widest, 2 * m.box.half.x);
    }
    Vec2 v = b->velocity + (b->isKinematic ? Vec2(0.0f) : _settings.gravity * b->gravityScale * dt);
    // This is the velocity Move will compute, so reach bounds how far any mover can travel this
    // step. It must stay in line with the gravity rule in Move, or the neighbour search there
    // could miss boxes.
    reach = std::max(reach, (std::abs(v.x) + std::abs(v.y)) * dt);
    _movers.push_back(m);
  }
  std::sort(_sorted.begin(), _sorted.end());

  for (Mover& m : _movers) {
    Vec2 start = m.box.center;
    Move(m, dt, reach);
    // Adding the displacement, not the box centre, keeps the collider's offset out of the object's
    // position and leaves z alone. Bodies that did not move leave their transform untouched.
    Vec2 moved = m.box.center - start;
    if (moved == Vec2(0.0f)) continue;
    Transform& t = m.body->GetTransform();
    Vec3 p = t.Position();
    t.SetPosition(Vec3(p.x + moved.x, p.y + moved.y, p.z));
  }
}

void Physics2D::Move(Mover& m, float dt, float reach) {
  Rigidbody2D& b = *m.body;
  // Gravity enters the velocity before the displacement is taken: from rest, with gravity -10 and
  // dt 0.02, the velocity becomes -0.2 and the drop is 0.004.
  if (!b.isKinematic) b.velocity += _settings.gravity * b.gravityScale * dt;
  Vec2 delta = b.velocity * dt;
  // Kinematic and boxless bodies pass through everything, but other movers still stop against a
  // kinematic body's box.
  if (b.isKinematic || !m.hasBox) {
    m.box.center += delta;
    return;
  }
  float inner = std::min(m.box.half.x, m.box.half.y);
  int steps = 1;
  if (inner > 0) {
    // Limits each substep to a fraction of the box's smaller half size. With fraction 0.5, half
    // size 0.5 and a displacement of 1.2, that is 1.2 / 0.25 = 4.8, so 5 substeps. The clamp
    // happens in float, before the cast, so a huge count cannot overflow the int.
    float n = std::ceil(std::max(std::abs(delta.x), std::abs(delta.y)) / (_settings.maxSubstepFraction * inner));
    steps = static_cast<int>(std::clamp(n, 1.0f, static_cast<float>(std::max(1, _settings.maxSubsteps))));
  }
  Vec2 step = delta / static_cast<float>(steps);
  for (int s = 0; s < steps; ++s) {
    // A blocked axis loses its velocity and its remaining substeps while the other axis goes on,
    // which lets a box slide along a surface.
    if (step.x != 0 && ResolveAxis(m, 0, step.x, reach)) {
      b.velocity.x = 0;
      step.x = 0;
    }
    if (step.y != 0 && ResolveAxis(m, 1, step.y, reach)) {
      b.velocity.y = 0;
      step.y = 0;
    }
  }
}

// Moves the box along one axis and stops it at the first thing in the way.
bool Physics2D::ResolveAxis(Mover& m, int axis, float delta, float reach) {
  Box& box = m.box;
  box.center[axis] += delta;
  bool hit = false;
  auto stopAt = [&](const Box& o) {
    if (!Overlap(box.center, box.half, o.center, o.half)) return;
    box.center[axis] =
        delta > 0 ? o.center[axis] - o.half[axis] - box.half[axis] : o.center[axis] + o.half[axis] + box.half[axis];
    hit = true;
  };
  for (const Box& wall : _walls) stopAt(wall);
  // Other moving boxes: those whose left edge, where it was at the step's start, can
  // reach this box now.
  float lo = box.center.x - box.half.x - _widest - reach;
  float hi = box.center.x + box.half.x + reach;
  // Index 0 makes this the smallest pair with that edge, so a box whose left edge equals lo is
  // included.
  auto it = std::lower_bound(_sorted.begin(), _sorted.end(), std::make_pair(lo, size_t{0}));
  for (; it != _sorted.end() && it->first <= hi; ++it) {
    // Movers are handled in list order, so earlier ones are already at their new place and later
    // ones still at their old one.
    Mover& other = _movers[it->second];
    if (&other != &m) stopAt(other.box);
  }
  return hit;
}

}  // namespace platform
