#pragma once
// A first-in-first-out queue that can also drop an element from its middle.
#include <cstddef>
#include <list>

#include "platform/core/Errors.h"

namespace framework {

template <class T>
class LinkedQueue {
 public:
  void Enqueue(T item) { list.push_back(std::move(item)); }
  // The front element, removed. Misuse (MisuseError) on an empty queue: callers test Count.
  T Dequeue() {
    if (list.empty()) throw platform::MisuseError("LinkedQueue: Dequeue on an empty queue");
    T front = std::move(list.front());
    list.pop_front();
    return front;
  }
  const T& Peek() const {
    if (list.empty()) throw platform::MisuseError("LinkedQueue: Peek on an empty queue");
    return list.front();
  }
  // Removes the first element equal to `item`; whether there was one.
  bool Remove(const T& item) {
    for (auto it = list.begin(); it != list.end(); ++it) {
      if (*it == item) {
        list.erase(it);
        return true;
      }
    }
    return false;
  }
  void Clear() { list.clear(); }
  std::size_t Count() const { return list.size(); }

  auto begin() const { return list.begin(); }
  auto end() const { return list.end(); }

 private:
  std::list<T> list;  // the front of the queue is the head
};

}  // namespace framework
