#pragma once
// A binary heap ordered by a comparison given at construction (negative: the first comes
// before the second). Slot 0 is unused; the heap holds slots 1..length, the children of
// slot i at 2i and 2i + 1. With (a, b) -> a - b it is a min-heap. Ties keep their place:
// a value that ties with its parent stays below it, and sinking prefers the left child.
//
// The array's size is a count of slots that grows by one when it is full, as callers
// see it; underneath the storage grows geometrically, so filling past the initial size
// stays amortised constant per element. Not thread-safe.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "framework/kernel/collections/CollectionErrors.h"

namespace framework {

template <class T>
class PriorityQueue {
 public:
  using CompareFunction = std::function<int32_t(const T&, const T&)>;

  // size: slots, room for size - 1 elements; at least one slot is kept.
  PriorityQueue(CompareFunction compareFunction, int32_t size)
      : queue(static_cast<size_t>(std::max<int32_t>(size, 1))), compareFunction(std::move(compareFunction)) {}

  int32_t length() const { return _length; }
  bool IsEmpty() const { return _length == 0; }
  // The number of slots, slot 0 included.
  size_t Size() const { return queue.size(); }

  PriorityQueue& Enqueue(T value) {
    Usable();
    if (static_cast<size_t>(_length) == queue.size() - 1) DuplicateQueueSize();
    int32_t p = ++_length;
    while (p >= 2 && compareFunction(value, queue[p / 2]) < 0) {
      queue[p] = std::move(queue[p / 2]);
      p /= 2;
    }
    queue[p] = std::move(value);
    return *this;
  }
  PriorityQueue& EnqueueArray(std::span<const T> values) {
    for (const T& v : values) Enqueue(v);
    return *this;
  }

  // The front element; the default value on an empty queue.
  T Peek() const { return _length > 0 ? queue[1] : T{}; }

  // Removes and answers the front element; the default value on an empty queue.
  T Dequeue() {
    if (_length == 0) return T{};
    T result = std::move(queue[1]);
    if (_length > 1) queue[1] = std::move(queue[_length]);
    --_length;
    Sink(1);
    return result;
  }

  PriorityQueue Clone() const { return *this; }

  // The elements front first; the queue itself does not change.
  std::vector<T> ToArray() const {
    PriorityQueue copy = Clone();
    std::vector<T> out;
    out.reserve(static_cast<size_t>(_length));
    while (!copy.IsEmpty()) out.push_back(copy.Dequeue());
    return out;
  }
  std::string ToString() const {
    std::string text = "[";
    bool first = true;
    for (const T& v : ToArray()) {
      if (!first) text += ",";
      text += detail::ElementText(v);
      first = false;
    }
    return text + "]";
  }

  // One slot more than the elements need: room for exactly one more.
  void DuplicateQueueSize() { queue.resize(static_cast<size_t>(_length) + 2); }

  void Clear() {
    std::fill(queue.begin(), queue.end(), T{});
    _length = 0;
  }
  // Drops the storage; the queue is unusable afterwards (Enqueue throws MisuseError).
  void Dispose() {
    queue.clear();
    queue.shrink_to_fit();
    _length = 0;
    _disposed = true;
  }

 private:
  void Usable() const {
    if (_disposed) throw platform::MisuseError("PriorityQueue: used after Dispose");
  }
  void Sink(int32_t p) {
    if (_length == 0) return;
    T x = std::move(queue[p]);
    while (2 * p <= _length) {
      int32_t c = 2 * p;
      if (c + 1 <= _length && compareFunction(queue[c + 1], queue[c]) < 0) ++c;
      if (compareFunction(queue[c], x) >= 0) break;
      queue[p] = std::move(queue[c]);
      p = c;
    }
    queue[p] = std::move(x);
  }

  std::vector<T> queue;
  int32_t _length = 0;
  CompareFunction compareFunction;
  bool _disposed = false;
};

}  // namespace framework
