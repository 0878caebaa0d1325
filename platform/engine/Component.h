#pragma once
// Base of everything attached to a scene object. The engine calls the hooks in this
// order: OnCreated (once, at the object's first activation), OnEnabled, OnStart (once,
// before the first frame or physics callback that reaches it), then each frame
// OnPhysicsStep / OnFrame / OnLateFrame, and OnDisabled, OnDestroyed at the end.
// Only components that override a per-frame hook are visited each frame: the base
// versions tell the engine to stop calling them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace platform {

class SceneObject;
class Transform;
class Engine;
class Collider;
struct Collision;

class Component : public Object {
 public:
  ~Component() override;

  SceneObject& Owner() const { return *_owner; }
  Transform& GetTransform() const;
  const std::string& Name() const;

  bool Enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool IsActiveAndEnabled() const;
  bool HasStarted() const { return _started; }
  bool IsCreated() const { return _created; }
  // Destroy was asked for this component or its object; it goes at the end of the frame.
  bool IsDestroyQueued() const { return _destroyQueued; }

  // The kinds that modules keep of an object's components and look up by moves of the
  // object: told apart by this byte, without a cast.
  enum class ModuleKind : uint8_t { Other, Collider, Renderer };
  ModuleKind GetModuleKind() const { return _moduleKind; }

  // Defined in SceneObject.h: include it to call these.
  template <class T> T* GetComponent() const;
  template <class T> T* GetComponentInParent(bool includeInactive = false) const;
  template <class T> T* GetComponentInChildren(bool includeInactive = false) const;

  // Runs the routine's body up to its first wait, now. The routine ends when this
  // component's object is deactivated or destroyed.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(RoutineHandle& handle);
  void StopAllRoutines();

  // Reports from the physics, rendering and application layers.
  // The base contact reports note on their first call that nothing here listens, so the
  // physics layer stops making them for this component (the per-frame hooks do the same).
  virtual void OnTriggerEnter(Collider&);
  virtual void OnTriggerStay(Collider&);
  virtual void OnTriggerExit(Collider&);
  virtual void OnCollisionEnter(const Collision&);
  virtual void OnCollisionStay(const Collision&);
  virtual void OnCollisionExit(const Collision&);
  enum ContactHook : uint8_t {
    TRIGGER_ENTER = 1,
    TRIGGER_STAY = 2,
    TRIGGER_EXIT = 4,
    COLLISION_ENTER = 8,
    COLLISION_STAY = 16,
    COLLISION_EXIT = 32,
    ALL_CONTACTS = 63
  };
  // The contact hooks that may be overridden, as far as their calls showed.
  uint8_t ContactHooks() const { return _contactHooks; }
  virtual void OnBecameVisible() {}
  virtual void OnBecameInvisible() {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // A named event from content (animation events, bound buttons); false when unknown.
  virtual bool OnEvent(const std::string& /*name*/, const std::string& /*argument*/) { return false; }

 protected:
  Component();
  explicit Component(ModuleKind kind) : Component() { _moduleKind = kind; }

  virtual void OnCreated() {}
  virtual void OnEnabled() {}
  virtual void OnStart() {}
  virtual void OnFrame();
  virtual void OnPhysicsStep();
  virtual void OnLateFrame();
  virtual void OnDisabled() {}
  virtual void OnDestroyed() {}

 private:
  friend class SceneObject;
  friend class Engine;
  friend class ComponentList;

  enum : uint8_t { HOOK_FRAME = 1, HOOK_PHYSICS = 2, HOOK_LATE = 4 };

  SceneObject* _owner = nullptr;
  bool _enabled = true;
  bool _created = false;
  bool _enabledCalled = false;  // OnEnabled ran without a matching OnDisabled
  bool _started = false;
  bool _startQueued = false;
  bool _destroyQueued = false;
  bool _destroyedCalled = false;
  uint8_t _hooks = HOOK_FRAME | HOOK_PHYSICS | HOOK_LATE;
  uint8_t _contactHooks = ALL_CONTACTS;
  ModuleKind _moduleKind = ModuleKind::Other;
  int32_t _listIndex[3] = {-1, -1, -1};
};

}  // namespace platform
