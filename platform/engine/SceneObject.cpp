/*
 * Builds an object around its transform, attaches further components and finds objects by path.
 * Slot 0 of _components holds the transform that _transform points to, and both change together.
 * Activation and component lifecycle calls go to the engine.
 */
#include "platform/engine/SceneObject.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

namespace platform {

SceneObject::SceneObject(Engine& engine, std::string name) : _engine(&engine), _name(std::move(name)) {
  // Placed directly, as Attach replaces an existing transform and there is none yet.
  auto transform = std::make_unique<Transform>();
  transform->_owner = this;
  transform->_created = true;  // a transform has no lifecycle of its own
  _transform = transform.get();
  _components.push_back(std::move(transform));
}

SceneObject::~SceneObject() {
  // Children first, then components from last to first.
  _children.clear();
  while (!_components.empty()) _components.pop_back();
}

bool SceneObject::IsPersistent() const { return _scene && _scene->IsPersistentScene(); }

void SceneObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  _activeSelf = active;
  _engine->OnActiveSelfChanged(*this);
}

// Takes ownership and throws on null. On an inactive object, or while it is being built, the
// component is only stored.
Component& SceneObject::Attach(std::unique_ptr<Component> component) {
  if (!component) throw MisuseError("AddComponent with no component");
  Component& c = *component;
  c._owner = this;
  ++_componentsVersion;
  if (auto* t = dynamic_cast<Transform*>(&c)) {
    // A new transform type takes the place of the old one and keeps its pose.
    t->_localPosition = _transform->_localPosition;
    t->_localRotation = _transform->_localRotation;
    t->_localScale = _transform->_localScale;
    t->_created = true;
    // The old transform leaves the engine's lists before it is freed.
    _engine->DisableComponent(*_transform);
    _transform = t;
    _components[0] = std::move(component);
    t->MarkDirty();
    if (!_building && _activeInHierarchy) _engine->EnableComponent(*t);
    return c;
  }
  _components.push_back(std::move(component));
  if (!_building && _activeInHierarchy) {
    _engine->CreateComponent(c);
    // The flags are read after CreateComponent, so a component disabled or queued for destruction
    // by then is not enabled.
    if (c._enabled && _activeInHierarchy && !c._destroyQueued) _engine->EnableComponent(c);
  }
  return c;
}

// "Body/Arm" looks for Body among the direct children, then Arm among Body's. The first match wins
// at each level, and an empty path gives this object.
SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (auto& child : current->_children)
      if (child->_name == part) {
        next = child.get();
        break;
      }
    if (!next) return nullptr;
    current = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(current);
}

std::string SceneObject::Path() const {
  std::string path = _name;
  for (const SceneObject* p = _parent; p; p = p->_parent) path = p->_name + "/" + path;
  return path;
}

}  // namespace platform
