/*
 * Keeps a list of instances, each marked used or free. Provide marks the first free one used, or
 * has Expand append one from the template, and Free finds the element by object pointer and marks
 * it free again. Initialize, Register and Free share Park, which puts an object at its resting
 * place. Inject should come before anything that grows the pool, because Expand passes the stored
 * container on to each new instance.
 */
#include "framework/kernel/mvc/ObjectPool.h"

#include "framework/kernel/collections/PoolSupport.h"
#include "platform/core/Log.h"
#include "platform/engine/ResourceLoading.h"
#include "platform/serial/Serial.h"

namespace framework {

void ObjectPool::PoolElement::Describe(platform::serial::Fields<PoolElement>& f) {
  f("SceneObject", &PoolElement::SceneObject);
  f("IsUsed", &PoolElement::IsUsed);
}

void ObjectPool::PoolElement::Dispose() {
  if (platform::SceneObject* obj = SceneObject.Get()) platform::Destroy(*obj);
  SceneObject.Reset();
  IsUsed = false;
}

void ObjectPool::Describe(platform::serial::Fields<ObjectPool>& f) {
  f("pooledPosition", &ObjectPool::pooledPosition);
  f("initialElements", &ObjectPool::initialElements);
  f("reparentOnFree", &ObjectPool::reparentOnFree);
  f("pooledParent", &ObjectPool::pooledParent);
  f("template", &ObjectPool::template_);
  f("pooledElements", &ObjectPool::pooledElements);
}

void ObjectPool::Initialize() {
  if (_isInitialized) return;
  _isInitialized = true;
  for (PoolElement& element : pooledElements) {
    element.IsUsed = false;
    if (platform::SceneObject* obj = element.SceneObject.Get()) {
      obj->SetActive(false);
      Park(*obj);
    }
  }
  // Signed 64-bit arithmetic lets the difference go negative: 3 wanted with 1 listed grows by 2,
  // while 3 wanted with 5 listed gives -2 and adds nothing. The loop stops at the first failure,
  // so a missing template is logged once.
  for (auto missing = static_cast<int64_t>(initialElements) - static_cast<int64_t>(pooledElements.size());
       missing > 0; --missing)
    if (!Expand()) break;
}

void ObjectPool::Dispose() {
  for (PoolElement& element : pooledElements) element.Dispose();
  pooledElements.clear();
}

platform::SceneObject* ObjectPool::Expand() {
  if (!template_) {
    platform::Log::Error("#Pool# " + Owner().Path() + " has no template to grow from");
    return nullptr;
  }
  platform::SceneObject* obj = detail::InstantiateInjected(*template_, pooledParent.Get(), _container);
  if (!obj) return nullptr;
  obj->GetTransform().SetPosition(pooledPosition);
  obj->SetActive(false);
  pooledElements.push_back({platform::Ref<platform::SceneObject>(obj), false});
  return obj;
}

void ObjectPool::Expand(int32_t amount) {
  for (int32_t i = 0; i < amount; ++i) Expand();
}

bool ObjectPool::Register(platform::SceneObject& obj) {
  pooledElements.push_back({platform::Ref<platform::SceneObject>(&obj), false});
  Park(obj);
  obj.SetActive(false);
  return true;
}

bool ObjectPool::Unregister(platform::SceneObject* obj) {
  for (auto it = pooledElements.begin(); it != pooledElements.end(); ++it) {
    // The test of obj keeps a null argument from matching an element whose object is gone.
    if (obj && it->SceneObject.Get() == obj) {
      pooledElements.erase(it);
      platform::Destroy(*obj);
      return true;
    }
  }
  return false;
}

// Elements whose object no longer exists are passed over but stay in the list.
platform::SceneObject* ObjectPool::Provide() {
  PoolElement* found = nullptr;
  for (PoolElement& element : pooledElements)
    if (!element.IsUsed && element.SceneObject.Get()) {
      found = &element;
      break;
    }
  if (!found) {
    if (!Expand()) return nullptr;
    // Expand appends, so the new element is the last one. It is looked up only now because
    // appending may move the vector's storage.
    found = &pooledElements.back();
  }
  found->IsUsed = true;
  platform::SceneObject* obj = found->SceneObject.Get();
  obj->SetActive(true);
  return obj;
}

// Freeing an object that is already free parks it again and still returns true.
bool ObjectPool::Free(platform::SceneObject* obj) {
  PoolElement* element = Find(obj);
  if (!element) return false;
  element->IsUsed = false;
  if (reparentOnFree) Park(*obj);
  obj->SetActive(false);
  return true;
}

void ObjectPool::FreeAll() {
  _freeing.clear();
  // Looping over a copy stays valid even if deactivating an object leads to a change in
  // pooledElements. Entries of vanished objects are null, which Free answers with false.
  for (PoolElement& element : pooledElements) _freeing.push_back(element.SceneObject.Get());
  for (platform::SceneObject* obj : _freeing) Free(obj);
  _freeing.clear();
}

ObjectPool::PoolElement* ObjectPool::Find(const platform::SceneObject* obj) {
  // Without this check null would match an element whose object is gone, and Free would then
  // dereference it.
  if (!obj) return nullptr;
  for (PoolElement& element : pooledElements)
    if (element.SceneObject.Get() == obj) return &element;
  return nullptr;
}

void ObjectPool::Park(platform::SceneObject& obj) {
  platform::Transform& transform = obj.GetTransform();
  if (platform::Transform* parent = pooledParent.Get()) transform.SetParent(parent, true);
  // Set after the parent, so that reparenting cannot shift the final position. Without a
  // pooledParent the object keeps its current parent.
  transform.SetPosition(pooledPosition);
}

}  // namespace framework
