#pragma once
// The ranking settings asset ("Settings/RankingSettings"): how long a received ranking
// stays fresh, in seconds of real time.
#include "platform/serial/Fwd.h"

namespace framework {

struct RankingSettings {
  float expirationDuration = 1800;
  static void Describe(platform::serial::Fields<RankingSettings>& f);
};

}  // namespace framework
