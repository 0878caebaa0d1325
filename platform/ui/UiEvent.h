#pragma once
// An event of the UI (a button's click, a toggle's value): listeners run in the order
// they were added. A listener added while the event runs is first called the next time;
// one removed while it runs is skipped from then on. Calls bound by content (`binding`)
// run first, then the listeners added by code; RemoveAllListeners leaves the bound ones.
#include <deque>
#include <functional>
#include <utility>

#include "platform/core/Errors.h"
#include "platform/engine/EventBinding.h"

namespace platform::ui {

template <class... Args>
class UiEvent {
 public:
  using Listener = std::function<void(Args...)>;

  EventBinding binding;

  UiEvent() = default;
  UiEvent(const UiEvent&) = delete;
  UiEvent& operator=(const UiEvent&) = delete;

  // Returns an id for RemoveListener.
  int AddListener(Listener listener) {
    if (!listener) throw MisuseError("UiEvent::AddListener with an empty listener");
    const int id = _nextId++;
    _listeners.push_back({id, std::move(listener)});
    return id;
  }
  void RemoveListener(int id) {
    for (Entry& e : _listeners)
      if (e.id == id && id != 0) {
        e.id = 0;
        ++_holes;
        break;
      }
    Compact();
  }
  void RemoveAllListeners() {
    for (Entry& e : _listeners)
      if (e.id != 0) {
        e.id = 0;
        ++_holes;
      }
    Compact();
  }
  size_t ListenerCount() const { return _listeners.size() - _holes; }

  void Invoke(Args... args) {
    if (!binding.Empty()) binding.Invoke();
    ++_invoking;
    // A deque keeps the running listener in place when another one is added.
    const size_t n = _listeners.size();
    for (size_t i = 0; i < n; ++i)
      if (_listeners[i].id != 0) _listeners[i].fn(args...);
    --_invoking;
    Compact();
  }

 private:
  struct Entry {
    int id;
    Listener fn;
  };
  void Compact() {
    if (_invoking > 0 || _holes == 0) return;
    std::erase_if(_listeners, [](const Entry& e) { return e.id == 0; });
    _holes = 0;
  }

  std::deque<Entry> _listeners;
  size_t _holes = 0;
  int _invoking = 0;
  int _nextId = 1;
};

}  // namespace platform::ui
