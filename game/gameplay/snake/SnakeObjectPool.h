#pragma once
// Instances of one template kept for reuse, so growth, bites and eliminations make no
// objects once the level has started. An instance is free while its object is switched
// off: a leftover that hides itself once eaten is back in its pool without telling it.
// SnakeObjectPools holds the level's shared pools, for what outlives the snake that
// made it.
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace platform {
class SceneObject;
class Template;
class Transform;
}  // namespace platform

namespace game {

class SnakeObjectPool {
 public:
  SnakeObjectPool() = default;
  // Instances are made and kept under parent (none: as roots).
  SnakeObjectPool(const platform::Template* objectTemplate, platform::Transform* parent);

  const platform::Template* Template() const { return _template; }
  // Makes count more instances, each switched off at once.
  void Grow(size_t count);
  // A free instance placed at the pose under the pool's parent and switched on; a new one
  // when none is free. Null without a template.
  platform::SceneObject* Take(const platform::Vec3& position, const platform::Quat& rotation);
  size_t Size() const { return _objects.size(); }
  size_t FreeCount() const;
  // Parents up to count free instances under parent and back, so that parent's list of
  // children keeps room for that many things parented there for a while.
  void MakeRoomUnder(platform::Transform& parent, size_t count);

 private:
  platform::SceneObject* Make(const platform::Vec3& position, const platform::Quat& rotation);

  const platform::Template* _template = nullptr;
  platform::Ref<platform::Transform> _parent;
  bool _hasParent = false;
  std::vector<platform::Ref<platform::SceneObject>> _objects;
  // Where the next search starts: instances come back roughly in the order they went.
  size_t _next = 0;
};

class SnakeObjectPools : public platform::Component {
 public:
  // The active scene's pools, made there at the first call.
  static SnakeObjectPools& Current();
  // The pool of that template's instances, kept as roots.
  SnakeObjectPool& For(const platform::Template& objectTemplate);

 protected:
  void OnCreated() override;
  void OnDestroyed() override;

 private:
  std::vector<std::unique_ptr<SnakeObjectPool>> _pools;
};

}  // namespace game
