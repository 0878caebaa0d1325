/*
 * Forwards component calls to the owning object and its engine, and keeps track of which hooks are
 * worth calling. SetEnabled passes a change on to the engine only when the object is active and
 * fully built. The base hooks clear their own bit, so a component that overrides nothing drops out
 * of the per-frame work. Nearly everything here needs an owner to be set.
 */
#include "platform/engine/Component.h"

#include "platform/engine/Engine.h"
#include "platform/engine/SceneObject.h"

namespace platform {

Component::Component() = default;
Component::~Component() = default;

Transform& Component::GetTransform() const { return _owner->GetTransform(); }
const std::string& Component::Name() const { return _owner->Name(); }

// The flag alone is not enough: OnEnabled must also have run.
bool Component::IsActiveAndEnabled() const { return _enabled && _enabledCalled && _owner->ActiveInHierarchy(); }

void Component::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  Engine& engine = _owner->GetEngine();
  // The new flag is stored all the same, but no hook runs for now.
  if (!_owner->ActiveInHierarchy() || _owner->_building) return;
  if (enabled) {
    // OnCreated has to come before OnEnabled, even for a component first enabled after its object
    // became active.
    if (!_created) engine.CreateComponent(*this);
    engine.EnableComponent(*this);
  } else {
    engine.DisableComponent(*this);
  }
}

// The base versions run once, and take the component off the list they were called from.
void Component::OnFrame() {
  // An override that calls this base version also takes itself off the list and gets no further
  // frames.
  _hooks &= static_cast<uint8_t>(~HOOK_FRAME);
  _owner->GetEngine()._frameList.Remove(this);
}
void Component::OnPhysicsStep() {
  _hooks &= static_cast<uint8_t>(~HOOK_PHYSICS);
  _owner->GetEngine()._physicsList.Remove(this);
}
void Component::OnLateFrame() {
  _hooks &= static_cast<uint8_t>(~HOOK_LATE);
  _owner->GetEngine()._lateList.Remove(this);
}

// Each clears one bit of the mask: from 63, a first base OnTriggerEnter leaves 62.
void Component::OnTriggerEnter(Collider&) { _contactHooks &= static_cast<uint8_t>(~TRIGGER_ENTER); }
void Component::OnTriggerStay(Collider&) { _contactHooks &= static_cast<uint8_t>(~TRIGGER_STAY); }
void Component::OnTriggerExit(Collider&) { _contactHooks &= static_cast<uint8_t>(~TRIGGER_EXIT); }
void Component::OnCollisionEnter(const Collision&) { _contactHooks &= static_cast<uint8_t>(~COLLISION_ENTER); }
void Component::OnCollisionStay(const Collision&) { _contactHooks &= static_cast<uint8_t>(~COLLISION_STAY); }
void Component::OnCollisionExit(const Collision&) { _contactHooks &= static_cast<uint8_t>(~COLLISION_EXIT); }

// The engine ties the routine to this component, which lets StopAllRoutines end only its own.
RoutineHandle Component::StartRoutine(Routine routine) { return _owner->GetEngine().StartRoutine(*this, std::move(routine)); }
void Component::StopRoutine(RoutineHandle& handle) { _owner->GetEngine().StopRoutine(handle); }
void Component::StopAllRoutines() { _owner->GetEngine().StopAllRoutines(*this); }

}  // namespace platform
