#pragma once
// A map from text keys that walks its entries in the order their keys were first added
// and finds a key in constant time, for data whose order is the sender's (records as a
// server lists them). Entries live in list nodes, so references and iterators stay valid
// until their own entry is erased, whatever else is added or removed.
//
//   OrderedMap<int> m;
//   m["b"] = 1; m["a"] = 2;           // walks b, a
//   m.insert_or_assign("b", 3);       // b keeps its place
#include <cstddef>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "platform/core/Errors.h"

namespace platform {

template <class V>
class OrderedMap {
 public:
  using key_type = std::string;
  using mapped_type = V;
  using value_type = std::pair<const std::string, V>;
  using size_type = std::size_t;
  using iterator = typename std::list<value_type>::iterator;
  using const_iterator = typename std::list<value_type>::const_iterator;

  OrderedMap() = default;
  OrderedMap(std::initializer_list<value_type> entries) {
    for (const auto& entry : entries) insert_or_assign(entry.first, entry.second);
  }
  OrderedMap(const OrderedMap& other) : _entries(other._entries) { Reindex(); }
  OrderedMap& operator=(const OrderedMap& other) {
    if (this != &other) {
      _entries = other._entries;
      Reindex();
    }
    return *this;
  }
  // Moving keeps the nodes, so the index still points at them.
  OrderedMap(OrderedMap&&) noexcept = default;
  OrderedMap& operator=(OrderedMap&&) noexcept = default;

  iterator begin() { return _entries.begin(); }
  iterator end() { return _entries.end(); }
  const_iterator begin() const { return _entries.begin(); }
  const_iterator end() const { return _entries.end(); }
  const_iterator cbegin() const { return _entries.cbegin(); }
  const_iterator cend() const { return _entries.cend(); }

  size_type size() const { return _entries.size(); }
  bool empty() const { return _entries.empty(); }

  iterator find(std::string_view key) {
    auto it = _index.find(key);
    return it == _index.end() ? _entries.end() : it->second;
  }
  const_iterator find(std::string_view key) const {
    auto it = _index.find(key);
    return it == _index.end() ? _entries.cend() : const_iterator(it->second);
  }
  bool contains(std::string_view key) const { return _index.find(key) != _index.end(); }
  size_type count(std::string_view key) const { return contains(key) ? 1 : 0; }

  // Misuse (throws MisuseError) when the key is absent.
  V& at(std::string_view key) {
    auto it = find(key);
    if (it == end()) throw MisuseError("OrderedMap: no entry '" + std::string(key) + "'");
    return it->second;
  }
  const V& at(std::string_view key) const {
    auto it = find(key);
    if (it == end()) throw MisuseError("OrderedMap: no entry '" + std::string(key) + "'");
    return it->second;
  }

  V& operator[](std::string_view key) { return try_emplace(std::string(key)).first->second; }

  // Adds at the end when the key is new; otherwise changes nothing.
  template <class... Args>
  std::pair<iterator, bool> try_emplace(std::string key, Args&&... args) {
    if (auto it = _index.find(key); it != _index.end()) return {it->second, false};
    _entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(std::move(key)),
                          std::forward_as_tuple(std::forward<Args>(args)...));
    auto last = std::prev(_entries.end());
    _index.emplace(std::string_view(last->first), last);
    return {last, true};
  }
  std::pair<iterator, bool> emplace(std::string key, V value) { return try_emplace(std::move(key), std::move(value)); }

  // Adds at the end, or replaces the value in its place.
  template <class M>
  std::pair<iterator, bool> insert_or_assign(std::string key, M&& value) {
    if (auto it = _index.find(key); it != _index.end()) {
      it->second->second = std::forward<M>(value);
      return {it->second, false};
    }
    return try_emplace(std::move(key), std::forward<M>(value));
  }

  size_type erase(std::string_view key) {
    auto it = _index.find(key);
    if (it == _index.end()) return 0;
    auto node = it->second;
    _index.erase(it);
    _entries.erase(node);
    return 1;
  }
  iterator erase(const_iterator position) {
    _index.erase(std::string_view(position->first));
    return _entries.erase(position);
  }

  void clear() {
    _index.clear();
    _entries.clear();
  }

  // Same entries in the same order.
  bool operator==(const OrderedMap& other) const { return _entries == other._entries; }

 private:
  void Reindex() {
    _index.clear();
    _index.reserve(_entries.size());
    for (auto it = _entries.begin(); it != _entries.end(); ++it) _index.emplace(std::string_view(it->first), it);
  }

  std::list<value_type> _entries;
  std::unordered_map<std::string_view, iterator> _index;  // views into the nodes' keys
};

// The values of an ordered map whose entries pass a filter, in the map's order, walked
// afresh by each loop. Its iterators share the filter, so they outlive the selection;
// they must not be used while entries are added or erased.
template <class V>
class OrderedMapSelection {
 public:
  using Map = OrderedMap<V>;
  using Filter = std::function<bool(const std::string& key, const V& value)>;

  class iterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = V;
    using difference_type = std::ptrdiff_t;
    using pointer = const V*;
    using reference = const V&;

    iterator() = default;
    iterator(typename Map::const_iterator at, typename Map::const_iterator end, std::shared_ptr<const Filter> filter)
        : _at(at), _end(end), _filter(std::move(filter)) {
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
      while (_at != _end && *_filter && !(*_filter)(_at->first, _at->second)) ++_at;
    }
    typename Map::const_iterator _at{}, _end{};
    std::shared_ptr<const Filter> _filter;
  };

  // No filter: every value.
  OrderedMapSelection(const Map& map, Filter filter)
      : _map(&map), _filter(std::make_shared<const Filter>(std::move(filter))) {}
  iterator begin() const { return iterator(_map->begin(), _map->end(), _filter); }
  iterator end() const { return iterator(_map->end(), _map->end(), _filter); }

 private:
  const Map* _map;
  std::shared_ptr<const Filter> _filter;
};

}  // namespace platform
