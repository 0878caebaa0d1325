#pragma once
// The map type of authored data assets. Stored as two parallel lists,
// {"m_Keys": [...], "m_Values": [...]} (SerializableDictionarySerial.h reads and writes
// that form); at run time a map that walks its pairs in the order they were added and
// finds a key in constant time.
//
// A missing key and a repeated Add are misuse and throw; reading a broken asset is bad
// data and is reported where it is read.
#include <cstddef>
#include <functional>
#include <list>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/core/Errors.h"

namespace game {

template <class K, class V>
class SerializableDictionary {
 public:
  using value_type = std::pair<const K, V>;
  using const_iterator = typename std::list<value_type>::const_iterator;

  SerializableDictionary() = default;
  SerializableDictionary(const SerializableDictionary& other) { *this = other; }
  SerializableDictionary& operator=(const SerializableDictionary& other) {
    if (this == &other) return *this;
    Clear();
    for (const auto& [key, value] : other) Add(key, value);
    return *this;
  }
  // Moving keeps the list nodes, so the index still points at them.
  SerializableDictionary(SerializableDictionary&&) noexcept = default;
  SerializableDictionary& operator=(SerializableDictionary&&) noexcept = default;

  const_iterator begin() const { return _pairs.cbegin(); }
  const_iterator end() const { return _pairs.cend(); }

  std::size_t Count() const { return _pairs.size(); }
  bool IsReadOnly() const { return false; }
  bool ContainsKey(const K& key) const { return _index.find(key) != _index.end(); }
  bool Contains(const value_type& pair) const {
    const V* value = Find(key_of(pair));
    return value && *value == pair.second;
  }

  // Throws MisuseError when the key is absent.
  const V& operator[](const K& key) const {
    if (const V* value = Find(key)) return *value;
    throw platform::MisuseError("SerializableDictionary: key not found");
  }
  V& operator[](const K& key) {
    if (V* value = Find(key)) return *value;
    throw platform::MisuseError("SerializableDictionary: key not found");
  }
  // Adds the pair at the end, or replaces the value in its place.
  void Set(const K& key, V value) {
    if (V* known = Find(key)) *known = std::move(value);
    else Append(key, std::move(value));
  }
  // Throws MisuseError when the key is already present.
  void Add(const K& key, V value) {
    if (ContainsKey(key)) throw platform::MisuseError("SerializableDictionary: duplicate key");
    Append(key, std::move(value));
  }
  void Add(const value_type& pair) { Add(pair.first, pair.second); }
  bool TryGetValue(const K& key, V& out) const {
    const V* value = Find(key);
    if (value) out = *value;
    return value != nullptr;
  }
  const V* Find(const K& key) const {
    auto it = _index.find(key);
    return it == _index.end() ? nullptr : &it->second->second;
  }
  V* Find(const K& key) {
    auto it = _index.find(key);
    return it == _index.end() ? nullptr : &it->second->second;
  }
  bool Remove(const K& key) {
    auto it = _index.find(key);
    if (it == _index.end()) return false;
    _pairs.erase(it->second);
    _index.erase(it);
    return true;
  }
  // Removes the pair only when the key holds an equal value.
  bool Remove(const value_type& pair) { return Contains(pair) && Remove(pair.first); }
  void Clear() {
    _index.clear();
    _pairs.clear();
  }

  std::vector<K> Keys() const {
    std::vector<K> out;
    out.reserve(_pairs.size());
    for (const auto& pair : _pairs) out.push_back(pair.first);
    return out;
  }
  std::vector<V> Values() const {
    std::vector<V> out;
    out.reserve(_pairs.size());
    for (const auto& pair : _pairs) out.push_back(pair.second);
    return out;
  }
  // Writes the pairs into `out` from `index` on, growing it as needed.
  void CopyTo(std::vector<std::pair<K, V>>& out, std::size_t index) const {
    if (out.size() < index + _pairs.size()) out.resize(index + _pairs.size());
    for (const auto& pair : _pairs) out[index++] = {pair.first, pair.second};
  }
  // The first key, in order of addition, whose value equals `value`; throws MisuseError
  // when none does.
  const K& GetKeyByValue(const V& value) const {
    for (const auto& pair : _pairs)
      if (pair.second == value) return pair.first;
    throw platform::MisuseError("SerializableDictionary: no key holds that value");
  }

 private:
  static const K& key_of(const value_type& pair) { return pair.first; }
  void Append(const K& key, V value) {
    _pairs.emplace_back(key, std::move(value));
    _index.emplace(key, std::prev(_pairs.end()));
  }

  std::list<value_type> _pairs;
  std::unordered_map<K, typename std::list<value_type>::iterator> _index;
};

}  // namespace game
