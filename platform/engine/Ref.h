#pragma once
// A handle to an object that may die first: it reads as null once the target is
// destroyed, and IsDestroyed() tells "destroyed" apart from "never set".
#include <type_traits>

#include "platform/core/Errors.h"
#include "platform/engine/Object.h"

namespace platform {

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Reset(target); }
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) {
    Reset(other.Get());
    if (!other.Get() && other.IsDestroyed()) _id = other.RawId();
  }

  void Reset(T* target = nullptr) {
    _ptr = target;
    _id = {};
    if (!target) return;
    const Object* base;
    if constexpr (std::is_base_of_v<Object, T>) base = static_cast<const Object*>(target);
    else base = dynamic_cast<const Object*>(target);
    if (!base) throw MisuseError("Ref to something that is not a scene object or component");
    _id = base->Id();
  }

  T* Get() const { return _ptr && ObjectTable::IsAlive(_id) ? _ptr : nullptr; }
  T* operator->() const {
    T* p = Get();
    if (!p) throw MisuseError(IsDestroyed() ? "access through a Ref to a destroyed object" : "access through an empty Ref");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }

  // Set once, and its target has since been destroyed.
  bool IsDestroyed() const { return _id.slot != 0 && !ObjectTable::IsAlive(_id); }
  bool IsSet() const { return _id.slot != 0; }
  ObjectId RawId() const { return _id; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.Get() == b.Get(); }
  friend bool operator==(const Ref& a, const T* b) { return a.Get() == b; }
  friend bool operator==(const Ref& a, std::nullptr_t) { return a.Get() == nullptr; }

 private:
  T* _ptr = nullptr;
  ObjectId _id;
};

}  // namespace platform
