/*
 * Lets a bus subscription be ended through a connection object. IMessageBus::Link records the
 * type, handler and scope under a new id and wraps that id in a connection; disconnecting looks
 * the record up and unsubscribes from the matching global or local side.
 */
#include <algorithm>
#include <utility>
#include <vector>

#include "framework/kernel/bus/IMessageBus.h"

namespace framework {

// The bus's connections: each names the subscription it ends. Dies with the bus, so a
// connection that outlives it ends nothing.
class detail::BusLinks final : public platform::detail::ConnectionSource {
 public:
  explicit BusLinks(IMessageBus& bus) : _bus(&bus) {}

  std::uint64_t Add(std::type_index type, const Handler& handler, bool global) {
    _links.push_back({_nextId, type, handler, global});
    // Ids count up from 1 and are not reused after a disconnect, so an old connection can't end a
    // newer subscription.
    return _nextId++;
  }
  void Disconnect(std::uint64_t id) override {
    auto it = std::find_if(_links.begin(), _links.end(), [id](const Link& l) { return l.id == id; });
    // An id already disconnected is ignored, so a second call does nothing.
    if (it == _links.end()) return;
    // Copied because the erase destroys the record, while the unsubscribe below still needs its
    // type and handler.
    const Link link = *it;
    _links.erase(it);
    if (link.global) static_cast<IMessageBusGlobalSubscriber&>(*_bus).UnSubscribeFromGlobalBusAs(link.type, link.handler);
    else _bus->UnSubscribeFrom(link.type, link.handler);
  }
  bool IsConnected(std::uint64_t id) const override {
    return std::any_of(_links.begin(), _links.end(), [id](const Link& l) { return l.id == id; });
  }

 private:
  struct Link {
    std::uint64_t id;
    std::type_index type;
    Handler handler;
    bool global;
  };
  IMessageBus* _bus;
  std::vector<Link> _links;
  std::uint64_t _nextId = 1;
};

platform::Connection IMessageBus::Link(std::type_index type, const Handler& handler, bool global) {
  // Created on the first link, so a bus without connections carries no table.
  if (!_links) _links = std::make_shared<detail::BusLinks>(*this);
  return platform::Connection(_links, _links->Add(type, handler, global));
}

}  // namespace framework
