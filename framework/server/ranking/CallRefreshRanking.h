#pragma once
// "/User/RefreshRanking": the rankings the server chooses, read into the live ranking
// controller ("rankingData").
#include <memory>
#include <string_view>

#include "framework/server/engine/CatalogueCall.h"
#include "framework/server/ranking/IRankingController.h"

namespace framework {

class CallRefreshRanking : public CatalogueCall<CallRefreshRanking, eSession::Hook> {
 public:
  static constexpr std::string_view COMMAND = "/User/RefreshRanking";
  std::shared_ptr<IRankingController> rankingData;

  static void Describe(platform::serial::Fields<CallRefreshRanking>& f) {
    DescribeReply(f, eReads::Nothing);
    f("rankingData", &CallRefreshRanking::rankingData, platform::serial::KeepWhenNull);
  }

  void Inject(platform::di::Container& container) override;
};

}  // namespace framework
