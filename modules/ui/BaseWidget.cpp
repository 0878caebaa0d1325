/*
 * Runs the public widget operations as a fixed order of hook calls, with the subscribed flag
 * deciding whether to detach first.
 */
#include "modules/ui/BaseWidget.h"

namespace modules::ui {

void BaseWidget<>::Initialize() {
  _timeElapsed = 0;
  InitializeInternal();
  SubscribeToEvents();
}

void BaseWidget<>::SubscribeToEvents() {
  if (_isSubscribedToEvents) UnSubscribeToEventsInternal();
  SubscribeToEventsInternal();
  _isSubscribedToEvents = true;
}

void BaseWidget<>::UnSubscribeToEvents() {
  if (_isSubscribedToEvents) UnSubscribeToEventsInternal();
}

void BaseWidget<>::Dispose() {
  // Detaches before DisposeInternal releases what the handlers may use.
  UnSubscribeToEvents();
  DisposeInternal();
}

void BaseWidget<>::Tick(float deltaTime) {
  _timeElapsed += deltaTime;
  TickInternal(deltaTime);
}

}  // namespace modules::ui
