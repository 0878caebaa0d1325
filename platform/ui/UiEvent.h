#pragma once
// An event of the UI (a button's click, a toggle's value): listeners run in the order
// they were added, each until its connection ends. A listener added while the event runs
// is first called the next time; one removed while it runs is skipped from then on. Calls
// bound by content (`binding`) run first, then the listeners added by code;
// RemoveAllListeners leaves the bound ones.
#include <functional>
#include <utility>

#include "platform/core/ListenerList.h"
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

  Connection AddListener(Listener listener) { return _listeners.Add(std::move(listener)); }
  // Ends every listener's connection.
  void RemoveAllListeners() { _listeners.Clear(); }
  size_t ListenerCount() const { return _listeners.Count(); }

  void Invoke(Args... args) {
    if (!binding.Empty()) binding.Invoke();
    _listeners.Invoke(args...);
  }

 private:
  ListenerList<Args...> _listeners;
};

}  // namespace platform::ui
