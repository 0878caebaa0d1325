#pragma once
// The rewarded-view milestones as the three outside analytics services receive them: the
// app analytics service's event, the social network's app event and the attribution
// service's event, each by the milestone's name alone.
#include <string>

#include "framework/services/ads/VideoAdSystem.h"

namespace framework {

class SdkAdMilestoneReporter : public IAdMilestoneReporter {
 public:
  void ReportMilestone(const std::string& eventName) override;
};

}  // namespace framework
