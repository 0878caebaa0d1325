#pragma once
// The railway's ladder and season visuals as one data asset, so every scene that runs the
// railway (the menu, the level) reads the same content.
#include <string>
#include <vector>

#include "game/core/IExpressRailway.h"
#include "game/meta/expressrailway/ExpressRewardAsset.h"
#include "platform/engine/Resources.h"
#include "platform/serial/Fwd.h"

namespace game {

struct ExpressRailwayLevel {
  int RequiredObjects = 1;
  platform::AssetRef<ExpressRewardAsset> Reward;
  std::string subtitle;  // shown as written, not localised
  static void Describe(platform::serial::Fields<ExpressRailwayLevel>& f);
};

struct ExpressRailwaySeason {
  int _resetDays = 3;
  std::vector<ExpressRailwayLevel> _levels;
  std::vector<ExpressRailwayElement> _elements;
  static void Describe(platform::serial::Fields<ExpressRailwaySeason>& f);
};

}  // namespace game
