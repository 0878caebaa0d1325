/*
 * Keeps one handler list per event type and delivers an event by walking a copy of that list.
 * Since the walk never reads the live list, handlers may change subscriptions or start a nested
 * Notify meanwhile. Removal goes through UnSubscribeFrom, whether a caller asks for it or the
 * dispatch drops a dead or throwing handler.
 */
#include "framework/kernel/bus/MessageBus.h"

#include <string>

#include "platform/core/Errors.h"

namespace framework {
namespace {

void CheckSubscribable(std::type_index type, const Handler& handler) {
  if (!handler) throw platform::MisuseError("message bus: subscribing an empty handler");
  const std::type_index takes(handler.EventType());
  if (takes != type && takes != std::type_index(typeid(IMessageBusEvent)))
    throw platform::MisuseError(std::string("message bus: a handler of ") + handler.EventType().name() +
                                " subscribed to " + type.name());
}

}  // namespace

void MessageBus::SubscribeTo(std::type_index type, const Handler& handler) {
  if (!_initialized) throw platform::MisuseError("message bus: Subscribe on a disposed bus");
  CheckSubscribable(type, handler);
  handlers[type].push_back(handler);
}

void MessageBus::UnSubscribeFrom(std::type_index type, const Handler& handler) {
  if (!_initialized) return;
  auto it = handlers.find(type);
  if (it == handlers.end()) return;
  std::vector<Handler>& list = it->second;
  // Searching from the back takes the later duplicate, so in a, b, a the first a keeps its place
  // before b.
  for (size_t i = list.size(); i-- > 0;) {
    if (list[i] == handler) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      break;
    }
  }
  if (list.empty()) handlers.erase(it);
}

void MessageBus::NotifyAs(std::type_index type, const IMessageBusEvent& event) {
  if (!_initialized) return;
  auto it = handlers.find(type);
  if (it == handlers.end()) return;

  // Each nesting level has its own buffer: a Notify made inside a handler at depth 0 fills buffer
  // 1 while this loop still reads buffer 0.
  if (_dispatchDepth == _snapshots.size()) _snapshots.emplace_back();
  std::vector<Handler>& snapshot = _snapshots[_dispatchDepth];
  snapshot.assign(it->second.begin(), it->second.end());
  // Restores the depth however the function is left. The increment comes after assign, so a failed
  // allocation there leaves the depth unchanged.
  struct Depth {
    size_t& depth;
    std::vector<Handler>& snapshot;
    ~Depth() {
      snapshot.clear();
      --depth;
    }
  } depth{++_dispatchDepth, snapshot};

  for (const Handler& handler : snapshot) {
    if (!handler.IsOwnerAlive()) {
      UnSubscribeFrom(type, handler);
      continue;
    }
    try {
      handler.Invoke(event);
    } catch (...) {
      // Does nothing if the handler already unsubscribed itself or disposed the bus before
      // throwing.
      UnSubscribeFrom(type, handler);
    }
  }
}

void MessageBus::Dispose() {
  handlers.clear();
  _initialized = false;
}

}  // namespace framework
