/*
 * Hands out instances of a template, taking each object's own active flag as the record of whether
 * it is free. Stock is made ahead by growing; taking searches for a switched-off instance and
 * makes a new one when the search fails. A scene-wide component keeps one such pool per template,
 * made at the first request for it.
 */
#include "game/gameplay/snake/SnakeObjectPool.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Instance.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"
#include "platform/engine/Transform.h"

namespace game {

SnakeObjectPool::SnakeObjectPool(const platform::Template* objectTemplate, platform::Transform* parent)
    : _template(objectTemplate), _parent(parent), _hasParent(parent != nullptr) {}

platform::SceneObject* SnakeObjectPool::Make(const platform::Vec3& position, const platform::Quat& rotation) {
  // A parent that has been destroyed reads as null, just like no parent at all. The flag tells
  // them apart, so a pool whose parent is gone makes nothing instead of making roots.
  if (!_template || (_hasParent && !_parent)) return nullptr;
  platform::SceneObject* o = platform::Instantiate(*_template, position, rotation, _parent.Get());
  if (o) _objects.emplace_back(o);
  return o;
}

void SnakeObjectPool::Grow(size_t count) {
  _objects.reserve(_objects.size() + count);
  const platform::Transform* parent = _parent.Get();
  const platform::Vec3 at = parent ? parent->Position() : platform::Vec3(0);
  // Marks where the new instances begin, so those already in use are not switched off.
  const size_t first = _objects.size();
  for (size_t i = 0; i < count; ++i) Make(at, platform::Quat(1, 0, 0, 0));
  // Switched off only once all are made: the lists they join when in use (the physics
  // world's, their body's, their parent's children) have room for all of them.
  for (size_t i = first; i < _objects.size(); ++i)
    if (platform::SceneObject* o = _objects[i].Get()) o->SetActive(false);
}

size_t SnakeObjectPool::FreeCount() const {
  size_t n = 0;
  for (const auto& o : _objects)
    if (o && !o->ActiveSelf()) ++n;
  return n;
}

// All are lent before any goes back, since moving them one by one would make room for just one
// child. With fewer free instances than count, less room is made.
void SnakeObjectPool::MakeRoomUnder(platform::Transform& parent, size_t count) {
  size_t lent = 0;
  for (const auto& ref : _objects) {
    if (lent == count) break;
    platform::SceneObject* o = ref.Get();
    if (!o || o->ActiveSelf()) continue;
    ++lent;
    o->GetTransform().SetParent(&parent, false);
  }
  for (const auto& ref : _objects)
    if (platform::SceneObject* o = ref.Get(); o && !o->ActiveSelf() && o->GetTransform().Parent() != _parent.Get())
      o->GetTransform().SetParent(_parent.Get(), false);
}

platform::SceneObject* SnakeObjectPool::Take(const platform::Vec3& position, const platform::Quat& rotation) {
  const size_t n = _objects.size();
  for (size_t k = 0; k < n; ++k) {
    // The search wraps round: with 4 objects and _next at 4, it begins at index 0.
    const size_t i = (_next + k) % n;
    platform::SceneObject* o = _objects[i].Get();
    // An object waiting to be destroyed may be switched off too, but would vanish soon after being
    // handed out.
    if (!o || o->ActiveSelf() || o->IsDestroyQueued()) continue;
    _next = i + 1;
    platform::Transform& t = o->GetTransform();
    // A segment may have been parked under another snake that had adopted it.
    if (t.Parent() != _parent.Get()) t.SetParent(_parent.Get(), false);
    // The pose is set before switching on, so the object does not become active at its old place.
    t.SetPositionAndRotation(position, rotation);
    o->SetActive(true);
    return o;
  }
  // Dead references are swept only when no free instance was found. The sweep shifts indices, so
  // the search start is reset as well.
  std::erase_if(_objects, [](const platform::Ref<platform::SceneObject>& o) { return !o; });
  _next = 0;
  return Make(position, rotation);
}

SnakeObjectPools& SnakeObjectPools::Current() {
  if (SnakeObjectPools* pools = platform::Instance<SnakeObjectPools>::Get()) return *pools;
  return platform::Engine::Get().CreateObject("SnakeObjectPools").AddComponent<SnakeObjectPools>();
}

void SnakeObjectPools::OnCreated() {
  // Scene-bound: its instances go with the level.
  platform::Instance<SnakeObjectPools>::Claim(*this, false);
}

void SnakeObjectPools::OnDestroyed() { platform::Instance<SnakeObjectPools>::Release(*this); }

// Templates are matched by address, so the template must outlive its pool. Pools are held by
// pointer, which keeps returned references valid when the list grows.
SnakeObjectPool& SnakeObjectPools::For(const platform::Template& objectTemplate) {
  for (const auto& pool : _pools)
    if (pool->Template() == &objectTemplate) return *pool;
  return *_pools.emplace_back(std::make_unique<SnakeObjectPool>(&objectTemplate, nullptr));
}

}  // namespace game
