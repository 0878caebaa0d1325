#pragma once
// Lists whose entries are ended by the Connection that adding one hands out.
//
// ConnectionList<T> keeps items (listener interfaces, callbacks) in the order they were
// added. An item added while the list is being walked is first visited the next time; one
// removed meanwhile is not visited again. The list may be destroyed from inside a walk.
// Walking allocates nothing; the first Add makes the shared state, so an unheard list costs
// nothing. ListenerList<Args...> is the list of callbacks with Invoke.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/Connection.h"
#include "platform/core/Errors.h"

namespace platform {

template <class T>
class ConnectionList {
 public:
  ConnectionList() = default;
  ~ConnectionList() {
    if (_state) _state->Clear();
  }
  ConnectionList(const ConnectionList&) = delete;
  ConnectionList& operator=(const ConnectionList&) = delete;

  // Throws MisuseError for an empty item (a null pointer or an empty function).
  Connection Add(T item) {
    if (!item) throw MisuseError("a listener list was given an empty listener");
    if (!_state) _state = std::make_shared<State>();
    const std::uint64_t id = _state->nextId++;
    _state->entries.push_back({id, std::move(item)});
    return Connection(_state, id);
  }

  template <class Fn>
  void ForEach(Fn&& fn) {
    Walk(fn, false);
  }
  // As ForEach, but a walk started from inside an item (a change told while the last one
  // is told) tells everyone itself, and this walk stops there: the last thing every item
  // hears is the latest.
  template <class Fn>
  void ForEachLatest(Fn&& fn) {
    Walk(fn, true);
  }

  // Ends every item's connection.
  void Clear() {
    if (_state) _state->Clear();
  }
  size_t Count() const { return _state ? _state->entries.size() - _state->holes : 0; }
  bool Empty() const { return Count() == 0; }

 private:
  struct Entry {
    std::uint64_t id;  // 0 once removed
    T item;
  };
  struct State final : detail::ConnectionSource {
    void Disconnect(std::uint64_t id) override {
      if (id == 0) return;
      for (Entry& e : entries)
        if (e.id == id) {
          e.id = 0;
          ++holes;
          Compact();
          return;
        }
    }
    bool IsConnected(std::uint64_t id) const override {
      for (const Entry& e : entries)
        if (e.id == id && id != 0) return true;
      return false;
    }
    void Clear() {
      for (Entry& e : entries)
        if (e.id != 0) {
          e.id = 0;
          ++holes;
        }
      Compact();
    }
    // A removed item is destroyed outside the container, one at a time: its destructor may
    // end another connection of this list (a callback that owns one), which then only marks.
    void Compact() {
      if (walking > 0 || compacting) return;
      compacting = true;
      while (holes > 0) {
        size_t i = 0;
        while (entries[i].id != 0) ++i;
        [[maybe_unused]] T dead = std::move(entries[i].item);
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        --holes;
      }
      compacting = false;
    }

    std::deque<Entry> entries;
    size_t holes = 0;
    int walking = 0;
    bool compacting = false;
    std::uint64_t walks = 0;
    std::uint64_t nextId = 1;
  };

  template <class Fn>
  void Walk(Fn& fn, bool stopWhenNewer) {
    if (!_state || _state->entries.empty()) return;
    std::shared_ptr<State> state = _state;  // alive while an item destroys our owner
    const std::uint64_t walk = ++state->walks;
    ++state->walking;
    // A deque keeps the visited entry in place when another one is added.
    const size_t n = state->entries.size();
    for (size_t i = 0; i < n && !(stopWhenNewer && state->walks != walk); ++i)
      if (state->entries[i].id != 0) fn(state->entries[i].item);
    --state->walking;
    state->Compact();
  }

  std::shared_ptr<State> _state;
};

template <class... Args>
class ListenerList : public ConnectionList<std::function<void(Args...)>> {
 public:
  using Listener = std::function<void(Args...)>;

  void Invoke(Args... args) {
    this->ForEach([&](Listener& listener) { listener(args...); });
  }
};

}  // namespace platform
