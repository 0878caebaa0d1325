#pragma once
// The registry of the run-time entities of one kind, by id, with the entities whose
// references to other entities or definitions are not resolved yet.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/OrderedMap.h"

namespace framework {

// The registered entities in registration order that pass a filter, walked afresh by
// each loop. Must not be walked while entities are registered or unregistered.
template <class T>
class WarehouseSelection : public platform::OrderedMapSelection<std::shared_ptr<T>> {
 public:
  using Map = platform::OrderedMap<std::shared_ptr<T>>;
  using Filter = std::function<bool(const T&)>;

  // No filter: every entity.
  WarehouseSelection(const Map& map, Filter filter)
      : platform::OrderedMapSelection<std::shared_ptr<T>>(
            map, [filter = std::move(filter)](const std::string&, const std::shared_ptr<T>& model) {
              return model && (!filter || filter(*model));
            }) {}
};

template <class T>
class IWarehouse {
 public:
  using Pointer = std::shared_ptr<T>;

  virtual ~IWarehouse() = default;
  virtual void Register(const std::string& id, Pointer model) = 0;
  virtual void Unregister(const std::string& id) = 0;
  virtual bool RegisterAndResolve(const std::string& id, Pointer model) = 0;
  virtual Pointer Find(const std::string& id) const = 0;
  virtual WarehouseSelection<T> Find(typename WarehouseSelection<T>::Filter filter) const = 0;
  virtual void Clear() = 0;
  virtual bool ResolveReferences(const std::string& id) = 0;
  // Whether the entity's references are resolved now; nothing else changes.
  virtual bool ResolveReferences(const Pointer& model) = 0;
  virtual bool ResolveAllReferences() = 0;
  virtual bool ResolvePending() = 0;
  virtual bool ResolveFailed() = 0;
  // Every registered entity, in registration order.
  virtual WarehouseSelection<T> All() const = 0;
  // Calls visit with every registered entity, in registration order, allocating nothing
  // (for per-frame code). The registry must not change meanwhile.
  virtual void Visit(const std::function<void(const Pointer&)>& visit) const = 0;
};

}  // namespace framework
