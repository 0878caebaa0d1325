#pragma once
// The effect of each booster kind. The player is the running level's player, the
// countdown the level's countdown; both may be missing between levels.
#include <string>

#include "game/gameplay/boosters/BoosterAsset.h"
#include "game/gameplay/services/ScreenIndicatorService.h"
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

  // Up to amount indicator entries, dealt over the level's open objectives in turn: the
  // next collectable of each objective's element, first found first.
  static std::vector<IndicatorData> GatherEntries(int amount);

 private:
  platform::Routine Run();
  float _timeLeft = 0;
  bool _handedOver = false;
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
  static constexpr float INTERVAL = 0.1f;
  void Use() override {}
  // A routine for a host of the caller: count coin icons flown to the HUD's coin counter,
  // one each 0.1 s, each adding one pending coin as it lands.
  static platform::Routine GiveCoins(int count);
};

class HourglassBooster : public IBoosterController {
 public:
  static constexpr float EXTRA_SECONDS = 30;
  void Use() override;
};

// Opens the bridge or door of its id: the snake and the countdown wait while the camera
// travels to the bridge, opens it and comes back. It releases only what it stopped itself,
// and nothing once the level has ended. A use while its routine runs is refused; its status
// says so, so that a button does not spend a refused use.
class BridgeBooster : public IBoosterController, public IBoosterStatus, public ICancellableBooster {
 public:
  static constexpr float TRAVEL_SECONDS = 1;
  static constexpr std::string_view TEMP_TARGET_NAME = "TempTarget";

  explicit BridgeBooster(std::string bridgeDoorId) : _bridgeDoorId(std::move(bridgeDoorId)) {}
  void Use() override;
  void Cancel() override;
  bool InUse() const override { return _routine.IsRunning(); }
  float Progress() const override { return InUse() ? 1.0f : 0.0f; }
  const std::string& BridgeDoorId() const { return _bridgeDoorId; }

 private:
  platform::Routine Run();
  void Release();

  std::string _bridgeDoorId;
  platform::RoutineHandle _routine;
  bool _stoppedPlayer = false;
  bool _pausedCountdown = false;
};

class LevelUpBooster : public IBoosterController {
 public:
  void Use() override;
};

}  // namespace game
