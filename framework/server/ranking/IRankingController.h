#pragma once
// The leaderboards the game server sends, by ranking id, with the time each was last
// received, so a caller can tell a stale one.
#include <functional>
#include <memory>
#include <string>

#include "framework/server/ranking/RankingModel.h"
#include "platform/serial/Serial.h"

namespace framework {

using OnRefreshRanking = std::function<void()>;

class IRankingController {
 public:
  virtual ~IRankingController() = default;
  // The stored ranking; null when that id was never received.
  virtual const IRankingModel* GetRanking(const std::string& rankingId) const = 0;
  virtual bool IsRankingExpired(const std::string& rankingId) const = 0;
  // Asks the server for the rankings it chooses; the reply fills this controller before
  // either callback (each may be empty) runs.
  virtual void RefreshRanking(const std::string& rankingId, OnRefreshRanking successCallback,
                              OnRefreshRanking errorCallback) = 0;
  // Fills the controller from a reply's "rankingData" object.
  virtual void ReadRankingData(const platform::serial::Json& rankingData, platform::serial::ReadContext& context) = 0;
};

}  // namespace framework

// The live controller as a member of a reply record: filled in place; without a
// controller the member is skipped. Written as null.
template <>
struct platform::serial::Converter<std::shared_ptr<framework::IRankingController>> {
  static void Write(const std::shared_ptr<framework::IRankingController>& controller, Json& out, WriteContext& context);
  static void Read(const Json& in, std::shared_ptr<framework::IRankingController>& controller, ReadContext& context);
};
