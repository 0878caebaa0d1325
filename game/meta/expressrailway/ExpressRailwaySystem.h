#pragma once
// The express railway: a timed season of a ladder of steps, unlocked at level 19. Each step
// asks for a number of express items and names a reward; a reached step is paid and the
// ladder moves on in one save, then its view shows the reward and hears of the next step
// when that show is over. Every season (3 days by default) restarts the ladder at step 1
// and changes the season visual. The system also ends the timed buffs its rewards give.
// Its state lives in the player record, so time away counts; all timing is by the UTC
// wall clock. It reports to the one IExpressRailwayListener on its own object.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/IExpressRailway.h"
#include "game/meta/expressrailway/ExpressRailwaySeason.h"
#include "game/meta/expressrailway/ExpressRewardAsset.h"
#include "platform/engine/Component.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"
#include "platform/serial/Fwd.h"

namespace platform {
class Transform;
}

namespace game {

class IExpressRailwayListener {
 public:
  virtual ~IExpressRailwayListener() = default;
  virtual void OnExpressProgressChanged(int level, float progress, int current, int req) = 0;
  virtual void OnSeasonInfo(const ExpressRailwayElement& newElement) = 0;
  virtual void OnExpressLevelChanged(int level, const ExpressRailwayLevel& reward) = 0;
  // A reached step's reward, already in the record, is to be shown now.
  virtual void OnExpressReward(const ExpressRewardAsset& reward) = 0;
  virtual void OnExpressTimeLeft(std::string_view time) = 0;
  virtual void OnExpressProgressChangedInmediate(int level, float progress, int current, int req) = 0;
  virtual void OnShowLocked(int level) = 0;
  virtual void OnShowUnlocked() = 0;
  // Shows coins already credited flying from `source` to the coin counter; ends when the
  // last has landed.
  virtual platform::Routine ShowCoins(platform::Transform* source, int coins) = 0;
};

class ExpressRailwaySystem : public platform::Component, public IExpressRailway {
 public:
  static constexpr int EXPRESS_RAILWAY_UNLOCK_LEVEL = 19;

  int _resetDays = 3;
  std::vector<ExpressRailwayLevel> _levels;
  std::vector<ExpressRailwayElement> _elements;
  // Shared content; when set it replaces the three fields above at creation.
  platform::AssetRef<ExpressRailwaySeason> _season;

  static ExpressRailwaySystem* Instance();

  // The player's level is past 18 (reads only the record).
  bool IsActive() const;
  // The element at the player's season counter; a blank one when none is authored.
  const ExpressRailwayElement& GetCurrentElement() const override;
  // Counts express items toward the current step; nothing while locked or on the last step.
  void AddObjects(int count) override;
  int RemainingObjects() const;
  IExpressRewardController* LastReward() const { return _lastReward; }
  const std::vector<ExpressRailwayElement>& Elements() const { return _elements; }
  // No items count: locked, no ladder, or on its last step.
  bool IsFrozen() const;
  // The season clock, its reset and the buffs' ends; on every frame.
  void Tick(float delta);
  // "2d 5h", "1h 0m", "60m" for the time left (ticks).
  static std::string FormatTimeLeft(int64_t ticks);

  static void Describe(platform::serial::Fields<ExpressRailwaySystem>& f);

 protected:
  void OnCreated() override;
  void OnStart() override;
  void OnFrame() override;
  void OnDestroyed() override;

 private:
  int StepCount() const { return static_cast<int>(_levels.size()); }
  // The record's step, kept within the ladder.
  int Level() const;
  int Required(int level) const;
  const ExpressRailwayLevel& LevelRecord(int level) const;
  void ShowProgress(bool eased);
  void ShowLevel();
  void ResetSeason(int64_t now);
  void ExpireBuffs(int64_t now, bool atStart);
  void ShowTimeLeft(int64_t left);
  platform::Routine WaitForReward();

  IExpressRailwayListener* _listener = nullptr;
  IExpressRewardController* _lastReward = nullptr;
  bool _started = false;
  // The time text last shown and what it was made of, so it is formatted only on a change.
  std::string _timeText;
  int64_t _timeKey = -1;
};

// Activates the child of its visuals parent named like the season's visual, in levels
// where the railway runs; elsewhere the item removes itself.
class ExpressRailwayCollectableVisual : public platform::Component {
 public:
  platform::Ref<platform::Transform> _visualsParent;
  static void Describe(platform::serial::Fields<ExpressRailwayCollectableVisual>& f);

 protected:
  void OnStart() override;
};

void RegisterExpressRailwayComponents();

}  // namespace game
