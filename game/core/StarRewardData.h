#pragma once
// The daily star-chest ladder, saved inside the player record.
#include <cstdint>

#include "platform/serial/Serial.h"

namespace game {

struct StarRewardData {
  int Level = 1;
  int Progress = 0;
  int64_t LastResetTicks = 0;

  static void Describe(platform::serial::Fields<StarRewardData>& f) {
    f("Level", &StarRewardData::Level);
    f("Progress", &StarRewardData::Progress);
    f("LastResetTicks", &StarRewardData::LastResetTicks);
  }
};

}  // namespace game
