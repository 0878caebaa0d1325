#pragma once
// The module's pool of scene objects made from one template under one container (apart
// from the framework's component pools). It adopts the matching elements already under
// the container (the container itself and inactive objects included), grows by one
// instantiation at a time, has every element injected, and hands out the first free
// element in the order it registered them. Spawned elements stay where they are among
// the container's children.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/core/Log.h"
#include "platform/di/Container.h"
#include "platform/di/EngineInjection.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"

namespace modules::ui {

// Anything that can live in a pool.
class IPoolElement {
 public:
  virtual ~IPoolElement() = default;
  virtual platform::SceneObject& SceneObject() const = 0;
};

template <class T>
class IPool {
 public:
  virtual ~IPool() = default;
  virtual T Spawn() = 0;
  virtual void Despawn(T element) = 0;
};

// PoolElement: a component type that is an IPoolElement.
template <class PoolElement>
class Pool : public IPool<PoolElement*> {
 public:
  struct PooledObject {
    platform::Ref<PoolElement> poolElement;
    bool isUsed = false;
  };

  // injector may be none (nothing is injected).
  Pool(std::shared_ptr<const platform::Template> elementTemplate, platform::Transform& container, int initialSize,
       platform::di::Container* injector)
      : _template(std::move(elementTemplate)), _container(&container), _injector(injector) {
    _pooledObjects.reserve(static_cast<size_t>(std::max(0, initialSize)));
    std::vector<PoolElement*> found;
    container.Owner().GetComponentsInChildren(found, true);
    for (PoolElement* element : found) Register(*element);
    while (_pooledObjects.size() < static_cast<size_t>(std::max(0, initialSize)))
      if (!Grow()) break;
  }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // Never none but for a template without the element (a set-up error, logged).
  PoolElement* Spawn() override {
    PooledObject* free = nullptr;
    for (PooledObject& record : _pooledObjects)
      if (!record.isUsed) {
        free = &record;
        break;
      }
    if (!free || !free->poolElement) free = Grow();
    if (!free) return nullptr;
    free->isUsed = true;
    PoolElement* element = free->poolElement.Get();
    element->SceneObject().SetActive(true);
    return element;
  }

  // An element the pool does not know is ignored.
  void Despawn(PoolElement* element) override {
    for (PooledObject& record : _pooledObjects) {
      if (record.poolElement.Get() != element) continue;
      if (!element) return;
      record.isUsed = false;
      platform::SceneObject& o = element->SceneObject();
      if (platform::Transform* container = _container.Get(); container && o.GetTransform().Parent() != container)
        o.GetTransform().SetParent(container, true);
      o.SetActive(false);
      return;
    }
  }

  // Destroys every element, adopted ones too.
  void Dispose() {
    for (PooledObject& record : _pooledObjects) {
      PoolElement* element = record.poolElement.Get();
      if (!element) continue;
      platform::SceneObject& o = element->SceneObject();
      if (o.ActiveSelf()) o.SetActive(false);
      o.GetTransform().SetParent(nullptr, true);
      platform::Destroy(o);
    }
    _pooledObjects.clear();
  }

  size_t Size() const { return _pooledObjects.size(); }
  const std::vector<PooledObject>& PooledObjects() const { return _pooledObjects; }

 private:
  PooledObject& Register(PoolElement& element) {
    platform::SceneObject& o = element.SceneObject();
    if (_injector) platform::di::EngineInjection::InjectTree(o, *_injector);
    o.SetActive(false);
    _pooledObjects.push_back({platform::Ref<PoolElement>(&element), false});
    return _pooledObjects.back();
  }

  PooledObject* Grow() {
    platform::Transform* container = _container.Get();
    if (!_template || !container) {
      platform::Log::Error("#UI# Pool: no template or container to grow from");
      return nullptr;
    }
    platform::SceneObject* made = platform::Instantiate(*_template, container);
    PoolElement* element = made ? made->GetComponent<PoolElement>() : nullptr;
    if (!element) {
      platform::Log::Error("#UI# Pool: the template '" + _template->Path() + "' has no element of the pooled kind");
      if (made) platform::Destroy(*made);
      return nullptr;
    }
    return &Register(*element);
  }

  std::shared_ptr<const platform::Template> _template;
  platform::Ref<platform::Transform> _container;
  std::vector<PooledObject> _pooledObjects;
  platform::di::Container* _injector;  // the scene's container, which outlives its components
};

}  // namespace modules::ui
