/*
 * Keeps the list of components that want advancing and walks it once a frame. An item stores its
 * own index, so leaving takes a single write of null, and Compact later closes the gaps and
 * rewrites the indices. A second, reusable list is lent to one ComponentSnapshot at a time; a
 * nested snapshot falls back to its own.
 */
#include "platform/media/MediaModule.h"

namespace platform {
namespace detail {

MediaTicked::~MediaTicked() { StopTicking(); }

void MediaTicked::StartTicking(Engine& engine) {
  if (_tickIndex >= 0) return;
  engine.Module<MediaModule>().Add(*this);
}

void MediaTicked::StopTicking() {
  if (_tickIndex >= 0 && _module) _module->Remove(*this);
}

}  // namespace detail

ComponentSnapshot::ComponentSnapshot(MediaModule* module, const SceneObject& object)
    : _module(module && !module->_snapshotLent ? module : nullptr),
      _list(_module ? &_module->_snapshot : &_own) {
  if (_module) _module->_snapshotLent = true;
  _list->clear();
  for (auto& c : object.Components()) _list->emplace_back(c.get());
}

ComponentSnapshot::~ComponentSnapshot() {
  _list->clear();
  if (_module) _module->_snapshotLent = false;
}

MediaModule::~MediaModule() {
  // An item may outlive the module; resetting both fields makes its later StopTicking do nothing.
  for (detail::MediaTicked* item : _items)
    if (item) {
      item->_tickIndex = -1;
      item->_module = nullptr;
    }
}

void MediaModule::Add(detail::MediaTicked& item) {
  // Compacting in mid-walk would shift items past the walk's index, so it waits. Of 10 slots, 6
  // holes trigger it and 5 do not.
  if (!_iterating && _holes > _items.size() / 2) Compact();
  item._module = this;
  item._tickIndex = static_cast<int32_t>(_items.size());
  _items.push_back(&item);
}

// Leaves a hole so removal during the walk is safe; holes close after the walk.
void MediaModule::Remove(detail::MediaTicked& item) {
  _items[static_cast<size_t>(item._tickIndex)] = nullptr;
  item._tickIndex = -1;
  ++_holes;
}

void MediaModule::Compact() {
  if (_holes == 0) return;
  size_t out = 0;
  for (detail::MediaTicked* item : _items) {
    if (!item) continue;
    item->_tickIndex = static_cast<int32_t>(out);
    _items[out++] = item;
  }
  _items.resize(out);
  _holes = 0;
}

void MediaModule::OnTweens() {
  const TimeState& t = _engine->GetTimeState();
  Compact();
  _iterating = true;
  // Items added during the walk start on the next frame.
  for (size_t i = 0, n = _items.size(); i < n; ++i)
    if (detail::MediaTicked* item = _items[i]) item->Advance(t.deltaTime, t.unscaledDeltaTime);
  _iterating = false;
  Compact();
}

}  // namespace platform
