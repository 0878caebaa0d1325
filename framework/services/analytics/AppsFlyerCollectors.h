/*
 * Defines three collector interfaces and an implementation of each, so that the consumer asks for
 * values without knowing which model they come from. The tag collector reads the user model, the
 * statistics collector looks values up by name in the dynamic model, and the goal collector
 * returns a constant. Nothing is cached here: each getter asks its model again, so a later call
 * can see newer values.
 */
#pragma once
// What the attribution adapter sends as custom data with every event: the player's tags,
// the current goal and the player's statistics, each from its collector.
#include <cstdint>
#include <memory>
#include <string>

namespace platform::di {
class Container;
}

namespace framework {

class UserModel;
class IGameDynamicModel;

// Tags are plain strings and there is no separate signal for an unset one; the implementation
// below uses an empty string for that.
class IAppsFlyerPlayerTagCollector {
 public:
  virtual ~IAppsFlyerPlayerTagCollector() = default;
  virtual std::string GetPlayerTag1() = 0;
  virtual std::string GetPlayerTag2() = 0;
  virtual std::string GetPlayerTag3() = 0;
  virtual std::string GetPlayerTag4() = 0;
};

class IAppsFlyerProgressCollector {
 public:
  virtual ~IAppsFlyerProgressCollector() = default;
  virtual std::string GetCurrentGoal() = 0;
};

// Counts are 32-bit integers, while the first version and the dollar total are floats, so those
// two carry only single precision.
class IAppsFlyerStatisticsCollector {
 public:
  virtual ~IAppsFlyerStatisticsCollector() = default;
  virtual float GetFirstVersion() = 0;
  virtual int32_t GetTotalPurchases() = 0;
  virtual int32_t GetTotalSessions() = 0;
  virtual int32_t GetBoughtGems() = 0;
  virtual int32_t GetEarnedGems() = 0;
  virtual int32_t GetSpentGems() = 0;
  virtual int32_t GetAdsViewed() = 0;
  virtual float GetTotalUsd() = 0;
};

// Tag 1 is the profile's; the others are empty.
class AppsFlyerPlayerTagCollector : public IAppsFlyerPlayerTagCollector {
 public:
  // Shares ownership of the user model, which may be null; GetPlayerTag1 checks for that on every
  // call.
  explicit AppsFlyerPlayerTagCollector(std::shared_ptr<UserModel> user) : _user(std::move(user)) {}
  static std::shared_ptr<AppsFlyerPlayerTagCollector> Create(platform::di::Container& container);

  std::string GetPlayerTag1() override;
  std::string GetPlayerTag2() override { return {}; }
  std::string GetPlayerTag3() override { return {}; }
  std::string GetPlayerTag4() override { return {}; }

 private:
  std::shared_ptr<UserModel> _user;
};

// The current goal is always "CORE_GOAL".
class FakeCollector : public IAppsFlyerProgressCollector {
 public:
  std::string GetCurrentGoal() override { return "CORE_GOAL"; }
};

// The player's statistics by name; a missing one (or no model) counts 0.
class AppsFlyerStatisticsCollector : public IAppsFlyerStatisticsCollector {
 public:
  explicit AppsFlyerStatisticsCollector(std::shared_ptr<IGameDynamicModel> model) : _model(std::move(model)) {}
  static std::shared_ptr<AppsFlyerStatisticsCollector> Create(platform::di::Container& container);

  // Each getter pairs a fixed statistic name with the reader of its own type. The names go to the
  // model exactly as spelled, mixed case such as "BOUGHT_gems" included, so changing one here
  // changes which statistic is looked up.
  float GetFirstVersion() override { return GetFloatStat("FIRST_CLIENT_VERSION", 0); }
  int32_t GetTotalPurchases() override { return GetIntStat("TOTAL_PURCHASES", 0); }
  int32_t GetTotalSessions() override { return GetIntStat("NUM_SESSIONS", 0); }
  int32_t GetBoughtGems() override { return GetIntStat("BOUGHT_gems", 0); }
  int32_t GetEarnedGems() override { return GetIntStat("EARNED_gems", 0); }
  int32_t GetSpentGems() override { return GetIntStat("SPENT_gems", 0); }
  int32_t GetAdsViewed() override { return GetIntStat("VIEWED_ADS", 0); }
  float GetTotalUsd() override { return GetFloatStat("TOTAL_USD", 0); }

  // The default is returned only when the model or the statistic is absent; a statistic that
  // exists wins even if its value is 0 or empty.
  int32_t GetIntStat(const std::string& name, int32_t defaultValue) const;
  float GetFloatStat(const std::string& name, float defaultValue) const;
  std::string GetStringStat(const std::string& name, const std::string& defaultValue) const;

 private:
  std::shared_ptr<IGameDynamicModel> _model;
};

}  // namespace framework
