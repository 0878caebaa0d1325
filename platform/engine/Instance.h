#pragma once
// The single game-wide instance of a component type: the first one to claim the slot
// keeps it; a later one destroys its own object. The slot is a handle, so the next
// scene's instance can take it once the old one is gone. Slots belong to the current
// engine (EngineContext): another engine in the same program has slots of its own.
//
//   void OnCreated() override { if (!Instance<GameSystem>::Claim(*this, true)) return; ... }
#include "platform/engine/Engine.h"
#include "platform/engine/EngineContext.h"
#include "platform/engine/Ref.h"

namespace platform {

template <class T>
class Instance {
 public:
  static T* Get() { return Slot().Get(); }
  static bool Exists() { return Get() != nullptr; }

  // persistent: the object moves to the scene root and survives scene loads.
  static bool Claim(T& self, bool persistent = false) {
    T* current = Get();
    if (current && current != &self) {
      self.Owner().GetEngine().Destroy(self.Owner());
      return false;
    }
    Slot().Reset(&self);
    if (persistent) {
      if (self.GetTransform().Parent()) self.GetTransform().SetParent(nullptr, true);
      self.Owner().GetEngine().DontDestroyOnLoad(self.Owner());
    }
    return true;
  }
  // For an interface a component serves (T need not be a component): takes the slot when
  // it is free or already ours; nothing is moved or destroyed. False when another holds it.
  static bool Serve(T& self) {
    T* current = Get();
    if (current && current != &self) return false;
    Slot().Reset(&self);
    return true;
  }
  // For OnDestroyed: frees the slot only if it is still ours.
  static void Release(T& self) {
    if (Get() == &self) Slot().Reset();
  }
  static void ResetForTests() { Slot().Reset(); }

 private:
  static Ref<T>& Slot() { return EngineContext::Current().InstanceSlot<T>(); }
};

}  // namespace platform
