/*
 * Stores the latest start location, counts the starts and renders the kept events as text.
 */
#include "framework/services/analytics/RecordingAnalyticsService.h"

namespace framework {

void RecordingAnalyticsService::Initialize(const std::string& country, const std::string& continent) {
  _country = country;
  _continent = continent;
  ++_initializations;
}

std::vector<std::string> RecordingAnalyticsService::Lines() const {
  std::vector<std::string> lines;
  lines.reserve(_events.size());
  // Each entry is dereferenced, so SendEvent must be given non-null events.
  for (const auto& event : _events) lines.push_back(DescribeEvent(*event));
  return lines;
}

}  // namespace framework
