#pragma once
// A named object in a scene: tag, layer, active flag, a transform (always its first
// component), children and components. The scene owns its root objects; an object owns
// its children and its components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/Errors.h"
#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"

namespace platform {
namespace detail {
// One address per type, for lookups keyed by type without run-time type information
// (writable, so that no linker folds two of them into one).
template <class T>
inline char TYPE_KEY = 0;
}  // namespace detail

class Scene;
class Engine;

class SceneObject : public Object {
 public:
  ~SceneObject() override;

  const std::string& Name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }
  const std::string& Tag() const { return _tag; }
  void SetTag(std::string tag) { _tag = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return _tag == tag; }
  int Layer() const { return _layer; }
  void SetLayer(int layer) { _layer = layer; }

  bool ActiveSelf() const { return _activeSelf; }
  bool ActiveInHierarchy() const { return _activeInHierarchy; }
  void SetActive(bool active);

  Transform& GetTransform() const { return *_transform; }
  Scene* GetScene() const { return _scene; }
  Engine& GetEngine() const { return *_engine; }
  SceneObject* Parent() const { return _parent; }
  const std::vector<std::unique_ptr<SceneObject>>& Children() const { return _children; }
  // Room for this many children, so objects parented here for a while later (food on its
  // way into a mouth) add none.
  void ReserveChildren(size_t count) { _children.reserve(count); }
  const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }
  // Counts every change of the list of components, so caches of it can tell it changed.
  uint32_t ComponentsVersion() const { return _componentsVersion; }

  // Destroy was asked for; the object stays readable until the end of the frame.
  bool IsDestroyQueued() const { return _destroyQueued; }
  bool IsPersistent() const;

  // Adds a component; its creation hooks run now when the object is active (for an
  // inactive object, at its first activation). A transform type replaces the transform.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>);
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *owned;
    Attach(std::move(owned));
    return ref;
  }
  Component& AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

  // Remembered per type until the object's components change, so that game code asking
  // each frame (a contact's other side, a parent's system) casts only once.
  template <class T>
  T* GetComponent() const {
    const void* type = &detail::TYPE_KEY<T>;
    Lookup& l = _lookups[reinterpret_cast<uintptr_t>(type) % LOOKUPS];
    if (l.type == type && l.version == _componentsVersion) return static_cast<T*>(l.found);
    T* found = nullptr;
    for (auto& c : _components)
      if ((found = dynamic_cast<T*>(c.get()))) break;
    l = {type, found, _componentsVersion};
    return found;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (auto& c : _components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (auto& child : _children)
      if (auto* t = child->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !_activeInHierarchy) return;
    GetComponents<T>(out);
    for (auto& child : _children) child->GetComponentsInChildren<T>(out, includeInactive);
  }
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const SceneObject* o = this; o; o = o->_parent) {
      if (!includeInactive && !o->_activeInHierarchy) continue;
      if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }

  // Child by name path ("A/B"); nullptr when absent.
  SceneObject* FindChild(std::string_view path) const;
  // Path from the root of its tree, "Root/A/B".
  std::string Path() const;

 private:
  friend class Engine;
  friend class Transform;
  friend class Scene;
  friend class Component;

  SceneObject(Engine& engine, std::string name);
  Component& Attach(std::unique_ptr<Component> component);
  void UpdateActiveInHierarchy(bool parentActive, std::vector<SceneObject*>* activated);

  Engine* _engine;
  Scene* _scene = nullptr;
  SceneObject* _parent = nullptr;
  std::string _name;
  std::string _tag = "Untagged";
  int _layer = 0;
  bool _activeSelf = true;
  bool _activeInHierarchy = false;  // becomes true when the object enters a scene
  bool _destroyQueued = false;
  bool _building = false;  // creation hooks are held back while a template is built
  Transform* _transform = nullptr;
  uint32_t _componentsVersion = 0;
  std::vector<std::unique_ptr<Component>> _components;
  struct Lookup {
    const void* type = nullptr;
    void* found = nullptr;  // a T* of that type, or none
    uint32_t version = 0;   // of the components when it was found
  };
  static constexpr size_t LOOKUPS = 2;
  mutable Lookup _lookups[LOOKUPS];
  std::vector<std::unique_ptr<SceneObject>> _children;
};

template <class T>
T* Component::GetComponent() const {
  return _owner->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return _owner->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return _owner->GetComponentInChildren<T>(includeInactive);
}

}  // namespace platform
