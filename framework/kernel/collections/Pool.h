#pragma once
// A scene component that pools instances of one template by their component T: it hands
// out the first free instance in registration order, grows one instance at a time on
// demand, and takes instances back without destroying them. Free instances are parked,
// inactive, at `pooledPosition` under `pooledParent`. The container it is injected with
// creates and injects new instances.
#include <cstdint>
#include <vector>

#include "framework/kernel/collections/PoolSupport.h"
#include "platform/di/Container.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"
#include "platform/serial/Serial.h"

namespace framework {

template <class T>
class Pool : public platform::Component, public platform::di::IInjectable {
 public:
  struct PoolElement {
    platform::Ref<T> sceneObject;
    bool isUsed = false;
    static void Describe(platform::serial::Fields<PoolElement>& f) {
      f("sceneObject", &PoolElement::sceneObject);
      f("isUsed", &PoolElement::isUsed);
    }
  };

  platform::Vec3 pooledPosition{0};
  int32_t initialElements = 0;
  platform::Ref<platform::Transform> pooledParent;
  platform::AssetRef<platform::Template> template_;
  std::vector<PoolElement> pooledElements;  // may hold instances placed in the scene

  static void Describe(platform::serial::Fields<Pool>& f) {
    f("pooledPosition", &Pool::pooledPosition);
    f("initialElements", &Pool::initialElements);
    f("pooledParent", &Pool::pooledParent);
    f("template", &Pool::template_);
    f("pooledElements", &Pool::pooledElements);
  }

  void Inject(platform::di::Container& container) override { _injector = &container; }

  // Every record free and parked (still active), then grown to `initialElements`.
  virtual void Initialize() {
    for (PoolElement& element : pooledElements) {
      element.isUsed = false;
      if (T* instance = element.sceneObject.Get()) Park(*instance);
    }
    for (auto missing = static_cast<int64_t>(initialElements) - static_cast<int64_t>(pooledElements.size());
         missing > 0; --missing)
      Expand();
  }

  // The first free instance (a new one when none is free), used and active.
  T* Provide() {
    PoolElement* element = FindFree();
    if (!element) {
      if (!Expand()) return nullptr;
      element = &pooledElements.back();
    }
    element->isUsed = true;
    T* instance = element->sceneObject.Get();
    instance->Owner().SetActive(true);
    return instance;
  }

  // A new instance of the template, registered free; null, logged, without a template.
  T* Expand() {
    if (!template_) {
      platform::Log::Error("#Pool# " + Owner().Path() + " has no template to grow from");
      return nullptr;
    }
    platform::SceneObject* copy = detail::InstantiateInjected(*template_, nullptr, _injector);
    T* instance = copy ? copy->GetComponent<T>() : nullptr;
    if (!instance) {
      if (copy) platform::Log::Error("#Pool# the template " + template_.path + " has no component of the pooled type");
      return nullptr;
    }
    Register(instance);
    return instance;
  }
  void Expand(int32_t amount) {
    for (int32_t i = 0; i < amount; ++i) Expand();
  }

  bool Register(T* instance) {
    pooledElements.push_back({platform::Ref<T>(instance), false});
    Park(*instance);
    instance->Owner().SetActive(false);
    return true;
  }

  // Freeing twice parks it twice; an instance the pool does not hold answers false.
  bool Free(T* instance) {
    PoolElement* element = Find(instance);
    if (!element) return false;
    element->isUsed = false;
    instance->Owner().SetActive(false);
    Park(*instance);
    return true;
  }

  void FreeAll() {
    std::vector<T*> instances;
    instances.reserve(pooledElements.size());
    for (PoolElement& element : pooledElements) instances.push_back(element.sceneObject.Get());
    for (T* instance : instances) Free(instance);
  }

  // Removes the record and destroys the instance's object.
  bool Unregister(T* instance) {
    for (auto it = pooledElements.begin(); it != pooledElements.end(); ++it) {
      if (instance && it->sceneObject.Get() == instance) {
        pooledElements.erase(it);
        platform::Destroy(instance->Owner());
        return true;
      }
    }
    return false;
  }

  PoolElement* Find(const T* instance) {
    if (!instance) return nullptr;
    for (PoolElement& element : pooledElements)
      if (element.sceneObject.Get() == instance) return &element;
    return nullptr;
  }
  PoolElement* FindFree() {
    for (PoolElement& element : pooledElements)
      if (!element.isUsed && element.sceneObject.Get()) return &element;
    return nullptr;
  }

 private:
  void Park(T& instance) {
    platform::Transform& transform = instance.Owner().GetTransform();
    transform.SetPosition(pooledPosition);
    if (platform::Transform* parent = pooledParent.Get()) transform.SetParent(parent, true);
  }

  platform::di::Container* _injector = nullptr;
};

}  // namespace framework
