#pragma once
// Shared records by id, iterated in registration order with a hash index beside that
// order, so anything that walks the registry answers the same on every machine.
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace framework::morvane {

template <class T>
class OrderedRegistry {
 public:
  using Pointer = std::shared_ptr<T>;
  using Entry = std::pair<std::string, Pointer>;

  // Registers `record` under `id`; a record already registered there is replaced in its
  // place, so the order stays that of first registration.
  void Set(const std::string& id, Pointer record) {
    auto [it, added] = _index.try_emplace(id, _entries.size());
    if (added) _entries.emplace_back(id, std::move(record));
    else _entries[it->second].second = std::move(record);
  }

  // The record registered under `id`, or null.
  const Pointer& Find(const std::string& id) const {
    static const Pointer none;
    auto it = _index.find(id);
    return it == _index.end() ? none : _entries[it->second].second;
  }
  bool Contains(const std::string& id) const { return _index.find(id) != _index.end(); }

  void Clear() {
    _entries.clear();
    _index.clear();
  }

  std::size_t size() const { return _entries.size(); }
  bool empty() const { return _entries.empty(); }
  typename std::vector<Entry>::const_iterator begin() const { return _entries.begin(); }
  typename std::vector<Entry>::const_iterator end() const { return _entries.end(); }

 private:
  std::vector<Entry> _entries;
  std::unordered_map<std::string, std::size_t> _index;
};

}  // namespace framework::morvane
