#pragma once
// A scene component that keeps instances of one object template for reuse: it hands out
// the first free instance in list order (activated, where it was parked), grows by one
// instance whenever none is free and takes instances back deactivated, parked at
// pooledPosition under pooledParent. Every instance it creates is injected by the
// container it was injected with. Handing out and taking back allocate nothing once the
// pool has grown.
#include <cstdint>
#include <vector>

#include "platform/core/Math.h"
#include "platform/di/Injectable.h"
#include "platform/di/Lifecycle.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"
#include "platform/engine/Template.h"  // reads Ref fields from object paths
#include "platform/engine/Transform.h"

namespace framework {

class ObjectPool : public platform::Component,
                   public platform::di::IInjectable,
                   public platform::di::IInitializable,
                   public platform::di::IDisposable {
 public:
  struct PoolElement {
    platform::Ref<platform::SceneObject> SceneObject;
    bool IsUsed = false;
    static void Describe(platform::serial::Fields<PoolElement>& f);
    // Destroys the instance and clears IsUsed.
    void Dispose();
  };

  platform::Vec3 pooledPosition{0};
  int32_t initialElements = 0;
  bool reparentOnFree = true;
  platform::Ref<platform::Transform> pooledParent;
  platform::AssetRef<platform::Template> template_;
  std::vector<PoolElement> pooledElements;

  static void Describe(platform::serial::Fields<ObjectPool>& f);

  void Inject(platform::di::Container& container) override { _container = &container; }

  // Once: every listed element free and parked, then grown to initialElements.
  void Initialize() override;
  // Destroys every instance and empties the list; Initialize stays done.
  void Dispose() override;

  // A new parked, inactive instance, registered free; null (logged) without a template.
  platform::SceneObject* Expand();
  void Expand(int32_t amount);
  // An object registered twice gets two elements.
  bool Register(platform::SceneObject& obj);
  // Removes the first element holding obj and destroys obj; false when none does.
  bool Unregister(platform::SceneObject* obj);
  // The first free instance (a new one when none is free), marked used and activated.
  platform::SceneObject* Provide();
  // Marks obj free, parks it (with reparentOnFree) and deactivates it; false when the pool
  // does not hold it.
  bool Free(platform::SceneObject* obj);
  void FreeAll();

  bool IsInitialized() const { return _isInitialized; }

 private:
  PoolElement* Find(const platform::SceneObject* obj);
  void Park(platform::SceneObject& obj);

  platform::di::Container* _container = nullptr;
  bool _isInitialized = false;
  std::vector<platform::SceneObject*> _freeing;  // FreeAll's snapshot, kept for its capacity
};

}  // namespace framework
