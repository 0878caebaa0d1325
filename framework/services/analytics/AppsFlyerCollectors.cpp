/*
 * Reads the player's tag and statistics from the user and game models for the attribution adapter.
 * Both factories use TryResolve and the readers check the pointer before use, so a collector built
 * without its model still answers, with an empty tag or the caller's default.
 */
#include "framework/services/analytics/AppsFlyerCollectors.h"

#include "framework/kernel/data/IGameDynamicModel.h"
#include "framework/kernel/data/UserModel.h"
#include "platform/di/Container.h"

namespace framework {

std::shared_ptr<AppsFlyerPlayerTagCollector> AppsFlyerPlayerTagCollector::Create(platform::di::Container& container) {
  return std::make_shared<AppsFlyerPlayerTagCollector>(container.TryResolve<UserModel>());
}

std::string AppsFlyerPlayerTagCollector::GetPlayerTag1() { return _user ? _user->player_tag_1() : std::string(); }

std::shared_ptr<AppsFlyerStatisticsCollector> AppsFlyerStatisticsCollector::Create(
    platform::di::Container& container) {
  return std::make_shared<AppsFlyerStatisticsCollector>(container.TryResolve<IGameDynamicModel>());
}

// Falls back in two places: no model, or a model with no statistic of that name. With no model,
// GetIntStat("NUM_SESSIONS", 0) gives 0, which a caller cannot tell from a stored 0.
int32_t AppsFlyerStatisticsCollector::GetIntStat(const std::string& name, int32_t defaultValue) const {
  const auto stat = _model ? _model->GetStatistic(name) : nullptr;
  return stat ? stat->GetIntValue() : defaultValue;
}

float AppsFlyerStatisticsCollector::GetFloatStat(const std::string& name, float defaultValue) const {
  const auto stat = _model ? _model->GetStatistic(name) : nullptr;
  return stat ? stat->GetFloatValue() : defaultValue;
}

std::string AppsFlyerStatisticsCollector::GetStringStat(const std::string& name,
                                                        const std::string& defaultValue) const {
  const auto stat = _model ? _model->GetStatistic(name) : nullptr;
  return stat ? stat->GetStringValue() : defaultValue;
}

}  // namespace framework
