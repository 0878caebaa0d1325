/*
 * Holds plain season values whose defaults describe a fresh start: level 1, with progress and tick
 * fields at 0.
 */
#pragma once
// The express railway season's section data, saved inside the player record.
#include <cstdint>

#include "platform/serial/Serial.h"

namespace game {

struct ExpressRailwayData {
  int Level = 1;
  int Progress = 0;
  int64_t NextResetTicks = 0;
  int64_t HourglassInfiniteEndTicks = 0;
  int64_t SpeedInfiniteEndTicks = 0;
  int64_t CoinsX2EndTicks = 0;

  // The quoted names are the keys in the saved text, so renaming one cuts existing records off
  // from that value.
  static void Describe(platform::serial::Fields<ExpressRailwayData>& f) {
    f("Level", &ExpressRailwayData::Level);
    f("Progress", &ExpressRailwayData::Progress);
    f("NextResetTicks", &ExpressRailwayData::NextResetTicks);
    f("HourglassInfiniteEndTicks", &ExpressRailwayData::HourglassInfiniteEndTicks);
    f("SpeedInfiniteEndTicks", &ExpressRailwayData::SpeedInfiniteEndTicks);
    f("CoinsX2EndTicks", &ExpressRailwayData::CoinsX2EndTicks);
  }
};

}  // namespace game
