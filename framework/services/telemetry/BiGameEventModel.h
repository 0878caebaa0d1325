#pragma once
// One event of the in-house telemetry queue: what happened (name, text parameters,
// numbers) and the game's context when it happened (goal, sub-goals, ads, player tags,
// resources). The queue stamps event_time and gives the record its client id when it
// takes the record.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/serial/Serial.h"

namespace framework {

// The client id of a queued record, written "<install id>:<sequence>". The install part
// is shared by every record of a run, so giving a record its id allocates nothing.
struct BiGameEventId {
  std::shared_ptr<const std::string> install;
  uint64_t sequence = 0;

  bool Empty() const { return !install; }
  std::string Text() const;
  // False (and the id left empty) when `text` has no ":<decimal>" at its end.
  bool Parse(const std::string& text);
  bool operator==(const BiGameEventId& other) const;
};

class BiGameEventModel {
 public:
  std::string event_name;
  int64_t event_time = 0;  // Unix seconds, server clock
  std::vector<double> event_values;
  std::vector<std::string> event_params;
  std::optional<std::string> custom_event_data;
  std::string current_goal;
  std::vector<std::string> current_subgoals;
  bool noads = false;
  int32_t ads_viewed = 0;
  std::vector<std::string> player_tags;
  std::map<std::string, double> current_resources;
  BiGameEventId event_id;  // written last
  // Gone out with a server call; once set it stays until a successful call removes the
  // record, so a record the server may have counted never absorbs another. Not written.
  bool SendFlagActive = false;

  static void Describe(platform::serial::Fields<BiGameEventModel>& f);

  bool IsResourceEvent() const { return event_name == "sink" || event_name == "earn"; }
  bool IsInGoalTimeEvent() const { return event_name == "ingoal_time"; }
  bool IsMultipleObjective() const { return event_name == "multiple_objective"; }
  bool IsMergeable() const { return IsResourceEvent() || IsInGoalTimeEvent() || IsMultipleObjective(); }
  bool IsMergeableData() const { return IsMergeable(); }

  bool operator==(const BiGameEventModel&) const = default;
};

// The saved form of the queue. "inFlight" lists the positions in "eventModels" of the
// records that had gone out; "nextSequence" is the first sequence not yet given.
struct BiGameEventPersistentData {
  std::vector<BiGameEventModel> eventModels;
  std::vector<BiGameEventModel> sessionEventModels;
  std::vector<uint32_t> inFlight;
  uint64_t nextSequence = 0;

  static void Describe(platform::serial::Fields<BiGameEventPersistentData>& f);
};

}  // namespace framework

namespace platform::serial {

template <>
struct Converter<framework::BiGameEventId> {
  static void Write(const framework::BiGameEventId& value, Json& out, WriteContext& context);
  static void Read(const Json& in, framework::BiGameEventId& value, ReadContext& context);
};

}  // namespace platform::serial
