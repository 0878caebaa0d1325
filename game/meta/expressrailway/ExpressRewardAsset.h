#pragma once
// The reward of one step of the express railway ladder, as authored content: its kind and
// the icon shown as the step's prize. What a kind gives is its controller, one shared
// instance per kind for the whole process.
//
// A reached step is paid at once: Grant writes the reward into the player record in the
// same change that moves the ladder, so one save holds both. Give is the routine the view
// runs afterwards to show it (a coin flight of coins already credited adds nothing when
// it lands); Completed tells the ladder when that show is over.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/engine/Routine.h"
#include "platform/serial/EnumNames.h"
#include "platform/serial/Fwd.h"

namespace platform {
class Transform;
}

namespace game {

class PlayerRecordService;
class IExpressRailwayListener;

class IExpressRewardController {
 public:
  virtual ~IExpressRewardController() = default;
  virtual bool Completed() = 0;
  // The show of a reward already granted; sourcePosition is where its flights start.
  virtual platform::Routine Give(platform::Transform* sourcePosition, IExpressRailwayListener* listener) = 0;
  // Writes the reward into the record (no save: the ladder saves both in one).
  virtual void Grant(PlayerRecordService& records) = 0;
};

class ExpressRewardAsset {
 public:
  enum class RewardType : uint8_t {
    COINS = 0,
    INFINITE_LIVES = 1,
    HOURGLASS_INFINITE = 2,
    SPEED_INFINITE = 3,
    COINS_X2 = 4,
    PACK1 = 5,
    PACK2 = 6,
    PACK3 = 7,
    COINS_100 = 8,
  };

  RewardType Type = RewardType::COINS;
  std::string Icon;

  IExpressRewardController& Controller() const { return ControllerOf(Type); }
  static IExpressRewardController& ControllerOf(RewardType type);

  static void Describe(platform::serial::Fields<ExpressRewardAsset>& f);
};
PLATFORM_SERIAL_ENUM_NAMES(ExpressRewardAsset::RewardType, COINS, INFINITE_LIVES, HOURGLASS_INFINITE, SPEED_INFINITE,
                           COINS_X2, PACK1, PACK2, PACK3, COINS_100)

}  // namespace game
