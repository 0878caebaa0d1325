#pragma once
// A read-only stream of values that can be filtered, over an observable value.
//
//   auto health = std::make_shared<ReactiveProperty<float>>(100.0f);
//   Observable<float> low = Observable<float>::Of(health).Where([](float v) { return v < 20; });
//   Connection s = low.Subscribe([](const float& v) { ... });
//
// A stream over a property hears the property's current value at Subscribe, then each
// change, as ReactiveProperty::Subscribe does; a filter decides which of these pass. A
// stream holds its property weakly: subscribing once the property is gone gives an
// inactive subscription and no call. An empty stream never calls back.
//
// Per-subscription state (a filter that compares with the value before) comes from
// WhereEach, whose maker is asked for a fresh predicate by every subscription.
#include <functional>
#include <memory>
#include <utility>

#include "platform/core/Connection.h"
#include "platform/reactive/ReactiveProperty.h"

namespace platform {

template <class T>
class Observable {
 public:
  using Callback = std::function<void(const T&)>;
  using Predicate = std::function<bool(const T&)>;
  using PredicateMaker = std::function<Predicate()>;

  Observable() = default;

  static Observable Of(const std::shared_ptr<ReactiveProperty<T>>& property) {
    return Observable([weak = std::weak_ptr<ReactiveProperty<T>>(property)](Callback callback) {
      if (auto held = weak.lock()) return held->Subscribe(std::move(callback));
      return Connection();
    });
  }

  Connection Subscribe(Callback callback) const {
    if (!_subscribe) return Connection();
    return _subscribe(std::move(callback));
  }

  // The values for which the predicate holds.
  Observable Where(Predicate predicate) const {
    return WhereEach([predicate = std::move(predicate)] { return predicate; });
  }

  // As Where, with a predicate of its own for every subscription.
  Observable WhereEach(PredicateMaker makePredicate) const {
    if (!_subscribe) return Observable();
    return Observable([source = _subscribe, makePredicate = std::move(makePredicate)](Callback callback) {
      return source([predicate = makePredicate(), callback = std::move(callback)](const T& value) mutable {
        if (predicate(value)) callback(value);
      });
    });
  }

  bool Empty() const { return !_subscribe; }

 private:
  using SubscribeFunction = std::function<Connection(Callback)>;
  explicit Observable(SubscribeFunction subscribe) : _subscribe(std::move(subscribe)) {}

  SubscribeFunction _subscribe;
};

}  // namespace platform
