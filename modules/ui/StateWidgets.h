/*
 * Lets a parent widget switch between child widgets by state, and hands model data, ticks and
 * listeners down to them. The parent's refresh hook asks GetCurrentState which state is due and
 * passes it to SetState, which refuses to run until the initialising hook has collected the
 * children. The child list and the current child are held as Refs and checked at each use. The
 * listener variant and the animated variant are built on the plain parent by inheritance, the
 * animated one through the OnStateChangedInternal hook.
 */
#pragma once
// Widgets with states: a parent shows exactly one of its child state widgets, the one
// whose State matches what its model calls for. Switching deactivates every child,
// activates the chosen one and tells the old and the new child; the animated parents
// also drive a StateAnimationData (a direct play for the first state, a transition
// after). A disabled parent forgets its current child.
#include <string>
#include <vector>

#include "modules/ui/BaseWidget.h"
#include "modules/ui/StateAnimationData.h"
#include "platform/core/Log.h"
#include "platform/engine/Ref.h"
#include "platform/engine/SceneObject.h"

namespace modules::ui {

// Declared without a body: the pack holds either no listener or one, and each case has its own
// specialisation below.
template <class STATE_ENUM, class MODEL, class... LISTENER>
class StateWidget;

template <class STATE_ENUM, class MODEL>
class StateWidget<STATE_ENUM, MODEL> : public BaseWidget<MODEL> {
 public:
  virtual STATE_ENUM State() const = 0;
  virtual void OnStateEnter() {}
  virtual void OnStateExit() {}
};

// Derives from the form without a listener, so these children also pass the plain parent's base
// check on STATE_WIDGET.
template <class STATE_ENUM, class MODEL, class LISTENER>
class StateWidget<STATE_ENUM, MODEL, LISTENER> : public StateWidget<STATE_ENUM, MODEL> {
 public:
  void SetListener(LISTENER listener) {
    _listener = std::move(listener);
    // Passes the stored listener, since the argument has just been moved from.
    SetListenerInternal(_listener);
  }

 protected:
  virtual void SetListenerInternal(const LISTENER& /*listener*/) {}
  LISTENER _listener{};
};

template <class STATE_ENUM, class STATE_WIDGET, class MODEL, class... LISTENER>
class WidgetWithStates;

template <class STATE_ENUM, class STATE_WIDGET, class MODEL>
class WidgetWithStates<STATE_ENUM, STATE_WIDGET, MODEL> : public BaseWidget<MODEL> {
  static_assert(std::is_base_of_v<StateWidget<STATE_ENUM, MODEL>, STATE_WIDGET>,
                "the children are state widgets of the same states and model");

 public:
  STATE_WIDGET* CurrentState() const { return _currentState.Get(); }
  const std::vector<platform::Ref<STATE_WIDGET>>& StateWidgets() const { return _stateWidgets; }

  // Finds the child before changing anything, so an unknown state leaves the current child as it
  // was. A real switch runs in a fixed order: exit on the old child, the new current child,
  // deactivation, activation, enter, refresh, then the change hook.
  void SetState(STATE_ENUM newState) {
    if (!_collected) {
      platform::Log::Error("WidgetWithStates " + this->Owner().Name() + " has not been initialized");
      return;
    }
    STATE_WIDGET* target = nullptr;
    // The first match in list order wins; a later child with the same State is not chosen.
    for (const platform::Ref<STATE_WIDGET>& ref : _stateWidgets)
      if (STATE_WIDGET* child = ref.Get(); child && child->State() == newState) {
        target = child;
        break;
      }
    if (!target) {
      platform::Log::Error("State with name " + detail::StateName(newState) + " could not be found");
      return;
    }
    if (target == _currentState.Get()) {
      RefreshCurrentState();
      return;
    }
    // Null for the first switch after initialising or after a disable; then no exit is sent, and
    // the change hook receives null.
    STATE_WIDGET* previous = _currentState.Get();
    if (previous) previous->OnStateExit();
    _currentState.Reset(target);
    // Goes through the whole list and not just the previous child, because with no previous child
    // others may still stand active in the scene.
    for (const platform::Ref<STATE_WIDGET>& ref : _stateWidgets)
      if (STATE_WIDGET* child = ref.Get()) child->Owner().SetActive(false);
    target->Owner().SetActive(true);
    target->OnStateEnter();
    // The model may have changed while this child was hidden, so it is refreshed on each entry.
    target->Refresh();
    OnStateChangedInternal(previous, target);
  }
  // Only while there is a current child.
  void RefreshCurrentState() {
    if (STATE_WIDGET* current = _currentState.Get()) current->Refresh();
  }

