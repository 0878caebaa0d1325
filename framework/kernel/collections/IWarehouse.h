#pragma once
// The registry of the run-time entities of one kind, by id, with the entities whose
// references to other entities or definitions are not resolved yet.
#include <cstddef>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "platform/core/OrderedMap.h"

namespace framework {

// The registered entities in registration order that pass a filter, walked afresh by
// each loop. Must not be walked while entities are registered or unregistered.
template <class T>
class WarehouseSelection {
 public:
  using Map = platform::OrderedMap<std::shared_ptr<T>>;
  using Filter = std::function<bool(const T&)>;

  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = std::shared_ptr<T>;
    using difference_type = std::ptrdiff_t;
    using pointer = const value_type*;
    using reference = const value_type&;

    iterator() = default;
    iterator(typename Map::const_iterator at, typename Map::const_iterator end, const Filter* filter)
        : _at(at), _end(end), _filter(filter) {
      Skip();
    }
    reference operator*() const { return _at->second; }
    pointer operator->() const { return &_at->second; }
    iterator& operator++() {
      ++_at;
      Skip();
      return *this;
    }
    iterator operator++(int) {
      iterator before = *this;
      ++*this;
      return before;
    }
    bool operator==(const iterator& other) const { return _at == other._at; }

   private:
    void Skip() {
      while (_at != _end && (!_at->second || (*_filter && !(*_filter)(*_at->second)))) ++_at;
    }
    typename Map::const_iterator _at{}, _end{};
    const Filter* _filter = nullptr;
  };

  WarehouseSelection(const Map& map, Filter filter) : _map(&map), _filter(std::move(filter)) {}
  iterator begin() const { return iterator(_map->begin(), _map->end(), &_filter); }
  iterator end() const { return iterator(_map->end(), _map->end(), &_filter); }

 private:
  const Map* _map;
  Filter _filter;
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
};

}  // namespace framework
