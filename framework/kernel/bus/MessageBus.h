#pragma once
// The shared local bus: handlers by event type, called in subscription order over a
// snapshot of the list taken when the dispatch begins. A handler that throws is
// unsubscribed (its most recently added equal entry) and the dispatch goes on; the sender
// is not told. A handler whose engine-object owner was destroyed is dropped the same way,
// without being called.
#include <cstddef>
#include <deque>
#include <tuple>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/kernel/bus/IMessageBus.h"

namespace framework {

class MessageBus : public IMessageBus {
 public:
  using Interfaces = std::tuple<IMessageBus>;

  MessageBus() = default;
  MessageBus(const MessageBus&) = delete;
  MessageBus& operator=(const MessageBus&) = delete;

  // Appends the handler to the list of `type`. Throws MisuseError on a disposed bus, for
  // an empty handler, or for one whose operation takes another event type.
  void SubscribeTo(std::type_index type, const Handler& handler) override;
  // Removes the most recently added equal entry; nothing when there is none or the bus is
  // disposed.
  void UnSubscribeFrom(std::type_index type, const Handler& handler) override;
  // Nothing when nobody subscribed to `type` or the bus is disposed.
  void NotifyAs(std::type_index type, const IMessageBusEvent& event) override;
  // Drops every list for good; later Subscribe calls are misuse. Safe to call twice.
  void Dispose() override;

  template <class T>
  bool Contains() const {
    return handlers.contains(typeid(T));
  }
  // Event types that have subscribers (not the number of handlers).
  size_t Count() const { return handlers.size(); }
  // Removes every list; the bus stays usable.
  void Clear() { handlers.clear(); }
  bool IsDisposed() const { return !_initialized; }

 private:
  std::unordered_map<std::type_index, std::vector<Handler>> handlers;  // a type is here only while its list is not empty
  bool _initialized = true;
  // One snapshot buffer per dispatch depth, kept between dispatches so that a steady
  // Notify allocates nothing. A deque keeps outer buffers in place while inner ones grow.
  std::deque<std::vector<Handler>> _snapshots;
  size_t _dispatchDepth = 0;
};

}  // namespace framework
