/*
 * Turns telemetry records, their ids and the saved queue into serialized fields and back. An id
 * travels as one string, made by Text and read by Parse, with null standing for an empty id. The
 * converter at the end links these two to the serializer, which the Describe functions give the
 * field names.
 */
#include "framework/services/telemetry/BiGameEventModel.h"

#include <charconv>

namespace framework {

std::string BiGameEventId::Text() const {
  if (!install) return {};
  return *install + ":" + std::to_string(sequence);
}

bool BiGameEventId::Parse(const std::string& text) {
  // The last colon separates the parts, so the install id may itself contain colons: "a:b:7" gives
  // install "a:b" and sequence 7.
  const size_t colon = text.rfind(':');
  uint64_t parsed = 0;
  if (colon == std::string::npos || colon + 1 >= text.size()) {
    *this = {};
    return false;
  }
  const char* first = text.data() + colon + 1;
  const char* last = text.data() + text.size();
  const auto [end, error] = std::from_chars(first, last, parsed);
  // The digits must reach the end of the text and fit 64 bits: "a:12x" stops early at the x, and a
  // larger number reports an error.
  if (error != std::errc() || end != last) {
    *this = {};
    return false;
  }
  install = std::make_shared<const std::string>(text.substr(0, colon));
  sequence = parsed;
  return true;
}

bool BiGameEventId::operator==(const BiGameEventId& other) const {
  // Two empty ids are equal whatever their sequences; past this line both install pointers are set
  // and can be dereferenced.
  if (Empty() || other.Empty()) return Empty() == other.Empty();
  return sequence == other.sequence && *install == *other.install;
}

void BiGameEventModel::Describe(platform::serial::Fields<BiGameEventModel>& f) {
  f("event_name", &BiGameEventModel::event_name);
  f("event_time", &BiGameEventModel::event_time);
  f("event_values", &BiGameEventModel::event_values);
  f("event_params", &BiGameEventModel::event_params);
  f("custom_event_data", &BiGameEventModel::custom_event_data);
  f("current_goal", &BiGameEventModel::current_goal);
  f("current_subgoals", &BiGameEventModel::current_subgoals);
  f("noads", &BiGameEventModel::noads);
  f("ads_viewed", &BiGameEventModel::ads_viewed);
  f("player_tags", &BiGameEventModel::player_tags);
  f("current_resources", &BiGameEventModel::current_resources);
  f("event_id", &BiGameEventModel::event_id);
}

void BiGameEventPersistentData::Describe(platform::serial::Fields<BiGameEventPersistentData>& f) {
  f("eventModels", &BiGameEventPersistentData::eventModels);
  f("sessionEventModels", &BiGameEventPersistentData::sessionEventModels);
  // The send flag is not among a record's own fields, so these positions are what carries it
  // across a restart.
  f("inFlight", &BiGameEventPersistentData::inFlight);
  f("nextSequence", &BiGameEventPersistentData::nextSequence);
}

}  // namespace framework

namespace platform::serial {

void Converter<framework::BiGameEventId>::Write(const framework::BiGameEventId& value, Json& out, WriteContext&) {
  if (value.Empty()) out = nullptr;
  else out = value.Text();
}

void Converter<framework::BiGameEventId>::Read(const Json& in, framework::BiGameEventId& value, ReadContext& context) {
  if (in.is_null()) {
    value = {};
    return;
  }
  if (!in.is_string() || !value.Parse(in.get<std::string>())) context.Error("event_id is not \"<install>:<sequence>\"");
}

}  // namespace platform::serial
