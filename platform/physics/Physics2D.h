#pragma once
// A small 2-D world for visual falling pieces (fruit pouring into a loading screen):
// axis-aligned boxes in the x-y plane, gravity, velocity, and static walls. A box with
// an enabled Rigidbody2D on its object moves; any other enabled BoxCollider2D is a wall.
// Moving boxes stop against walls and against each other (they pile up); they do not
// turn, bounce or push. No contact reports.
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/physics/PhysicsSettings.h"
#include "platform/serial/Fwd.h"

namespace platform {

class Physics2D;
class Rigidbody2D;

class BoxCollider2D : public Component {
 public:
  explicit BoxCollider2D(const BoxCollider2DSettings& settings = {});
  ~BoxCollider2D() override;

  Vec2 Offset() const { return _offset; }
  Vec2 Size() const { return _size; }
  void SetOffset(const Vec2& offset) { _offset = offset; }
  void SetSize(const Vec2& size);
  static void Describe(serial::Fields<BoxCollider2D>& f);
  // offset and size go through the setters (PhysicsComponents.cpp).
  static void ReadJson(const serial::Json& in, BoxCollider2D& c, serial::ReadContext& ctx);
  static void WriteJson(const BoxCollider2D& c, serial::Json& out, serial::WriteContext& ctx);
  // World box where the transform is now (position and scale; rotation is ignored);
  // its z extent is 0.
  platform::Bounds Bounds() const;
  Rigidbody2D* AttachedBody() const { return _body; }

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class Physics2D;
  Vec2 _offset;
  Vec2 _size;
  Physics2D* _world = nullptr;
  Rigidbody2D* _body = nullptr;
};

class Rigidbody2D : public Component {
 public:
  explicit Rigidbody2D(const Rigidbody2DSettings& settings = {});
  ~Rigidbody2D() override;

  Vec2 velocity{0.0f};
  float gravityScale;
  bool isKinematic;

  Vec2 Position() const;
  static void Describe(serial::Fields<Rigidbody2D>& f);

 protected:
  void OnEnabled() override;
  void OnDisabled() override;

 private:
  friend class Physics2D;
  Physics2D* _world = nullptr;
  BoxCollider2D* _collider = nullptr;
};

class Physics2D : public IEngineModule {
 public:
  int PhaseOrder() const override { return ModuleOrder::PHYSICS_2D; }
  explicit Physics2D(Engine& engine);
  ~Physics2D() override;
  Physics2D(const Physics2D&) = delete;
  Physics2D& operator=(const Physics2D&) = delete;

  static Physics2D& Of(Engine& engine) { return engine.Module<Physics2D>(); }

  const Physics2DSettings& Settings() const { return _settings; }
  void SetSettings(const Physics2DSettings& settings) { _settings = settings; }
  Vec2 Gravity() const { return _settings.gravity; }
  void SetGravity(const Vec2& gravity) { _settings.gravity = gravity; }

  void OnPhysicsSimulate(float dt) override;

 private:
  friend class BoxCollider2D;
  friend class Rigidbody2D;

  struct Box {
    Vec2 center;
    Vec2 half;
  };
  struct Mover {
    Rigidbody2D* body;
    Box box;
    bool hasBox;
  };

  void Add(BoxCollider2D& collider);
  void Remove(BoxCollider2D& collider);
  void Add(Rigidbody2D& body);
  void Remove(Rigidbody2D& body);
  static Box WorldBox(const BoxCollider2D& collider);
  void Move(Mover& mover, float dt, float reach);
  bool ResolveAxis(Mover& mover, int axis, float delta, float reach);

  Physics2DSettings _settings;
  std::vector<BoxCollider2D*> _colliders;
  std::vector<Rigidbody2D*> _bodies;
  // per-step buffers
  std::vector<Box> _walls;
  std::vector<Mover> _movers;
  std::vector<std::pair<float, size_t>> _sorted;  // movers by left edge at the step's start
  float _widest = 0;
};

}  // namespace platform
