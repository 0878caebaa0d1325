/*
 * Answers where the server clock stands in a season's current period, and which reward a user has
 * earned in a ranking. A query looks the season up by id, then Start and End pick the calendar
 * function for its period and feed it the current time. No period is stored, so a new one begins
 * simply because the clock moved on. The remaining time queries are sums and differences of
 * duration and elapsed seconds. Inject must run before any of them, and an unknown season id gives
 * 0, false, null or an empty list.
 */
#include "framework/meta/seasons/SeasonSystem.h"

#include "framework/kernel/util/DateTimeExtensions.h"
#include "framework/server/ServerTimeController.h"
#include "framework/server/ranking/IRankingController.h"
#include "platform/di/Container.h"

namespace framework {
namespace {

// Cuts the time of day off, so the period bounds below fall on midnight.
DateTime Today(int64_t now) { return DateTimeExtensions::ToDateTime(now).Date(); }

// The zero-based place of the user's first row, or -1 if the user is not ranked. Rows are expected
// best first, since the index serves as the rank.
int32_t IndexOf(const IRankingModel& ranking, const std::string& userId) {
  for (int32_t i = 0; i < ranking.GetRankingCount(); ++i)
    if (ranking.GetRankingItem(i)->id_user == userId) return i;
  return -1;
}

}  // namespace

// The seasons registry is used unchecked everywhere, so it has to be bound. Rankings and clock may
// be missing: then SelectReward returns null and Now() returns 0.
void SeasonSystem::Inject(platform::di::Container& container) {
  _seasons = container.Resolve<IWarehouse<ISeason>>();
  _rankings = container.TryResolve<IRankingController>();
  _serverTime = container.TryResolve<ServerTimeController>();
}

int64_t SeasonSystem::Now() const { return _serverTime ? _serverTime->GetServerTimestamp() : 0; }

// Only the start takes the offset, so a pre-season shortens the season proper: with 3600 the day
// starts at 01:00 and still ends at midnight.
int64_t SeasonSystem::CalculateStartTimeForDailySeason(int64_t now, int32_t preSeasonDuration) {
  return DateTimeExtensions::ToTimestamp(Today(now)) + preSeasonDuration;
}
int64_t SeasonSystem::CalculateEndTimeForDailySeason(int64_t now) {
  return DateTimeExtensions::ToTimestamp(Today(now).AddDays(1));
}
// From Sunday 2024-02-11 this goes back to Monday 2024-02-05. A Monday is the start of its own
// week.
int64_t SeasonSystem::CalculateStartTimeForWeeklySeason(int64_t now, int32_t preSeasonDuration) {
  return DateTimeExtensions::ToTimestamp(DateTimeExtensions::StartOfWeek(Today(now), DayOfWeek::Monday)) +
         preSeasonDuration;
}
int64_t SeasonSystem::CalculateEndTimeForWeeklySeason(int64_t now) {
  return DateTimeExtensions::ToTimestamp(DateTimeExtensions::StartOfWeek(Today(now), DayOfWeek::Monday).AddDays(7));
}
int64_t SeasonSystem::CalculateStartTimeForMonthlySeason(int64_t now, int32_t preSeasonDuration) {
  const DateTime today = Today(now);
  return DateTimeExtensions::ToTimestamp(DateTime::Make(today.Year(), today.Month(), 1)) + preSeasonDuration;
}
int64_t SeasonSystem::CalculateEndTimeForMonthlySeason(int64_t now) {
  const DateTime today = Today(now);
  // Month 13 does not exist, so December moves to January of the next year: 2024-12-15 gives
  // 2025-01-01, and one day less gives 2024-12-31.
  const bool december = today.Month() == 12;
  const DateTime nextMonth =
      DateTime::Make(december ? today.Year() + 1 : today.Year(), december ? 1 : today.Month() + 1, 1);
  // Kept as the season's rule: 00:00 of the last day of the month, not the 1st of the next.
  return DateTimeExtensions::ToTimestamp(nextMonth.AddDays(-1));
}

// The offset is 0 to count from the opening of the pre-season, or the pre-season's length to count
// from its end.
int64_t SeasonSystem::Start(const ISeason& season, int32_t offset) const {
  switch (season.Period()) {
    case ESeasonPeriod::WEEKLY: return CalculateStartTimeForWeeklySeason(Now(), offset);
    case ESeasonPeriod::MONTHLY: return CalculateStartTimeForMonthlySeason(Now(), offset);
    case ESeasonPeriod::DAILY: break;
  }
  return CalculateStartTimeForDailySeason(Now(), offset);
}

int64_t SeasonSystem::End(const ISeason& season) const {
  switch (season.Period()) {
    case ESeasonPeriod::WEEKLY: return CalculateEndTimeForWeeklySeason(Now());
    case ESeasonPeriod::MONTHLY: return CalculateEndTimeForMonthlySeason(Now());
    case ESeasonPeriod::DAILY: break;
  }
  return CalculateEndTimeForDailySeason(Now());
}

int32_t SeasonSystem::CalculateDuration(const std::string& seasonId, bool includePreSeason) const {
  const auto season = _seasons->Find(seasonId);
  if (!season) return 0;
  const int32_t offset = includePreSeason ? 0 : season->PreSeasonDuration();
  // The longest period is a month of at most 30 days from first to last midnight, 2592000 seconds,
  // so the cast to 32 bits loses nothing.
  return static_cast<int32_t>(End(*season) - Start(*season, offset));
}

int32_t SeasonSystem::CalculateSecondsElapsed(const std::string& seasonId, bool includePreSeason) const {
  const auto season = _seasons->Find(seasonId);
  if (!season) return 0;
  const int32_t offset = includePreSeason ? 0 : season->PreSeasonDuration();
  // Negative while the pre-season runs and is not included: 1800 seconds into a 3600-second
  // pre-season gives -1800. HasStarted depends on that sign.
  return static_cast<int32_t>(Now() - Start(*season, offset));
}

int32_t SeasonSystem::CalculatePreSeasonDuration(const std::string& seasonId) const {
  // End and period start cancel out and leave the configured offset, for example 86400 - 82800 =
  // 3600.
  return CalculateDuration(seasonId, true) - CalculateDuration(seasonId, false);
}

int32_t SeasonSystem::CalculateSecondsRemaining(const std::string& seasonId) const {
  // The offset appears in both terms and cancels, so this is the time to the period's end even
  // during the pre-season. It turns negative once the end has passed, as on the last day of a
  // month.
  return CalculateDuration(seasonId, false) - CalculateSecondsElapsed(seasonId, false);
}

int32_t SeasonSystem::CalculatePreSeasonSecondsRemaining(const std::string& seasonId) const {
  const int32_t left = CalculatePreSeasonDuration(seasonId) - CalculateSecondsElapsed(seasonId, true);
  return left < 0 ? 0 : left;
}

bool SeasonSystem::HasStarted(const std::string& seasonId) const {
  // The lookup is needed because a missing season has 0 seconds elapsed, which would otherwise
  // count as started.
  return _seasons->Find(seasonId) && CalculateSecondsElapsed(seasonId, false) >= 0;
}

bool SeasonSystem::IsPreSeason(const std::string& seasonId) const {
  return _seasons->Find(seasonId) && CalculateSecondsElapsed(seasonId, true) < CalculatePreSeasonDuration(seasonId);
}

bool SeasonSystem::HasFinished(const std::string& seasonId) const {
  const auto season = _seasons->Find(seasonId);
  return season && Now() >= End(*season);
}

std::shared_ptr<ISeason> SeasonSystem::GetFirstNotFinishedSeason() const {
  for (const std::shared_ptr<ISeason>& season : _seasons->All())
    if (!HasFinished(season->Id())) return season;
  return nullptr;
}

bool SeasonSystem::IsValidByElo(const ISeasonReward& reward, const IRankingModel& ranking, const std::string& userId) {
  for (const RankingItemModel& row : ranking)
    if (row.id_user == userId && reward.MinElo() <= row.score && row.score < reward.MaxElo()) return true;
  return false;
}

bool SeasonSystem::IsValidByPosition(const ISeasonReward& reward, const IRankingModel& ranking,
                                     const std::string& userId) {
  const int32_t index = IndexOf(ranking, userId);
  // Position counts from 1 and the index from 0: position 3 accepts indexes 0, 1 and 2. The first
  // test rejects an unranked user's -1.
  return index >= 0 && index <= reward.Position() - 1;
}

bool SeasonSystem::IsValidByPercentile(const ISeasonReward& reward, const IRankingModel& ranking,
                                       const std::string& userId) {
  const int32_t count = ranking.GetRankingCount();
  const int32_t index = IndexOf(ranking, userId);
  if (index < 0 || count < 2) return false;  // one row has no percentile
  // The first row gets 0 and the last 100. Among 50 rows, index 4 gives 4/49, about 8.2, and
  // passes a limit of 10, while index 5 gives about 10.2 and fails. The check above also keeps the
  // divisor from being zero.
  const float percentile = static_cast<float>(index) / static_cast<float>(count - 1) * 100.0f;
  return percentile <= static_cast<float>(reward.Percentage());
}

std::shared_ptr<ISeasonReward> SeasonSystem::SelectReward(const std::string& userId, const std::string& rankingId,
                                                          const std::string& seasonId) const {
  const auto season = _seasons->Find(seasonId);
  const IRankingModel* ranking = _rankings ? _rankings->GetRanking(rankingId) : nullptr;
  if (!season || !ranking) return nullptr;
  // The first reward that holds wins, so the order in which rewards were attached sets their
  // priority.
  for (const std::shared_ptr<ISeasonReward>& reward : *season) {
    bool valid = false;
    // Only the first rule set on the reward is tested. One with both an Elo band and a position is
    // judged by Elo alone, even if the position would hold.
    if (reward->MinElo() > 0 || reward->MaxElo() > 0) valid = IsValidByElo(*reward, *ranking, userId);
    else if (reward->Position() > 0) valid = IsValidByPosition(*reward, *ranking, userId);
    else if (reward->Percentage() > 0) valid = IsValidByPercentile(*reward, *ranking, userId);
    if (valid) return reward;
  }
  return nullptr;
}

std::vector<std::shared_ptr<ISeasonReward>> SeasonSystem::SelectRewards(const std::string& userId,
                                                                        const std::string& seasonId) const {
  std::vector<std::shared_ptr<ISeasonReward>> rewards;
  const auto season = _seasons->Find(seasonId);
  if (!season) return rewards;
  for (int32_t i = 0; i < season->RankingsCount(); ++i) {
    const std::string name = season->GetRankingName(i);
    // Unnamed rankings add no entry, so a result index may differ from the ranking index: names
    // "elo", "", "solo" give two entries, with "solo" at 1.
    if (!name.empty()) rewards.push_back(SelectReward(userId, name, seasonId));
  }
  return rewards;
}

}  // namespace framework
