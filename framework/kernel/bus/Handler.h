#pragma once
// Bus events and the handlers that receive them.
//
//   struct LoginOkEvent : IMessageBusEvent { int userId = 0; };
//   bus.Subscribe<LoginOkEvent>(Handler::Bind(this, &Session::OnLoginOk));
//
// A handler is an owner and one of its operations. Two handlers bound to the same owner
// and operation are equal, so a handler re-created from them unsubscribes the first.
// When the owner is an engine object (a component, say) the handler knows when it dies:
// the bus then skips it and drops it.
#include <cstddef>
#include <cstring>
#include <type_traits>
#include <typeinfo>

#include "platform/engine/Object.h"

namespace framework {

// The marker of every bus event record.
struct IMessageBusEvent {};

namespace detail {

template <class M>
struct OperationTraits {
  static constexpr bool VALID = false;
};
template <class C, class E>
struct OperationTraits<void (C::*)(const E&)> {
  static constexpr bool VALID = true;
  static constexpr bool IS_CONST = false;
  using Class = C;
  using Event = E;
};
template <class C, class E>
struct OperationTraits<void (C::*)(const E&) const> : OperationTraits<void (C::*)(const E&)> {
  static constexpr bool IS_CONST = true;
};
template <class C, class E>
struct OperationTraits<void (C::*)(const E&) noexcept> : OperationTraits<void (C::*)(const E&)> {};
template <class C, class E>
struct OperationTraits<void (C::*)(const E&) const noexcept> : OperationTraits<void (C::*)(const E&) const> {};

}  // namespace detail

class Handler {
 public:
  // An empty handler; it cannot be subscribed.
  Handler() = default;

  // owner->*operation(event). The owner may be of a type derived from the operation's class.
  template <class O, class M>
  static Handler Bind(O* owner, M operation) {
    using Traits = detail::OperationTraits<M>;
    static_assert(Traits::VALID, "a bus handler is a member function void (const Event&)");
    using C = typename Traits::Class;
    using E = typename Traits::Event;
    static_assert(std::is_base_of_v<C, std::remove_const_t<O>>, "the owner must be of the operation's class");
    static_assert(Traits::IS_CONST || !std::is_const_v<O>, "a const owner needs a const operation");
    static_assert(std::is_base_of_v<IMessageBusEvent, E>, "a bus handler takes an IMessageBusEvent record");
    static_assert(sizeof(M) <= OPERATION_BYTES);
    Handler h;
    C* self = const_cast<C*>(static_cast<const C*>(owner));
    h._owner = self;
    if constexpr (std::is_base_of_v<platform::Object, O>) {
      h._ownerId = static_cast<const platform::Object*>(owner)->Id();
    } else if constexpr (std::is_polymorphic_v<O>) {
      if (auto* object = dynamic_cast<const platform::Object*>(owner)) h._ownerId = object->Id();
    }
    h.Store(operation);
    h._eventType = &typeid(E);
    h._invoke = [](const Handler& self_, const IMessageBusEvent& event) {
      M op;
      std::memcpy(static_cast<void*>(&op), self_._operation, sizeof(M));
      (static_cast<C*>(self_._owner)->*op)(static_cast<const E&>(event));
    };
    return h;
  }

  // A free function: it has no owner.
  template <class E>
  static Handler Bind(void (*function)(const E&)) {
    static_assert(std::is_base_of_v<IMessageBusEvent, E>, "a bus handler takes an IMessageBusEvent record");
    using F = void (*)(const E&);
    Handler h;
    h.Store(function);
    h._eventType = &typeid(E);
    h._invoke = [](const Handler& self_, const IMessageBusEvent& event) {
      F fn;
      std::memcpy(static_cast<void*>(&fn), self_._operation, sizeof(F));
      fn(static_cast<const E&>(event));
    };
    return h;
  }

  explicit operator bool() const { return _invoke != nullptr; }
  // The event type the operation takes (IMessageBusEvent for a handler of every event).
  const std::type_info& EventType() const { return _eventType ? *_eventType : typeid(void); }
  // False once an engine-object owner was destroyed; true for every other owner.
  bool IsOwnerAlive() const { return !_ownerId || platform::ObjectTable::IsAlive(_ownerId); }
  const void* Owner() const { return _owner; }

  void Invoke(const IMessageBusEvent& event) const { _invoke(*this, event); }

  friend bool operator==(const Handler& a, const Handler& b);

 private:
  // Member function pointers are two words in the ABI we build for.
  static constexpr size_t OPERATION_BYTES = 2 * sizeof(void*);

  template <class M>
  void Store(M operation) {
    std::memcpy(_operation, static_cast<const void*>(&operation), sizeof(M));
    _operationType = &typeid(M);
  }

  void* _owner = nullptr;
  platform::ObjectId _ownerId;
  const std::type_info* _operationType = nullptr;
  const std::type_info* _eventType = nullptr;
  alignas(void*) unsigned char _operation[OPERATION_BYTES] = {};
  void (*_invoke)(const Handler&, const IMessageBusEvent&) = nullptr;
};

}  // namespace framework
