#pragma once
// Advances the animators, particle systems and audio sources that have something to do,
// once a frame in the engine's tween phase: after the frame hooks and routines have set
// parameters and started sounds, before the late-frame hooks read the results. Idle
// components are not on the list, so they cost nothing per frame.
#include <cstdint>
#include <vector>

#include "platform/engine/Engine.h"

namespace platform {

class MediaModule;

namespace detail {
// What the media module advances; the index is the item's place in the module's list.
class MediaTicked {
 public:
  virtual ~MediaTicked();
  virtual void Advance(float deltaTime, float unscaledDeltaTime) = 0;
  bool IsTicking() const { return _tickIndex >= 0; }

 protected:
  MediaTicked() = default;
  MediaTicked(const MediaTicked&) = delete;
  MediaTicked& operator=(const MediaTicked&) = delete;
  void StartTicking(Engine& engine);
  void StopTicking();
  MediaModule* Module() const { return _module; }

 private:
  friend class platform::MediaModule;
  MediaModule* _module = nullptr;
  int32_t _tickIndex = -1;
};
}  // namespace detail

// The components of an object copied into a list the module lends out, so a report can
// walk them while the receivers add, remove or destroy components.
class ComponentSnapshot {
 public:
  ComponentSnapshot(MediaModule* module, const SceneObject& object);
  ~ComponentSnapshot();
  ComponentSnapshot(const ComponentSnapshot&) = delete;
  ComponentSnapshot& operator=(const ComponentSnapshot&) = delete;
  size_t Size() const { return _list->size(); }
  Component* At(size_t i) const { return (*_list)[i].Get(); }

 private:
  MediaModule* _module;
  std::vector<Ref<Component>> _own;  // when the module's list is lent out already
  std::vector<Ref<Component>>* _list;
};

class MediaModule : public IEngineModule {
 public:
  int PhaseOrder() const override { return ModuleOrder::MEDIA; }
  // Room for a level's worth of playing media from the start.
  explicit MediaModule(Engine& engine) : _engine(&engine) { _items.reserve(256); }
  ~MediaModule() override;

  void OnTweens() override;
  // Components on the list now.
  size_t TickingCount() const { return _items.size() - _holes; }

 private:
  friend class detail::MediaTicked;
  friend class ComponentSnapshot;
  void Add(detail::MediaTicked& item);
  void Remove(detail::MediaTicked& item);
  void Compact();

  Engine* _engine;
  std::vector<detail::MediaTicked*> _items;
  size_t _holes = 0;
  bool _iterating = false;
  std::vector<Ref<Component>> _snapshot;
  bool _snapshotLent = false;
};

}  // namespace platform
