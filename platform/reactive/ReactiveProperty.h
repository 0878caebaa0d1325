#pragma once
// An observable value.
//
//   ReactiveProperty<int> coins{2000};
//   Connection s = coins.Subscribe([](const int& v) { ... });  // called now, then on each change
//   coins.SetValue(2100);                 // notifies (the value changed, by operator==)
//   coins.SetValueAndForceNotify(2100);   // notifies even though it is equal
//
// Subscribing and unsubscribing from inside a callback are safe: a subscriber added during
// a notification first hears the current value from Subscribe itself and then the next
// change; one removed during a notification is not called again. A change made from inside
// a callback notifies everyone at once, and the notification it interrupted stops there,
// so the last value every subscriber hears is the property's value. A subscription
// outliving its property is harmless.
//
// Identity and value: copying a property copies its value, not its subscribers; assigning
// one property to another sets the value (the target's subscribers stay and hear it);
// moving construction carries the subscribers along (a record moved in a container keeps
// its subscriptions).
//
// In a described record (platform/serial) a property is written as its plain value, and
// population sets the existing property through SetValue, so subscribers survive a
// population and are notified of the change. This header stays light (serial/Fwd.h only);
// the code that writes or populates includes platform/serial/Serial.h as usual.
#include <cstdint>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/core/Connection.h"
#include "platform/serial/Fwd.h"  // the converter below; its body needs Serial.h where it is used

namespace platform {

template <class T>
class ReactiveProperty {
 public:
  using Callback = std::function<void(const T&)>;

  ReactiveProperty() = default;
  explicit ReactiveProperty(T value) : _value(std::move(value)) {}
  ~ReactiveProperty() {
    if (_subscribers) _subscribers->owner = nullptr;
  }

  ReactiveProperty(const ReactiveProperty& other) : _value(other._value) {}
  ReactiveProperty(ReactiveProperty&& other) noexcept(std::is_nothrow_move_constructible_v<T>)
      : _value(std::move(other._value)), _subscribers(std::move(other._subscribers)) {
    if (_subscribers) _subscribers->owner = this;
  }
  ReactiveProperty& operator=(const ReactiveProperty& other) {
    if (this != &other) SetValue(other._value);
    return *this;
  }
  ReactiveProperty& operator=(ReactiveProperty&& other) {
    if (this != &other) SetValue(std::move(other._value));
    return *this;
  }

  const T& Value() const { return _value; }

  // Sets the value and notifies when it differs from the current one.
  void SetValue(T value) {
    if (_value == value) return;
    _value = std::move(value);
    Notify();
  }
  void SetValueAndForceNotify(T value) {
    _value = std::move(value);
    Notify();
  }

  // Calls `callback` at once with the current value, then on each change, until the
  // returned handle is disposed or destroyed.
  Connection Subscribe(Callback callback) {
    if (!_subscribers) _subscribers = std::make_shared<Subscribers>(this);
    std::shared_ptr<Subscribers> subscribers = _subscribers;
    const std::uint64_t id = subscribers->Add(std::move(callback));
    Connection subscription(subscribers, id);
    Entry* entry = subscribers->entries.back().get();
    {
      NotifyingScope scope(*subscribers);
      entry->callback(_value);  // a throwing callback leaves with its subscription disposed
    }
    return subscription;
  }

  std::size_t SubscriberCount() const { return _subscribers ? _subscribers->ActiveCount() : 0; }

 private:
  struct Entry {
    std::uint64_t id;
    Callback callback;
    bool active;
  };

  struct Subscribers final : detail::ConnectionSource {
    explicit Subscribers(ReactiveProperty* owner_) : owner(owner_) {}

    std::uint64_t Add(Callback callback) {
      const std::uint64_t id = nextId++;
      entries.push_back(std::make_unique<Entry>(Entry{id, std::move(callback), true}));
      return id;
    }
    void Disconnect(std::uint64_t id) override {
      for (std::size_t i = 0; i < entries.size(); ++i) {
        if (entries[i]->id != id) continue;
        if (notifying > 0) {
          entries[i]->active = false;  // removed once the notification is over
          dirty = true;
        } else {
          entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        }
        return;
      }
    }
    bool IsConnected(std::uint64_t id) const override {
      for (const auto& entry : entries)
        if (entry->id == id) return entry->active;
      return false;
    }
    std::size_t ActiveCount() const {
      std::size_t count = 0;
      for (const auto& entry : entries) count += entry->active ? 1 : 0;
      return count;
    }
    void Compact() {
      if (!dirty) return;
      std::erase_if(entries, [](const std::unique_ptr<Entry>& entry) { return !entry->active; });
      dirty = false;
    }

    ReactiveProperty* owner;
    std::vector<std::unique_ptr<Entry>> entries;  // stable addresses while callbacks run
    std::uint64_t nextId = 1;
    std::uint64_t version = 0;
    int notifying = 0;
    bool dirty = false;
  };

  struct NotifyingScope {
    explicit NotifyingScope(Subscribers& s) : subscribers(s) { ++subscribers.notifying; }
    ~NotifyingScope() {
      if (--subscribers.notifying == 0) subscribers.Compact();
    }
    NotifyingScope(const NotifyingScope&) = delete;
    NotifyingScope& operator=(const NotifyingScope&) = delete;
    Subscribers& subscribers;
  };

  void Notify() {
    if (!_subscribers) return;
    std::shared_ptr<Subscribers> subscribers = _subscribers;  // alive even if we die in a callback
    const std::uint64_t version = ++subscribers->version;
    NotifyingScope scope(*subscribers);
    const std::size_t count = subscribers->entries.size();  // later subscribers heard Subscribe's call
    for (std::size_t i = 0; i < count; ++i) {
      Entry* entry = subscribers->entries[i].get();
      if (!entry->active) continue;
      entry->callback(subscribers->owner->_value);
      if (!subscribers->owner || subscribers->version != version) break;
    }
  }

  T _value{};
  std::shared_ptr<Subscribers> _subscribers;  // made at the first subscription
};

namespace serial {

// Written as the plain value; population sets the existing property (subscribers stay and
// are notified); a JSON null sets the default value.
template <class T>
struct Converter<ReactiveProperty<T>> {
  static void Write(const ReactiveProperty<T>& value, Json& out, WriteContext& context) {
    detail::WriteValue<T>(value.Value(), out, context);
  }
  static void Read(const Json& in, ReactiveProperty<T>& value, ReadContext& context) {
    T fresh = value.Value();
    if (detail::ReadFresh(in, fresh, context)) value.SetValue(std::move(fresh));
  }
  static void Reset(ReactiveProperty<T>& value) { value.SetValue(T{}); }
};

}  // namespace serial

}  // namespace platform
