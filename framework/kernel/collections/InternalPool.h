#pragma once
// A pool a component creates in code over a container transform: every instance lives
// under the container, free ones inactive. Instances are handed out lowest-first and the
// pool grows one instance at a time; Dispose destroys them all.
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/kernel/collections/IPool.h"
#include "framework/kernel/collections/PoolSupport.h"
#include "platform/di/Container.h"
#include "platform/di/EngineInjection.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"

namespace framework {

template <class T>
class InternalPool : public IPool<T> {
 public:
  struct PooledObject {
    platform::Ref<T> sceneObject;
    bool isUsed = false;
  };

  // Registers every T already under the container (the container itself and inactive
  // objects included, in hierarchy order), then grows to `initialSize`.
  InternalPool(std::shared_ptr<const platform::Template> templateAsset, platform::Transform& container,
               int32_t initialSize, platform::di::Container* injector)
      : _template(std::move(templateAsset)), _container(&container), _injector(injector) {
    std::vector<T*> present;
    container.Owner().template GetComponentsInChildren<T>(present, true);
    for (T* instance : present) Register(instance);
    for (auto missing = static_cast<int64_t>(initialSize) - static_cast<int64_t>(_pooledObjects.size()); missing > 0;
         --missing)
      Expand();
  }
  ~InternalPool() override = default;
  InternalPool(const InternalPool&) = delete;
  InternalPool& operator=(const InternalPool&) = delete;

  // The first free instance, active; a new one when none is free or the first free one
  // was destroyed.
  T* Spawn() override {
    PooledObject* record = nullptr;
    for (PooledObject& candidate : _pooledObjects) {
      if (!candidate.isUsed) {
        record = &candidate;
        break;
      }
    }
    if (!record || !Alive(record->sceneObject)) {
      if (!Expand()) return nullptr;
      record = &_pooledObjects.back();
    }
    record->isUsed = true;
    T* instance = record->sceneObject.Get();
    instance->Owner().SetActive(true);
    return instance;
  }

  // Ignored for an instance the pool does not hold or that was destroyed.
  void Despawn(T* instance) override {
    if (!instance) return;
    for (PooledObject& record : _pooledObjects) {
      if (record.sceneObject.Get() != instance || !Alive(record.sceneObject)) continue;
      record.isUsed = false;
      instance->Owner().GetTransform().SetParent(_container.Get(), true);
      instance->Owner().SetActive(false);
      return;
    }
  }

  virtual void Dispose() {
    for (PooledObject& record : _pooledObjects) {
      if (T* instance = record.sceneObject.Get()) {
        if (instance->Owner().ActiveSelf()) instance->Owner().SetActive(false);
        platform::Destroy(instance->Owner());
      }
    }
    _pooledObjects.clear();
  }

  std::size_t Size() const { return _pooledObjects.size(); }

  // A copy of the template under the container, registered free.
  T* Expand() {
    platform::Transform* container = _container.Get();
    if (!_template || !container) return nullptr;
    // Injected before its creation hooks, so it is not injected again when it is added.
    platform::SceneObject* copy = detail::InstantiateInjected(*_template, container, _injector);
    T* instance = copy ? copy->GetComponent<T>() : nullptr;
    if (!instance) return nullptr;
    Add(*instance);
    return instance;
  }

  // A free record for an instance made elsewhere: its whole object is injected and
  // deactivated.
  void Register(T* instance) {
    if (!instance) return;
    if (_injector) platform::di::EngineInjection::InjectTree(instance->Owner(), *_injector);
    Add(*instance);
  }

 private:
  void Add(T& instance) {
    instance.Owner().SetActive(false);
    _pooledObjects.push_back({platform::Ref<T>(&instance), false});
  }

  static bool Alive(const platform::Ref<T>& reference) {
    const T* instance = reference.Get();
    return instance && !instance->IsDestroyQueued();
  }

  std::shared_ptr<const platform::Template> _template;
  platform::Ref<platform::Transform> _container;
  std::vector<PooledObject> _pooledObjects;
  platform::di::Container* _injector;
};

}  // namespace framework
