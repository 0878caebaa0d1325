#pragma once
// An ordered list of distinct elements for caches of server data: every element also
// carries the time of its last refresh and whether only part of its data is fetched, so
// a cache can ask whether an element is still fresh and complete. Expiry is lazy: time
// never removes or changes anything. A new element starts partial and fresh.
//
//   ExpirablePartialUniqueList<std::string> clans(serverClock, expirySeconds);
//   if (!clans.Contains(id)) clans.Add(id);
//   clans.SetAsUpdated(id);
//   clans.SetAsComplete(id);
//   bool valid = clans.Contains(id) && !clans.IsExpired(id) && clans.IsComplete(id);
//
// Membership is a linear search of the sequence, so keyed operations are linear in the
// count. Changing the list while iterating it invalidates the iterators. Not thread-safe.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "framework/kernel/collections/CollectionErrors.h"
#include "framework/kernel/collections/ITimeProvider.h"

namespace framework {

template <class T>
class IExpirableCollection {
 public:
  virtual ~IExpirableCollection() = default;
  virtual bool IsExpired(const T& element) const = 0;
  virtual float LastUpdateTime(const T& element) const = 0;
  virtual void SetAsUpdated(const T& element) = 0;
  virtual int32_t CalculateTimeToExpire(const T& element) const = 0;
};

template <class T>
class IPartialDataCollection {
 public:
  virtual ~IPartialDataCollection() = default;
  virtual bool IsComplete(const T& element) const = 0;
  virtual bool IsPartial(const T& element) const = 0;
  virtual void SetAsPartial(const T& element) = 0;
  virtual void SetAsComplete(const T& element) = 0;
};

template <class T, class Hash = std::hash<T>>
class ExpirablePartialUniqueList : public IExpirableCollection<T>, public IPartialDataCollection<T> {
 public:
  struct InfoNode {
    bool isPartial = true;
    int32_t lastUpdateTime = 0;
  };
  using const_iterator = typename std::vector<T>::const_iterator;

  // The clock must outlive the list.
  ExpirablePartialUniqueList(const ITimeProvider& timeProvider, int32_t expirationDuration)
      : _timeProvider(&timeProvider), _expirationDuration(expirationDuration) {}

  // Sequence.
  const T& operator[](size_t index) const { return _list.at(index); }
  // Replaces the element at index. The new element gets a fresh record (partial, now) and
  // the replaced one's record goes with it; writing an equal element keeps the record.
  void Set(size_t index, const T& element) {
    T& slot = _list.at(index);
    if (slot == element) {
      slot = element;
      return;
    }
    if (Contains(element)) throw DuplicateItemException(DuplicateMessage(element));
    _info.erase(slot);
    slot = element;
    _info[element] = Fresh();
  }
  int IndexOf(const T& element) const {
    auto found = std::find(_list.begin(), _list.end(), element);
    return found == _list.end() ? -1 : static_cast<int>(found - _list.begin());
  }
  void Add(const T& element) { Insert(_list.size(), element); }
  void Insert(size_t index, const T& element) {
    if (Contains(element)) throw DuplicateItemException(DuplicateMessage(element));
    if (index > _list.size()) throw std::out_of_range("index " + std::to_string(index) + " is out of range");
    _list.insert(_list.begin() + static_cast<std::ptrdiff_t>(index), element);
    _info[element] = Fresh();
  }
  bool Remove(const T& element) {
    const int index = IndexOf(element);
    if (index < 0) return false;
    RemoveAt(static_cast<size_t>(index));
    return true;
  }
  void RemoveAt(size_t index) {
    if (index >= _list.size()) throw std::out_of_range("index " + std::to_string(index) + " is out of range");
    _info.erase(_list[index]);
    _list.erase(_list.begin() + static_cast<std::ptrdiff_t>(index));
  }
  void Clear() {
    _list.clear();
    _info.clear();
  }
  bool Contains(const T& element) const { return IndexOf(element) >= 0; }
  size_t Count() const { return _list.size(); }
  bool IsReadOnly() const { return false; }
  void CopyTo(std::span<T> array, size_t arrayIndex) const {
    if (arrayIndex > array.size() || array.size() - arrayIndex < _list.size())
      throw std::out_of_range("the array has no room for " + std::to_string(_list.size()) + " elements");
    std::copy(_list.begin(), _list.end(), array.begin() + static_cast<std::ptrdiff_t>(arrayIndex));
  }
  const_iterator begin() const { return _list.begin(); }
  const_iterator end() const { return _list.end(); }

  // Freshness: each throws ItemNotFoundException for an element that is not present.
  int32_t CalculateTimeToExpire(const T& element) const override {
    const int64_t left = int64_t{Node(element).lastUpdateTime} + _expirationDuration - _timeProvider->Time();
    return static_cast<int32_t>(std::clamp<int64_t>(left, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
  }
  bool IsExpired(const T& element) const override { return CalculateTimeToExpire(element) <= 0; }
  float LastUpdateTime(const T& element) const override { return static_cast<float>(Node(element).lastUpdateTime); }
  void SetAsUpdated(const T& element) override { Node(element).lastUpdateTime = _timeProvider->Time(); }

  // Completeness: the same failure for an element that is not present.
  bool IsComplete(const T& element) const override { return !Node(element).isPartial; }
  bool IsPartial(const T& element) const override { return Node(element).isPartial; }
  void SetAsPartial(const T& element) override { Node(element).isPartial = true; }
  void SetAsComplete(const T& element) override { Node(element).isPartial = false; }

 private:
  InfoNode Fresh() const { return InfoNode{true, _timeProvider->Time()}; }
  static std::string DuplicateMessage(const T& element) {
    return "Element " + detail::ElementText(element) + " is already present in list.";
  }
  const InfoNode& Node(const T& element) const {
    if (!Contains(element))
      throw ItemNotFoundException("Element " + detail::ElementText(element) + " is not present in collection.");
    return _info.find(element)->second;
  }
  InfoNode& Node(const T& element) {
    return const_cast<InfoNode&>(static_cast<const ExpirablePartialUniqueList&>(*this).Node(element));
  }

  std::vector<T> _list;
  std::unordered_map<T, InfoNode, Hash> _info;
  const ITimeProvider* _timeProvider;
  int32_t _expirationDuration;
};

}  // namespace framework
