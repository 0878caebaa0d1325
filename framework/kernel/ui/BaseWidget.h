#pragma once
// A base for small self-contained UI pieces with a menu's life cycle: initialize (which
// also subscribes), subscribe and unsubscribe to their controls, tick, dispose.
#include "platform/di/Lifecycle.h"
#include "platform/engine/Component.h"

namespace framework::Game::UI {

class BaseWidget : public platform::Component, public platform::di::IDisposable {
 public:
  void Initialize() {
    _timeElapsed = 0;
    InitializeInternal();
    SubscribeToEvents();
  }
  void SubscribeToEvents() {
    if (_isSubscribedToEvents) UnSubscribeToEventsInternal();
    SubscribeToEventsInternal();
    _isSubscribedToEvents = true;
  }
  // The flag stays set, so subscribing again unsubscribes once more first.
  void UnSubscribeToEvents() {
    if (_isSubscribedToEvents) UnSubscribeToEventsInternal();
  }
  void Dispose() override {
    if (_isSubscribedToEvents) UnSubscribeToEventsInternal();
    DisposeInternal();
  }
  void Tick(float deltaTime) {
    _timeElapsed += deltaTime;
    TickInternal(deltaTime);
  }
  float TimeElapsed() const { return _timeElapsed; }

 protected:
  virtual void InitializeInternal() = 0;
  virtual void DisposeInternal() = 0;
  virtual void SubscribeToEventsInternal() = 0;
  virtual void UnSubscribeToEventsInternal() = 0;
  virtual void TickInternal(float) {}

 private:
  bool _isSubscribedToEvents = false;
  float _timeElapsed = 0;
};

}  // namespace framework::Game::UI
