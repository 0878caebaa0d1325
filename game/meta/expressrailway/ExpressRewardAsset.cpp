/*
 * Pays out the prizes of the ladder's steps and plays their shows. ControllerOf maps a reward kind
 * to a controller; its Grant changes the player's state and its Give is a routine run afterwards.
 * Coins and infinite lives keep a completed flag that Grant lowers and the end of Give raises, so
 * after a Grant the show has to run to its end before Completed is true again. The timed buffs and
 * booster packs need no such flag and pass a plain function to one common controller class. The
 * flags belong to the shared controllers, not to an asset, so assets of the same kind see the same
 * state.
 */
#include "game/meta/expressrailway/ExpressRewardAsset.h"

#include <algorithm>
#include <array>
#include <memory>

#include "game/core/PlayerRecordService.h"
#include "game/gameplay/services/AudioSystem.h"
#include "game/meta/expressrailway/ExpressRailwaySystem.h"
#include "game/meta/lives/LivesSystem.h"
#include "platform/engine/Time.h"
#include "platform/serial/Serial.h"

namespace game {

void ExpressRewardAsset::Describe(platform::serial::Fields<ExpressRewardAsset>& f) {
  f("Type", &ExpressRewardAsset::Type);
  f("Icon", &ExpressRewardAsset::Icon);
}

namespace {

constexpr int64_t BUFF_SECONDS = 15 * 60;

// A running buff extends from its end; one that has ended (cleared or not) counts from now.
int64_t Extended(int64_t end) {
  const int64_t now = platform::WallClock::UtcNowTicks();
  // With 5 minutes left the new end is 20 minutes from now; with an end that passed an hour ago it
  // is 15 minutes from now.
  return std::max(end, now) + BUFF_SECONDS * platform::WallClock::TICKS_PER_SECOND;
}

// The show of a reward that changes no counter on screen: one frame.
platform::Routine OneFrame() { co_await platform::WaitNextFrame{}; }

class CoinsReward final : public IExpressRewardController {
 public:
  explicit CoinsReward(int coins) : _coins(coins) {}
  bool Completed() override { return _completed; }
  void Grant(PlayerRecordService& records) override {
    // Lowered here and not just in Give, so the reward already counts as unfinished in the time
    // between the two calls.
    _completed = false;
    records.Credit(_coins, "express railway reward");
  }
  platform::Routine Give(platform::Transform* source, IExpressRailwayListener* listener) override {
    _completed = false;
    // The coins are in the record already: the view's flight only shows them.
    if (listener) co_await listener->ShowCoins(source, _coins);
    else co_await platform::WaitNextFrame{};
    // Reached only once the awaited show, or the single frame without a listener, has ended.
    _completed = true;
  }

 private:
  int _coins;
  // Starts true because before the first Grant there is no show to wait for.
  bool _completed = true;
};

class InfiniteLivesReward final : public IExpressRewardController {
 public:
  static constexpr int SECONDS = 900;
  bool Completed() override { return _completed; }
  void Grant(PlayerRecordService&) override {
    _completed = false;
    // The time goes through LivesSystem, so the records argument is not used here.
    LivesSystem::GrantInfiniteLives(SECONDS);
  }
  platform::Routine Give(platform::Transform*, IExpressRailwayListener*) override {
    _completed = false;
    co_await platform::WaitNextFrame{};
    // The sound is optional: without an audio system or its sound service the show still
    // completes, silently.
    if (AudioSystem* audio = AudioSystem::Instance(); audio && audio->SoundService()) audio->SoundService()->PlaySound("Task_Complete");
    _completed = true;
  }

 private:
  bool _completed = true;
};

// Rewards whose show is over at once: the ladder may move on at its first check.
class RecordReward final : public IExpressRewardController {
 public:
  using Apply = void (*)(PlayerRecordService&);
  // Apply is called without a check in Grant, so it must point to a function.
  explicit RecordReward(Apply apply) : _apply(apply) {}
  bool Completed() override { return true; }
  void Grant(PlayerRecordService& records) override { _apply(records); }
  // Not a coroutine itself: it hands back the routine of a free function, which holds no reference
  // to this controller.
  platform::Routine Give(platform::Transform*, IExpressRailwayListener*) override { return OneFrame(); }

 private:
  Apply _apply;
};

// A timed buff is two writes: its end time in the railway section and its flag in the buffs
// section. A second grant while it runs leaves the flag true and only moves the end.
void Hourglass(PlayerRecordService& r) {
  r.Change<ExpressRailwaySection>("express railway reward",
                                  [](ExpressRailwaySection& s) { s.ExpressRailway.HourglassInfiniteEndTicks = Extended(s.ExpressRailway.HourglassInfiniteEndTicks); });
  r.Change<BuffsSection>("express railway reward", [](BuffsSection& b) { b.HourglassInfinite = true; });
}
void Speed(PlayerRecordService& r) {
  r.Change<ExpressRailwaySection>("express railway reward",
                                  [](ExpressRailwaySection& s) { s.ExpressRailway.SpeedInfiniteEndTicks = Extended(s.ExpressRailway.SpeedInfiniteEndTicks); });
  r.Change<BuffsSection>("express railway reward", [](BuffsSection& b) { b.SpeedInfinite = true; });
}
// Each buff has its own end time, so extending this one leaves Hourglass and Speed as they are.
void CoinsX2(PlayerRecordService& r) {
  r.Change<ExpressRailwaySection>("express railway reward",
                                  [](ExpressRailwaySection& s) { s.ExpressRailway.CoinsX2EndTicks = Extended(s.ExpressRailway.CoinsX2EndTicks); });
  r.Change<BuffsSection>("express railway reward", [](BuffsSection& b) { b.CoinsX2Active = true; });
}
void Pack1(PlayerRecordService& r) {
  r.AddBoosters(IGB_Boosters::COMPASS, 1, "express railway reward");
  r.AddBoosters(IGB_Boosters::REWIND, 1, "express railway reward");
}
void Pack2(PlayerRecordService& r) {
  r.AddBoosters(IGB_Boosters::SPEED_BOOST, 1, "express railway reward");
  r.AddBoosters(IGB_Boosters::FREEZE_TIME, 1, "express railway reward");
}
void Pack3(PlayerRecordService& r) {
  r.AddBoosters(IGB_Boosters::MAGNET, 1, "express railway reward");
  r.AddBoosters(IGB_Boosters::SPEED_BOOST, 1, "express railway reward");
}

}  // namespace

// The controllers are built on the first call and live until the process ends, so the returned
// reference can be kept.
IExpressRewardController& ExpressRewardAsset::ControllerOf(RewardType type) {
  // COINS_100 gives 250 coins: the kinds keep their authored names.
  static CoinsReward coins(100), coins250(250);
  static InfiniteLivesReward lives;
  static RecordReward hourglass(Hourglass), speed(Speed), coinsX2(CoinsX2), pack1(Pack1), pack2(Pack2), pack3(Pack3);
  // There is no default label, so a compiler that warns about unhandled enum values can point out
  // a new kind.
  switch (type) {
    case RewardType::COINS: return coins;
    case RewardType::INFINITE_LIVES: return lives;
    case RewardType::HOURGLASS_INFINITE: return hourglass;
    case RewardType::SPEED_INFINITE: return speed;
    case RewardType::COINS_X2: return coinsX2;
    case RewardType::PACK1: return pack1;
    case RewardType::PACK2: return pack2;
    case RewardType::PACK3: return pack3;
    case RewardType::COINS_100: return coins250;
  }
  // A value outside the enum ends up here and pays 100 coins.
  return coins;
}

}  // namespace game
