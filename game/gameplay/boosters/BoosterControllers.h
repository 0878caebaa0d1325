#pragma once
// The effect of each booster kind. The player is the running level's player, the
// countdown the level's countdown; both may be missing between levels.
#include <string>

#include "game/gameplay/boosters/BoosterAsset.h"
#include "platform/engine/Routine.h"

namespace game {

class MagnetBooster : public IBoosterController, public IBoosterStatus {
 public:
  static inline float MAGNET_TIME = 15;
  void Use() override;
  bool InUse() const override;
  float Progress() const override;
};

class CompassBooster : public IBoosterController, public IBoosterStatus, public ICancellableBooster {
 public:
  static constexpr float SHOW_SECONDS = 15;
  static constexpr int ICON_COUNT = 10;
  void Use() override;
  bool InUse() const override { return _active; }
  float Progress() const override { return _timeLeft / SHOW_SECONDS; }
  void Cancel() override;

 private:
  platform::Routine Run();
  float _timeLeft = 0;
  bool _active = false;
  platform::RoutineHandle _routine;
};

class FreezeTimeBooster : public IBoosterController, public IBoosterStatus {
 public:
  static constexpr float FREEZE_SECONDS = 15;
  void Use() override;
  bool InUse() const override;
  float Progress() const override;
};

class SpeedBoostBooster : public IBoosterController {
 public:
  static constexpr float SPEED_MULTIPLIER = 1.5f;
  static constexpr float BOOST_SECONDS = 15;
  void Use() override;
};

class RewindBooster : public IBoosterController {
 public:
  void Use() override;
};

class RemoveWagonsBooster : public IBoosterController {
 public:
  static constexpr int WAGONS_TO_REMOVE = 3;
  void Use() override;
};

class InvincibilityBooster : public IBoosterController, public IBoosterStatus {
 public:
  static constexpr float SPEED_MULTIPLIER = 2;
  static constexpr float BOOST_SECONDS = 10;
  void Use() override;
  bool InUse() const override;
  float Progress() const override;
};

class CoinsBonusController25 : public IBoosterController {
 public:
  void Use() override {}
};

class HourglassBooster : public IBoosterController {
 public:
  static constexpr float EXTRA_SECONDS = 30;
  void Use() override;
};

// Opens the bridge or door of its id; until level props exist, no level has one, so the
// player and the countdown are released at once.
class BridgeBooster : public IBoosterController, public ICancellableBooster {
 public:
  explicit BridgeBooster(std::string bridgeDoorId) : _bridgeDoorId(std::move(bridgeDoorId)) {}
  void Use() override;
  void Cancel() override;

 private:
  std::string _bridgeDoorId;
  platform::RoutineHandle _routine;
};

class LevelUpBooster : public IBoosterController {
 public:
  void Use() override;
};

}  // namespace game
