#pragma once
// Debug buttons for the telemetry queue: queue a hand-made record, queue a test record
// three times, dump the queue, start a send call. Known to content in development builds
// only (RegisterTelemetryDebugComponents).
#include <memory>
#include <string>
#include <vector>

#include "framework/services/telemetry/BiGameEventModel.h"
#include "platform/di/Injectable.h"
#include "platform/engine/Component.h"
#include "platform/serial/Fwd.h"

namespace framework {

class IBiGameEventSystem;
class CallFactory;

class BiGameEventHacks : public platform::Component, public platform::di::IInjectable {
 public:
  std::string event_name;
  std::vector<double> event_values;
  std::vector<std::string> event_params;
  std::string custom_event_data;
  std::string current_goal;
  std::vector<std::string> current_subgoals;
  bool noads = false;
  int32_t ads_viewed = 0;
  std::vector<std::string> player_tags;
  std::vector<std::string> current_resources_keys;
  std::vector<double> current_resources_values;

  static void Describe(platform::serial::Fields<BiGameEventHacks>& f);
  void Inject(platform::di::Container& container) override;
  void SetServices(std::shared_ptr<IBiGameEventSystem> system, std::shared_ptr<CallFactory> calls);

  void StoreCustomEvent();
  void SendRandomEvent();
  void PrintAllData();
  void CallGameDataEventsSend();

  // The record the component's values describe, under `name`.
  BiGameEventModel Build(const std::string& name) const;

 private:
  std::shared_ptr<IBiGameEventSystem> _system;
  std::shared_ptr<CallFactory> _calls;
};

// Registers "BiGameEventHacks" when this is a development build; nothing otherwise.
void RegisterTelemetryDebugComponents();

}  // namespace framework