 protected:
  void InitializeInternal() override {
    _currentState.Reset();
    std::vector<STATE_WIDGET*> found;
    // Inactive children must be found too, since a switch leaves all but one of them inactive.
    this->Owner().GetComponentsInChildren(found, true);
    _stateWidgets.assign(found.begin(), found.end());
    _collected = true;
    for (STATE_WIDGET* child : found) child->Initialize();
  }
  void DisposeInternal() override {
    _currentState.Reset();
    for (const platform::Ref<STATE_WIDGET>& ref : _stateWidgets)
      if (STATE_WIDGET* child = ref.Get()) child->Dispose();
  }
  void TickInternal(float deltaTime) override {
    if (STATE_WIDGET* current = _currentState.Get()) current->Tick(deltaTime);
  }
  // Hidden children get the model as well, so that one entered later already holds it when
  // SetState refreshes it.
  void SetDataInternal(const MODEL& model) override {
    for (const platform::Ref<STATE_WIDGET>& ref : _stateWidgets)
      if (STATE_WIDGET* child = ref.Get()) child->SetData(model);
  }
  void RefreshInternal() override { SetState(GetCurrentState()); }
  // With no current child, the next SetState enters its target afresh, even if that is the child
  // shown before the disable.
  void OnDisabled() override { _currentState.Reset(); }

  virtual void OnStateChangedInternal(STATE_WIDGET* /*previousState*/, STATE_WIDGET* /*currentState*/) {}
  // The state the current model calls for.
  virtual STATE_ENUM GetCurrentState() = 0;

  std::vector<platform::Ref<STATE_WIDGET>> _stateWidgets;
  platform::Ref<STATE_WIDGET> _currentState;

 private:
  bool _collected = false;
};

template <class STATE_ENUM, class STATE_WIDGET, class MODEL, class LISTENER>
class WidgetWithStates<STATE_ENUM, STATE_WIDGET, MODEL, LISTENER> : public WidgetWithStates<STATE_ENUM, STATE_WIDGET, MODEL> {
  static_assert(std::is_base_of_v<StateWidget<STATE_ENUM, MODEL, LISTENER>, STATE_WIDGET>,
                "the children take the same listener");

 public:
  // The parent's and every child's, in list order.
  void SetListener(LISTENER listener) {
    _listener = std::move(listener);
    // The list is filled by InitializeInternal, so a call made before that reaches no child.
    for (const platform::Ref<STATE_WIDGET>& ref : this->_stateWidgets)
      if (STATE_WIDGET* child = ref.Get()) child->SetListener(_listener);
    SetListenerInternal(_listener);
  }

 protected:
  virtual void SetListenerInternal(const LISTENER& /*listener*/) {}
  LISTENER _listener{};
};

namespace detail {
// The animated parents: a direct play for the first state after initialisation (or after
// the parent was disabled), a transition after that.
template <class BASE, class STATE_ENUM, class STATE_WIDGET, class STATE_ANIMATION>
class AnimatedStates : public BASE {
  static_assert(std::is_base_of_v<StateAnimationData<STATE_ENUM>, STATE_ANIMATION>, "a StateAnimationData of the states");

 public:
  platform::Ref<STATE_ANIMATION> _stateAnimationData;

 protected:
  void OnStateChangedInternal(STATE_WIDGET* previous, STATE_WIDGET* current) override {
    STATE_ANIMATION* animation = _stateAnimationData.Get();
    if (!animation || !current) return;
    // From LOADING to ADS, for example, this asks for PlayTransition(LOADING, ADS); with no
    // previous child it asks for Play(LOADING) or whichever state is entered.
    if (!previous) animation->Play(current->State());
    else animation->PlayTransition(previous->State(), current->State());
  }
};
}  // namespace detail

// The pack is either the animation type alone or a listener followed by the animation type, so the
// animation comes last.
template <class STATE_ENUM, class STATE_WIDGET, class MODEL, class... REST>
class WidgetWithStatesAnimated;

template <class STATE_ENUM, class STATE_WIDGET, class MODEL, class STATE_ANIMATION>
class WidgetWithStatesAnimated<STATE_ENUM, STATE_WIDGET, MODEL, STATE_ANIMATION>
    : public detail::AnimatedStates<WidgetWithStates<STATE_ENUM, STATE_WIDGET, MODEL>, STATE_ENUM, STATE_WIDGET,
                                    STATE_ANIMATION> {};

template <class STATE_ENUM, class STATE_WIDGET, class MODEL, class LISTENER, class STATE_ANIMATION>
class WidgetWithStatesAnimated<STATE_ENUM, STATE_WIDGET, MODEL, LISTENER, STATE_ANIMATION>
    : public detail::AnimatedStates<WidgetWithStates<STATE_ENUM, STATE_WIDGET, MODEL, LISTENER>, STATE_ENUM,
                                    STATE_WIDGET, STATE_ANIMATION> {};

}  // namespace modules::ui
