#pragma once
// The current period of each season (a day, a week from Monday, or a month, all UTC),
// with an optional pre-season at its start, and the reward a player earns in each of a
// season's rankings by Elo, position or percentile.
//
// Period bounds come from the server clock's date, not the device's, so a wrong device
// clock cannot shift a period. A MONTHLY period ends at 00:00 UTC of the month's last day
// (the 1st of the next month less one day), not at the 1st of the next month.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/kernel/collections/IWarehouse.h"
#include "framework/meta/seasons/SeasonModels.h"
#include "platform/di/Injectable.h"
#include "platform/di/Lifecycle.h"

namespace framework {

class IRankingController;
class IRankingModel;
class ServerTimeController;

class SeasonSystem : public platform::di::IInjectable, public platform::di::IInitializable {
 public:
  void Inject(platform::di::Container& container) override;
  void Initialize() override {}

  std::shared_ptr<ISeason> GetFirstNotFinishedSeason() const;
  bool HasFinished(const std::string& seasonId) const;
  bool HasStarted(const std::string& seasonId) const;
  bool IsPreSeason(const std::string& seasonId) const;
  int32_t CalculateDuration(const std::string& seasonId, bool includePreSeason) const;
  int32_t CalculatePreSeasonDuration(const std::string& seasonId) const;
  int32_t CalculateSecondsElapsed(const std::string& seasonId, bool includePreSeason) const;
  int32_t CalculateSecondsRemaining(const std::string& seasonId) const;
  int32_t CalculatePreSeasonSecondsRemaining(const std::string& seasonId) const;

  std::shared_ptr<ISeasonReward> SelectReward(const std::string& userId, const std::string& rankingId,
                                              const std::string& seasonId) const;
  // One entry per ranking whose name is not empty, in ranking order (null where none is
  // earned); empty for a missing season.
  std::vector<std::shared_ptr<ISeasonReward>> SelectRewards(const std::string& userId,
                                                            const std::string& seasonId) const;

  // Unix seconds of the period that holds `now` (Unix seconds, UTC); each start adds the
  // pre-season offset, the ends do not move.
  static int64_t CalculateStartTimeForDailySeason(int64_t now, int32_t preSeasonDuration);
  static int64_t CalculateEndTimeForDailySeason(int64_t now);
  static int64_t CalculateStartTimeForWeeklySeason(int64_t now, int32_t preSeasonDuration);
  static int64_t CalculateEndTimeForWeeklySeason(int64_t now);
  static int64_t CalculateStartTimeForMonthlySeason(int64_t now, int32_t preSeasonDuration);
  static int64_t CalculateEndTimeForMonthlySeason(int64_t now);
  bool HasFinishedDailySeason() const { return Now() >= CalculateEndTimeForDailySeason(Now()); }
  bool HasFinishedWeeklySeason() const { return Now() >= CalculateEndTimeForWeeklySeason(Now()); }
  bool HasFinishedMonthlySeason() const { return Now() >= CalculateEndTimeForMonthlySeason(Now()); }

  // Whether a reward's rule holds for the user's row; a ranking of one player has no
  // percentile, so no percentile reward holds for it.
  static bool IsValidByElo(const ISeasonReward& reward, const IRankingModel& ranking, const std::string& userId);
  static bool IsValidByPosition(const ISeasonReward& reward, const IRankingModel& ranking, const std::string& userId);
  static bool IsValidByPercentile(const ISeasonReward& reward, const IRankingModel& ranking, const std::string& userId);

 private:
  int64_t Now() const;
  int64_t Start(const ISeason& season, int32_t offset) const;
  int64_t End(const ISeason& season) const;

  std::shared_ptr<IWarehouse<ISeason>> _seasons;
  std::shared_ptr<IRankingController> _rankings;
  std::shared_ptr<ServerTimeController> _serverTime;
};

}  // namespace framework
