/*
 * Keeps rankings and their arrival times in two maps under the same ids. RefreshRanking starts a
 * CallRefreshRanking; its reply comes back through ReadRankingData, which parses into a fresh map
 * and hands that to SetRankings, where both maps are changed together.
 */
#pragma once
// IRankingController over a ranking model type. A received map of rankings replaces the
// stored ranking of each id it holds and stamps that id with the real time since start-up
// (background time counts); ids it does not hold keep their ranking and stamp. Rankings
// live in memory only.
//
//   container.BindInterfacesAndSelfTo<RankingController<RankingModel>>().AsSingle().NonLazy();
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <unordered_map>

#include "framework/server/JsonSystem.h"
#include "framework/server/engine/CallFactory.h"
#include "framework/server/ranking/CallRefreshRanking.h"
#include "framework/server/ranking/IRankingController.h"
#include "framework/server/ranking/RankingSettings.h"
#include "platform/di/Container.h"
#include "platform/engine/Time.h"
#include "platform/serial/Serial.h"

namespace framework {

// TModel must derive from IRankingModel, be default-constructible and have a serial Converter.
template <class TModel>
class RankingController : public IRankingController {
 public:
  using Interfaces = std::tuple<IRankingController>;
  using Dependencies = platform::di::Deps<IJsonSystem, RankingSettings, CallFactory>;
  using Map = std::map<std::string, std::shared_ptr<TModel>>;

  // Each argument may be null: rankings are then inserted directly, the default duration applies,
  // or a refresh ends in its error callback.
  RankingController(std::shared_ptr<IJsonSystem> json, std::shared_ptr<RankingSettings> settings,
                    std::shared_ptr<CallFactory> calls)
      : _json(std::move(json)), _settings(std::move(settings)), _calls(std::move(calls)) {}

  const Map& rankings() const { return _rankings; }
  // `received` must not be the stored map itself, since entries are erased from that map during
  // the loop.
  void SetRankings(const Map& received) {
    const double now = platform::Time::RealtimeSinceStartup();
    for (const auto& entry : received) {
      // Erased first because insert does not overwrite an existing key.
      _rankings.erase(entry.first);
      _stamps[entry.first] = now;
    }
    if (_json) _json->PopulateDictionary(_rankings, received);
    else _rankings.insert(received.begin(), received.end());
  }

  // The pointer is borrowed and may dangle once the same id is received again.
  const IRankingModel* GetRanking(const std::string& rankingId) const override {
    auto it = _rankings.find(rankingId);
    return it == _rankings.end() ? nullptr : it->second.get();
  }

  bool IsRankingExpired(const std::string& rankingId) const override {
    auto it = _stamps.find(rankingId);
    if (it == _stamps.end()) return true;
    const double duration = _settings ? _settings->expirationDuration : RankingSettings{}.expirationDuration;
    // With 1800 seconds, an age of 1799.5 is fresh and 1800 is expired.
    return platform::Time::RealtimeSinceStartup() - it->second >= duration;
  }

  // The id is ignored. Without a call to send, the error callback runs before this method returns.
  void RefreshRanking(const std::string&, OnRefreshRanking successCallback, OnRefreshRanking errorCallback) override {
    std::shared_ptr<CallRefreshRanking> call = _calls ? _calls->Create<CallRefreshRanking>() : nullptr;
    if (!call) {
      if (errorCallback) errorCallback();
      return;
    }
    call->Call([successCallback](CallBase&) { if (successCallback) successCallback(); },
               [errorCallback](CallBase&) { if (errorCallback) errorCallback(); });
  }

  // A new map from "rankings", handed to the setter: never merged into the stored map.
  void ReadRankingData(const platform::serial::Json& rankingData, platform::serial::ReadContext& context) override {
    const platform::serial::Json* received = platform::serial::FindMember(rankingData, "rankings");
    if (!received) return;
    if (!received->is_object()) {
      context.Error("rankings: expected an object");
      return;
    }
    Map map;
    for (const auto& [id, value] : received->items()) {
      auto model = std::make_shared<TModel>();
      // A model that adds an error is left out, so its id keeps the old ranking and stamp while
      // the other ids are still stored.
      const size_t before = context.ErrorCount();
      platform::serial::Converter<TModel>::Read(value, *model, context);
      if (context.ErrorCount() == before) map.emplace(id, std::move(model));
    }
    SetRankings(map);
  }

 private:
  std::shared_ptr<IJsonSystem> _json;
  std::shared_ptr<RankingSettings> _settings;
  std::shared_ptr<CallFactory> _calls;
  Map _rankings;
  // Seconds since start-up at the last receipt, by ranking id.
  std::unordered_map<std::string, double> _stamps;
};

}  // namespace framework
