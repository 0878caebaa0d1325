/*
 * Lets a developer fill the telemetry queue by hand and push it to the server. The component's
 * serialized fields are the template from which Build makes a record, and the buttons pass such
 * records to the queue or start a send call. Both services are optional, and each button does
 * nothing when the one it needs is missing.
 */
#include "framework/services/telemetry/calls/BiGameEventHacks.h"

#include <algorithm>

#include "framework/kernel/logging/Debug.h"
#include "framework/server/engine/CallFactory.h"
#include "framework/services/telemetry/IBiGameEventSystem.h"
#include "framework/services/telemetry/calls/CallGameDataEventsSend.h"
#include "platform/di/Container.h"
#include "platform/engine/ComponentRegistration.h"
#include "platform/engine/ComponentRegistry.h"
#include "platform/serial/Serial.h"

namespace framework {

void BiGameEventHacks::Describe(platform::serial::Fields<BiGameEventHacks>& f) {
  f("event_name", &BiGameEventHacks::event_name);
  f("event_values", &BiGameEventHacks::event_values);
  f("event_params", &BiGameEventHacks::event_params);
  f("custom_event_data", &BiGameEventHacks::custom_event_data);
  f("current_goal", &BiGameEventHacks::current_goal);
  f("current_subgoals", &BiGameEventHacks::current_subgoals);
  f("noads", &BiGameEventHacks::noads);
  f("ads_viewed", &BiGameEventHacks::ads_viewed);
  f("player_tags", &BiGameEventHacks::player_tags);
  f("current_resources_keys", &BiGameEventHacks::current_resources_keys);
  f("current_resources_values", &BiGameEventHacks::current_resources_values);
}

// TryResolve lets the component live in a container without the queue or the call factory.
void BiGameEventHacks::Inject(platform::di::Container& container) {
  SetServices(container.TryResolve<IBiGameEventSystem>(), container.TryResolve<CallFactory>());
}

void BiGameEventHacks::SetServices(std::shared_ptr<IBiGameEventSystem> system, std::shared_ptr<CallFactory> calls) {
  _system = std::move(system);
  _calls = std::move(calls);
}

BiGameEventModel BiGameEventHacks::Build(const std::string& name) const {
  BiGameEventModel record;
  record.event_name = name;
  record.event_values = event_values;
  record.event_params = event_params;
  record.custom_event_data = custom_event_data;
  record.current_goal = current_goal;
  record.current_subgoals = current_subgoals;
  record.noads = noads;
  record.ads_viewed = ads_viewed;
  record.player_tags = player_tags;
  // Keys and values are separate lists that may differ in length, and the shorter one decides:
  // three keys with two values give two resources, and the third key is ignored.
  const size_t pairs = std::min(current_resources_keys.size(), current_resources_values.size());
  for (size_t i = 0; i < pairs; ++i) record.current_resources.emplace(current_resources_keys[i], current_resources_values[i]);
  return record;
}

void BiGameEventHacks::StoreCustomEvent() {
  if (_system) _system->EnqueueEvent(Build(event_name));
}

void BiGameEventHacks::SendRandomEvent() {
  if (!_system) return;
  const BiGameEventModel record = Build("TEST_EVENT");
  // The queue takes its argument by value, so it stamps a copy each time and all three start from
  // the same unstamped record. Whether they then merge or stay separate is up to the queue.
  for (int i = 0; i < 3; ++i) _system->EnqueueEvent(record);
}

void BiGameEventHacks::PrintAllData() {
  if (_system) _system->PrintAllData();
}

void BiGameEventHacks::CallGameDataEventsSend() {
  if (!_calls) return;
  // The namespace is spelled out because inside this method the bare name means the method itself,
  // not the call class. Create may give null, and then nothing is sent.
  if (auto call = _calls->Create<framework::CallGameDataEventsSend>()) call->Call(nullptr, nullptr);
}

// In other builds the name stays unregistered.
void RegisterTelemetryDebugComponents() {
  if (Debug::isDebugBuild()) platform::ComponentRegistry::Register<BiGameEventHacks>("BiGameEventHacks");
}

}  // namespace framework
