#pragma once
// The widget life cycle of the module, in three classes of one name:
//   BaseWidget<>                  initialise, subscribe, tick, unsubscribe, dispose
//   BaseWidget<MODEL>             and a model: SetData, Refresh
//   BaseWidget<MODEL, LISTENER>   and a listener: SetListener
// The public operations are fixed; a widget class adds behaviour through the protected
// ...Internal hooks they call. Nothing calls the life cycle by itself: the widget's owner
// calls Initialize once, Tick each frame and Dispose at the end.
//
// Once subscribed a widget stays marked subscribed, so every later Initialize,
// SubscribeToEvents, UnSubscribeToEvents and Dispose detaches again: widget classes
// write UnSubscribeToEventsInternal so that detaching twice does no harm.
//
// A model that can be empty (a pointer, a handle, an optional) counts as present when it
// is not; any other model (an index, a plain record) is always present.
#include <memory>
#include <optional>
#include <type_traits>

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

namespace modules::ui {

namespace detail {
template <class T>
struct NullableModel : std::is_pointer<T> {};
template <class T>
struct NullableModel<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct NullableModel<platform::Ref<T>> : std::true_type {};
template <class T>
struct NullableModel<std::optional<T>> : std::true_type {};

template <class T>
bool IsPresent(const T& model) {
  if constexpr (NullableModel<T>::value) return static_cast<bool>(model);
  else return true;
}
}  // namespace detail

template <class... Params>
class BaseWidget;

template <>
class BaseWidget<> : public platform::Component {
 public:
  // Elapsed time to 0, the widget's set-up, then its subscriptions.
  void Initialize();
  void Dispose();
  void SubscribeToEvents();
  void UnSubscribeToEvents();
  void Tick(float deltaTime);
  // Sum of the frame times passed to Tick since the last Initialize.
  float TimeElapsed() const { return _timeElapsed; }

 protected:
  virtual void InitializeInternal() {}
  virtual void DisposeInternal() {}
  virtual void SubscribeToEventsInternal() {}
  virtual void UnSubscribeToEventsInternal() {}
  virtual void TickInternal(float /*deltaTime*/) {}

 private:
  bool _isSubscribedToEvents = false;
  float _timeElapsed = 0;
};

template <class MODEL>
class BaseWidget<MODEL> : public BaseWidget<> {
 public:
  const MODEL& Model() const { return _model; }
  // Stores the model; does not redraw.
  void SetData(MODEL model) {
    _model = std::move(model);
    SetDataInternal(_model);
  }
  // Redraws from the model, when there is one.
  void Refresh() {
    if (detail::IsPresent(_model)) RefreshInternal();
  }

 protected:
  virtual void SetDataInternal(const MODEL& /*model*/) {}
  virtual void RefreshInternal() {}

  MODEL _model{};
};

template <class MODEL, class LISTENER>
class BaseWidget<MODEL, LISTENER> : public BaseWidget<MODEL> {
 public:
  void SetListener(LISTENER listener) {
    _listener = std::move(listener);
    SetListenerInternal(_listener);
  }

 protected:
  virtual void SetListenerInternal(const LISTENER& /*listener*/) {}

  LISTENER _listener{};
};

}  // namespace modules::ui
