#pragma once
// Tags, special element ids and booster kinds shared across the game.
#include <string_view>

#include "platform/serial/EnumNames.h"

namespace game {

struct VondleGameConstants {
  static constexpr std::string_view WagonTag = "Wagon";
  static constexpr std::string_view TrainTag = "Train";
  static constexpr std::string_view CollectibleTag = "Collectible";

  // Negative element ids never count towards an objective.
  static constexpr int ELEMENT_COIN = -10;
  static constexpr int ELEMENT_EXPRESSRAILWAY = -11;

  // The names are the keys of the saved booster inventory.
  enum class IGB_Boosters : int {
    MAGNET = 0,
    COMPASS = 1,
    SPEED_BOOST = 2,
    FREEZE_TIME = 3,
    REWIND = 4,
    COINS_25 = 5,
    HOURGLASS = 6,
    REMOVE_WAGON = 7,
    INVENCIBILITY = 8,
    BRIDGE = 9,
    BRIDGE_2 = 10,
    BRIDGE_3 = 11,
    DOOR = 12,
    DOOR_2 = 13,
    DOOR_3 = 14,
    LEVEL_UP = 15,
  };
  static constexpr int BOOSTER_KIND_COUNT = 16;
};

using IGB_Boosters = VondleGameConstants::IGB_Boosters;

// Named through its class, not the alias: clang takes no alias in "using enum".
PLATFORM_SERIAL_ENUM_NAMES(VondleGameConstants::IGB_Boosters, MAGNET, COMPASS, SPEED_BOOST, FREEZE_TIME, REWIND,
                           COINS_25, HOURGLASS, REMOVE_WAGON, INVENCIBILITY, BRIDGE, BRIDGE_2, BRIDGE_3, DOOR, DOOR_2, DOOR_3, LEVEL_UP)

}  // namespace game
