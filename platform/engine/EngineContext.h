#pragma once
// What one engine owns that static accessors reach: the object table, the single-instance
// slots, the component registry, the random streams and the preferences store. An engine's
// context is current while the engine is, so two engines in one program never see each
// other's objects, instances, components, draws or preferences. With no engine current the
// process-wide ones answer (objects made outside any engine, a test without one).
#include <cstddef>
#include <memory>
#include <vector>

#include "platform/core/Random.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/engine/Object.h"
#include "platform/engine/Ref.h"

namespace platform {

class IPreferences;

namespace detail {
size_t NextInstanceIndex();
// A small number per type, for the context's table of instance slots.
template <class T>
size_t InstanceIndex() {
  static const size_t index = NextInstanceIndex();
  return index;
}
}  // namespace detail

class EngineContext {
 public:
  EngineContext();
  ~EngineContext();
  EngineContext(const EngineContext&) = delete;
  EngineContext& operator=(const EngineContext&) = delete;

  // The current engine's context, else the process's.
  static EngineContext& Current();
  // Installs the context's parts as the ones the static accessors reach (Instance,
  // ComponentRegistry, ObjectTable, Random, Preferences); null installs the process-wide
  // ones again.
  static void MakeCurrent(EngineContext* context);

  ComponentRegistry::Tables& Components() { return _components; }

  // The slot behind Instance<T>.
  template <class T>
  Ref<T>& InstanceSlot() {
    const size_t index = detail::InstanceIndex<T>();
    if (index >= _instances.size()) _instances.resize(index + 1);
    std::unique_ptr<SlotBase>& slot = _instances[index];
    if (!slot) slot = std::make_unique<SlotOf<T>>();
    return static_cast<SlotOf<T>&>(*slot).ref;
  }

 private:
  struct SlotBase {
    virtual ~SlotBase() = default;
  };
  template <class T>
  struct SlotOf final : SlotBase {
    Ref<T> ref;
  };

  ObjectTable _objects;
  ComponentRegistry::Tables _components;
  RandomSources _random;
  std::shared_ptr<IPreferences> _preferences;
  std::vector<std::unique_ptr<SlotBase>> _instances;
};

}  // namespace platform
