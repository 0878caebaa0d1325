#pragma once
// The faces of the message bus. The event type named at the call is the key, matched
// exactly: a handler of a base event type never receives a derived one, and the run-time
// type of the event object plays no part.
//
//   _onSyncError = bus->Connect<SyncErrorEvent>(this, &RestartManager::OnSyncError);
//   bus->Notify(SyncErrorEvent{...});
//
// Connect hands out a connection that unsubscribes when it ends, so a subscription kept
// as a member ends with its owner; Subscribe and UnSubscribe are the raw pair beneath it,
// for the few callers that end their subscription by hand.
//
// Everything runs on the main thread; handlers may notify, subscribe and unsubscribe
// from inside a dispatch.
#include <memory>
#include <type_traits>
#include <typeindex>

#include "framework/kernel/bus/Handler.h"
#include "platform/core/Connection.h"
#include "platform/di/Lifecycle.h"

namespace framework {

namespace detail {
class BusLinks;
}

class IMessageBus : public platform::di::IDisposable {
 public:
  // Subscribes until the connection ends; throws as Subscribe does.
  template <class T>
  platform::Connection Connect(const Handler& handler) {
    Subscribe<T>(handler);
    return Link(typeid(T), handler, false);
  }
  template <class T, class O, class M>
  platform::Connection Connect(O* owner, M operation) {
    return Connect<T>(Handler::Bind(owner, operation));
  }

  template <class T>
  void Subscribe(const Handler& handler) {
    static_assert(std::is_base_of_v<IMessageBusEvent, T>);
    SubscribeTo(typeid(T), handler);
  }
  template <class T, class O, class M>
  void Subscribe(O* owner, M operation) {
    Subscribe<T>(Handler::Bind(owner, operation));
  }
  template <class T>
  void UnSubscribe(const Handler& handler) {
    static_assert(std::is_base_of_v<IMessageBusEvent, T>);
    UnSubscribeFrom(typeid(T), handler);
  }
  template <class T, class O, class M>
  void UnSubscribe(O* owner, M operation) {
    UnSubscribe<T>(Handler::Bind(owner, operation));
  }
  template <class T>
  void Notify(const T& event) {
    static_assert(std::is_base_of_v<IMessageBusEvent, T>, "bus events derive from IMessageBusEvent");
    NotifyAs(typeid(T), event);
  }

  // The type-erased operations behind the templates above. Subscribing a handler whose
  // operation takes another event type than `type` (or IMessageBusEvent) is misuse.
  virtual void SubscribeTo(std::type_index type, const Handler& handler) = 0;
  virtual void UnSubscribeFrom(std::type_index type, const Handler& handler) = 0;
  virtual void NotifyAs(std::type_index type, const IMessageBusEvent& event) = 0;

 protected:
  platform::Connection Link(std::type_index type, const Handler& handler, bool global);

 private:
  std::shared_ptr<detail::BusLinks> _links;  // made at the first Connect
};

// The controller's face: Notify reaches the global subscribers first, then the local ones.
class IMessageBusGlobalSubscriber : public IMessageBus {
 public:
  template <class T>
  platform::Connection ConnectToGlobalBus(const Handler& handler) {
    SubscribeToGlobalBus<T>(handler);
    return Link(typeid(T), handler, true);
  }
  template <class T, class O, class M>
  platform::Connection ConnectToGlobalBus(O* owner, M operation) {
    return ConnectToGlobalBus<T>(Handler::Bind(owner, operation));
  }

  template <class T>
  void SubscribeToGlobalBus(const Handler& handler) {
    static_assert(std::is_base_of_v<IMessageBusEvent, T>);
    SubscribeToGlobalBusAs(typeid(T), handler);
  }
  template <class T, class O, class M>
  void SubscribeToGlobalBus(O* owner, M operation) {
    SubscribeToGlobalBus<T>(Handler::Bind(owner, operation));
  }
  template <class T>
  void UnSubscribeFromGlobalBus(const Handler& handler) {
    static_assert(std::is_base_of_v<IMessageBusEvent, T>);
    UnSubscribeFromGlobalBusAs(typeid(T), handler);
  }
  template <class T, class O, class M>
  void UnSubscribeFromGlobalBus(O* owner, M operation) {
    UnSubscribeFromGlobalBus<T>(Handler::Bind(owner, operation));
  }

  virtual void SubscribeToGlobalBusAs(std::type_index type, const Handler& handler) = 0;
  virtual void UnSubscribeFromGlobalBusAs(std::type_index type, const Handler& handler) = 0;
};

}  // namespace framework
