/*
 * Keeps general and attribution events in two separate lists and tells one set of listeners about
 * both, with a flag to tell them apart. Null events are accepted but not kept.
 */
#include "framework/services/analytics/RecordingAnalyticsProvider.h"

namespace framework {

void RecordingAnalyticsProvider::Initialize(const std::string& country, const std::string& continent) {
  _country = country;
  _continent = continent;
  ++_initializations;
}

bool RecordingAnalyticsProvider::SendEvent(std::shared_ptr<const IEvent> event) {
  if (!event) return true;
  _events.push_back(event);
  // The event is stored first, so a listener that reads Events() already finds it there.
  _listeners.Invoke(*event, false);
  return true;
}

bool RecordingAnalyticsProvider::SendEventToAppsflyer(std::shared_ptr<const IEvent> event) {
  if (!event) return true;
  _attributionEvents.push_back(event);
  _listeners.Invoke(*event, true);
  return true;
}

std::vector<std::string> RecordingAnalyticsProvider::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(_events.size());
  for (const auto& event : _events) lines.push_back(DescribeEvent(*event));
  return lines;
}

}  // namespace framework
